// The container of LZMS chunks: header bytes, chunking, stored chunks,
// round trips through our packer and unpacker, and the refusals.
#include "work_files/lzms_container.h"

#include <gtest/gtest.h>

#include <random>

#include "work_files/compressed_work_files.h"
#include "work_files/work_file_bytes.h"
#include "work_files/work_file_test_support.h"

namespace {

// Packs byte strings into chunked containers, compares or walks the packed bytes, unpacks them
// again and hands damaged copies to the unpacker. The plain data goes through the packer, the
// length words in front of the chunks are checked, and what comes back must equal the input. The
// same trip is then made through files on disk. Packing and unpacking return 1 on success; unsound
// bytes give -1, and at file level a missing source or one that is no container gives -2.
std::vector<uint8_t> bytes_of(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

TEST(LzmsContainer, TheHeaderAndAStoredChunkAreWrittenByteByByte) {
  std::vector<uint8_t> plain = bytes_of("hello"), packed;
  ASSERT_EQ(pack_lzms_container(plain.data(), plain.size(), kLzmsDefaultChunkSize, &packed), 1);
  // Check byte: 0x0A + 0x51 + 0xE5 + 0xC0 + 0x18 + 0x05 + 0x05 + 0x10 = 562, low byte 0x32.
  const std::vector<uint8_t> expected = {0x0A, 0x51, 0xE5, 0xC0, 0x18, 0x32, 0x05, 0x00,  // signature, sizes, algorithm
                                         0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // total size
                                         0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00,  // chunk size, flags
                                         0x05, 0x00, 0x00, 0x00, 'h',  'e',  'l',  'l',  'o'};
  // Comparing the whole vector also pins the length: 24 header bytes, a 4-byte stored size and the
  // 5 bytes of text make 33. Five bytes do not shrink, so the stored size equals the plain size.
  EXPECT_EQ(packed, expected);
  LzmsContainerHeader header;
  ASSERT_EQ(read_lzms_header(packed.data(), packed.size(), &header), 1);
  EXPECT_EQ(header.total_size, 5u);
  // The header holds 00 00 10 00, low byte first, which is 0x00100000 or 1048576 bytes.
  EXPECT_EQ(header.chunk_size, kLzmsDefaultChunkSize);
  std::vector<uint8_t> back;
  ASSERT_EQ(unpack_lzms_container(packed.data(), packed.size(), &back), 1);
  EXPECT_EQ(back, plain);
}

// Walks the chunks of a container: their stored sizes, in order.
std::vector<uint32_t> stored_sizes(const std::vector<uint8_t>& packed, uint64_t total, uint32_t chunk) {
  std::vector<uint32_t> sizes;
  uint64_t at = kLzmsHeaderSize;
  // The count of chunks is not in the container; it follows from the total size. Each pass
  // therefore stands for one chunk of plain data, the last perhaps shorter, and a total of 0 gives
  // no pass.
  for (uint64_t done = 0; done < total; done += chunk) {
    uint32_t stored = load_le_uint32(packed.data() + at);
    sizes.push_back(stored);
    // A chunk takes its 4-byte length word plus its stored bytes, so the next length word begins
    // right after them without padding.
    at += 4 + stored;
  }
  // The walk must end exactly at the end of the data, which shows that no byte is left over or
  // missing. For empty input this means the header stands alone.
  EXPECT_EQ(at, packed.size());
  return sizes;
}

TEST(LzmsContainer, DataIsCutIntoChunksOfTheChunkSizeAndComesBackWhole) {
  const uint32_t chunk = 4096;
  // The fixed seed gives the same bytes in every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (bool compressible : {true, false}) {
    // The sizes lie on and beside the chunk edge: nothing, one byte, one short of a chunk, a full
    // chunk, one over, and three chunks with a tail of 17 bytes.
    for (uint64_t size : {0ull, 1ull, 4095ull, 4096ull, 4097ull, 3ull * 4096 + 17}) {
      SCOPED_TRACE(std::to_string(size) + (compressible ? " compressible" : " random"));
      std::vector<uint8_t> plain(size), packed, back;
      for (uint64_t i = 0; i < size; i++) plain[i] = compressible ? static_cast<uint8_t>(i % 7) : random() & 0xff;
      ASSERT_EQ(pack_lzms_container(plain.data(), plain.size(), chunk, &packed), 1);
      std::vector<uint32_t> sizes = stored_sizes(packed, size, chunk);
      // Division rounded up: 4097 bytes give 8192 / 4096 = 2 chunks, 12305 bytes give 4, and 0
      // bytes give none.
      EXPECT_EQ(sizes.size(), (size + chunk - 1) / chunk);
      for (size_t k = 0; k < sizes.size(); k++) {
        // The last chunk holds only the rest: of 12305 bytes, chunk 3 has 12305 - 12288 = 17, just
        // enough for the random check below to apply to it.
        uint64_t plain_chunk = std::min<uint64_t>(chunk, size - k * chunk);
        EXPECT_LE(sizes[k], plain_chunk);
        // Random bytes do not shrink: those chunks are stored as they are.
        if (!compressible && plain_chunk > 16) {
          EXPECT_EQ(sizes[k], plain_chunk);
        }
        // Short chunks are left out because the cost of coding can outweigh the gain there. A full
        // chunk of the pattern with period 7 must come in under 1024 bytes.
        if (compressible && plain_chunk > 64) {
          EXPECT_LT(sizes[k], plain_chunk / 4);
        }
      }
      ASSERT_EQ(unpack_lzms_container(packed.data(), packed.size(), &back), 1);
      EXPECT_EQ(back, plain);
    }
  }
}

TEST(LzmsContainer, UnsoundContainersAreRefused) {
  std::vector<uint8_t> plain(10000), packed;
  for (size_t i = 0; i < plain.size(); i++) plain[i] = static_cast<uint8_t>(i % 11);
  ASSERT_EQ(pack_lzms_container(plain.data(), plain.size(), 4096, &packed), 1);
  // Works on a copy, so each case carries one kind of damage to the same sound container of three
  // chunks (4096, 4096 and 1808 bytes).
  auto changed = [&](auto change) {
    std::vector<uint8_t> bytes = packed;
    change(&bytes);
    return bytes;
  };
  // Reads the header, lets the caller alter one field and writes all of it back through the header
  // writer, unlike the signature and check byte cases, which alter one byte in place.
  auto rewrite_header = [](std::vector<uint8_t>* b, auto field) {
    LzmsContainerHeader h;
    read_lzms_header(b->data(), b->size(), &h);
    field(&h);
    write_lzms_header(h, b->data());
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"trailing byte", changed([](std::vector<uint8_t>* b) { b->push_back(0); })},
      {"last byte missing", changed([](std::vector<uint8_t>* b) { b->pop_back(); })},
      {"header only", std::vector<uint8_t>(packed.begin(), packed.begin() + 24)},
      {"zero stored size", changed([](std::vector<uint8_t>* b) { store_le_uint32(b->data() + 24, 0); })},
      {"signature", changed([](std::vector<uint8_t>* b) { (*b)[3] = 0xC1; })},
      {"check byte", changed([](std::vector<uint8_t>* b) { (*b)[5] ^= 1; })},
      {"algorithm", changed([&](std::vector<uint8_t>* b) { rewrite_header(b, [](LzmsContainerHeader* h) { h->algorithm = 4; }); })},
      {"chunk size 0", changed([&](std::vector<uint8_t>* b) { rewrite_header(b, [](LzmsContainerHeader* h) { h->chunk_size = 0; }); })},
      {"total over 4 GiB", changed([&](std::vector<uint8_t>* b) { rewrite_header(b, [](LzmsContainerHeader* h) { h->total_size = 1ull << 32; }); })},
  };
  for (const Case& c : cases) {
    // Filled beforehand, so that the empty result below proves that a refusal clears the output
    // and leaves neither old nor partly unpacked bytes.
    std::vector<uint8_t> back = {1, 2, 3};
    EXPECT_EQ(unpack_lzms_container(c.bytes.data(), c.bytes.size(), &back), -1) << c.what;
    EXPECT_TRUE(back.empty()) << c.what;
  }
  EXPECT_EQ(pack_lzms_container(plain.data(), plain.size(), 0, &packed), -1);
}

