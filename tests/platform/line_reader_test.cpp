// Tests of the line reader: the three line ends, chunks of long lines, a CRLF
// split across blocks, bytes passed through, and the open failures.
#include "platform/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_folder.h"

namespace {

// Every chunk the reader delivers for a file holding `bytes`, read with
// chunks of at most `max_chars` characters.
std::vector<std::string> read_all_chunks(const TempFolder& folder, const std::string& bytes, int max_chars) {
  std::string path = folder.write("lines.txt", bytes);
  LineReader reader;
  std::vector<std::string> chunks;
  if (open_line_reader(reader, path) != 1) return {"<not opened>"};
  std::vector<char> buffer(static_cast<size_t>(max_chars) + 1, 'X');
  int count = 0;
  while ((count = read_line_piece(reader, buffer.data(), max_chars)) > 0) {
    EXPECT_EQ(buffer[static_cast<size_t>(count)], '\0');
    chunks.emplace_back(buffer.data(), static_cast<size_t>(count));
  }
  EXPECT_EQ(count, -1);
  EXPECT_EQ(read_line_piece(reader, buffer.data(), max_chars), -1);  // stays at the end
  EXPECT_EQ(line_reader_bytes_consumed(reader), static_cast<int64_t>(bytes.size()));
  EXPECT_FALSE(line_reader_failed(reader));
  return chunks;
}

struct ChunkCase {
  std::string bytes;
  int max_chars;
  std::vector<std::string> chunks;
};

TEST(LineReader, DeliversEachLineEndAsOneLineFeed) {
  const ChunkCase cases[] = {
      {"a\nb\n", 1023, {"a\n", "b\n"}},
      {"a\r\nb\r\n", 1023, {"a\n", "b\n"}},
      {"a\rb\r", 1023, {"a\n", "b\n"}},
      {"a\n\nb", 1023, {"a\n", "\n", "b"}},  // last line without a line end
      {"a\r\n\r\nb", 1023, {"a\n", "\n", "b"}},
      {"a\r\rb", 1023, {"a\n", "\n", "b"}},  // two CRs are two line ends
      {"\n\r\n", 1023, {"\n", "\n"}},
      {"\n\r\r\n", 1023, {"\n", "\n", "\n"}},
      {"", 1023, {}},
      {"x", 1, {"x"}},
  };
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  for (const ChunkCase& c : cases) EXPECT_EQ(read_all_chunks(folder, c.bytes, c.max_chars), c.chunks) << c.bytes;
}

TEST(LineReader, LongLinesArriveInChunksLikeFgets) {
  const ChunkCase cases[] = {
      {"abcdefghij\n", 4, {"abcd", "efgh", "ij\n"}},
      {"abcd\n", 4, {"abcd", "\n"}},  // the line end alone in the next chunk
      {"abc\r\n", 4, {"abc\n"}},      // the CR is the fourth character
      {"abcd\r\nx", 4, {"abcd", "\n", "x"}},
      {"abcd\rx", 4, {"abcd", "\n", "x"}},
      {"ab\ncdefg", 3, {"ab\n", "cde", "fg"}},
  };
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  for (const ChunkCase& c : cases) EXPECT_EQ(read_all_chunks(folder, c.bytes, c.max_chars), c.chunks) << c.bytes;
}

TEST(LineReader, CrlfSplitAcrossBufferBlocksIsOneLineEnd) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  // The CR is the last byte of the reader's 64 KiB block, the LF the first
  // of the next; the same with the CR also ending a chunk.
  std::string first_line(65535, 'a');
  std::vector<std::string> whole = read_all_chunks(folder, first_line + "\r\nb\n", 100000);
  ASSERT_EQ(whole.size(), 2u);
  EXPECT_EQ(whole[0], first_line + "\n");
  EXPECT_EQ(whole[1], "b\n");

  std::vector<std::string> chunks = read_all_chunks(folder, first_line + "\r\nb\n", 65536);
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0], first_line + "\n");
  EXPECT_EQ(chunks[1], "b\n");

  std::vector<std::string> cut = read_all_chunks(folder, first_line + "\r\nb\n", 65535);
  std::vector<std::string> expected = {first_line, "\n", "b\n"};
  EXPECT_EQ(cut, expected);
}

TEST(LineReader, PassesBytesThroughUnchangedIncludingNul) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  const std::string shift_jis = "\x83\x5C\x94\x5C\r\n";  // second bytes are '\\'
  const std::string utf8 = "\xE5\x8A\xA0\xE5\xB7\xA5\n";
  const std::string with_nul = std::string("a\0b\n", 4);
  std::vector<std::string> expected = {"\x83\x5C\x94\x5C\n", utf8, with_nul};
  EXPECT_EQ(read_all_chunks(folder, shift_jis + utf8 + with_nul, 1023), expected);
}

TEST(LineReader, CountsConsumedBytesIncludingBothBytesOfCrlf) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string path = folder.write("progress.txt", "ab\r\ncd\n");
  LineReader reader;
  ASSERT_EQ(open_line_reader(reader, path), 1);
  char buffer[16];
  EXPECT_EQ(line_reader_bytes_consumed(reader), 0);
  EXPECT_EQ(read_line_piece(reader, buffer, 15), 3);
  EXPECT_EQ(line_reader_bytes_consumed(reader), 4);
  EXPECT_EQ(read_line_piece(reader, buffer, 15), 3);
  EXPECT_EQ(line_reader_bytes_consumed(reader), 7);

  // Reopening starts again from the beginning.
  ASSERT_EQ(open_line_reader(reader, path), 1);
  EXPECT_EQ(line_reader_bytes_consumed(reader), 0);
  EXPECT_EQ(read_line_piece(reader, buffer, 15), 3);
  EXPECT_STREQ(buffer, "ab\n");
}

TEST(LineReader, RefusesNothingToStoreAndClosedReaders) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  LineReader reader;
  char buffer[4] = {'X', 'X', 'X', 'X'};
  EXPECT_EQ(read_line_piece(reader, buffer, 3), -1);  // never opened
  ASSERT_EQ(open_line_reader(reader, folder.write("one.txt", "abc\n")), 1);
  EXPECT_EQ(read_line_piece(reader, buffer, 0), 0);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(read_line_piece(reader, nullptr, 3), 0);
  EXPECT_EQ(read_line_piece(reader, buffer, 3), 3);  // nothing was taken before
  EXPECT_STREQ(buffer, "abc");
  close_line_reader(reader);
  EXPECT_FALSE(line_reader_is_open(reader));
  EXPECT_EQ(read_line_piece(reader, buffer, 3), -1);
}

TEST(OpenLineReader, FailsForMissingFilesFoldersAndDriveLetters) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  folder.write("Sub/Data.TXT", "x\n");
  LineReader reader;
  EXPECT_EQ(open_line_reader(reader, folder / "missing.txt"), -1);
  EXPECT_EQ(open_line_reader(reader, folder / "Sub"), -1);
  EXPECT_EQ(open_line_reader(reader, "C:\\data\\a.nc"), -1);
  EXPECT_FALSE(line_reader_is_open(reader));
  // Windows-style names resolve as open_file resolves them.
  ASSERT_EQ(open_line_reader(reader, folder.path() + "\\sub\\data.txt"), 1);
  EXPECT_TRUE(line_reader_is_open(reader));
}

}  // namespace