TEST(LzmsContainer, FilesArePackedAndRecognisedByTheWholeHeader) {
  TempFolder folder;
  // An untagged .DME may begin with 0x0A: that alone is no container.
  std::string plain = std::string("\x0A\x51\xE5\xC0", 4) + std::string(40, 'x');
  std::string source = folder.write("plain.dme", plain);
  // The signature matches, but the next byte is 'x' (0x78) where a container has 0x18.
  EXPECT_EQ(is_compressed_work_file(source.c_str()), 0);
  std::string target = folder / "plain.dmez";
  ASSERT_EQ(compress_file_lzms(source.c_str(), target.c_str()), 1);
  EXPECT_EQ(is_compressed_work_file(target.c_str()), 1);
  std::vector<uint8_t> back;
  ASSERT_EQ(decompress_file_lzms(target.c_str(), &back), 1);
  EXPECT_EQ(std::string(back.begin(), back.end()), plain);
  // The vector still holds the bytes of the successful call, so this also shows that a refused
  // file empties it.
  EXPECT_EQ(decompress_file_lzms(source.c_str(), &back), -2);
  EXPECT_TRUE(back.empty());
  EXPECT_EQ(compress_file_lzms((folder / "missing").c_str(), target.c_str()), -2);
  EXPECT_EQ(is_compressed_work_file((folder / "missing").c_str()), 0);
}

}  // namespace
