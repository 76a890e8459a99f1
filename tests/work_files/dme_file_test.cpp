// The .DME and .DMEZ files: round trips in machine and work coordinates, the
// tag rules, the limits to the grid, and damaged files refused without
// touching the current work.
#include "work_files/dme_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "work_files/compressed_work_files.h"
#include "work_files/lzms_container.h"
#include "work_files/work_file_loading.h"
#include "work_files/work_file_test_support.h"
#include "work_model/box_cylinder_works.h"

namespace {

// Sends works through the save and load entry points and compares what comes back, value by value.
// The inputs come from a model with hand-made cut dexels, from a file assembled byte by byte, or
// from bytes of write_dme_bytes that are then patched at known offsets. The refusal tests load
// each damaged file into a work of a different size, so an unchanged grid shows that the load left
// it alone. The coordinate settings are globals shared between tests, so the tests that change
// them put machine coordinates back before they end.
void store_list(WorkModel* model, int family, int32_t a, int32_t b, const std::vector<double>& values,
                const std::vector<uint8_t>& attributes, const std::vector<int32_t>& ids) {
  // The three arrays run in parallel, one entry per boundary, and the count comes from values
  // alone. Attributes and ids must therefore be at least as long as values.
  auto list = std::make_unique<BoundaryBuffer>();
  list->count = static_cast<int32_t>(values.size());
  for (size_t i = 0; i < values.size(); i++) {
    list->values[i] = values[i];
    list->attributes[i] = attributes[i];
    list->ids[i] = ids[i];
  }
  // A failed ASSERT returns from this helper only. The caller carries on, with the test already
  // marked as failed.
  ASSERT_EQ(store_dexel_in_family(model, family, a, b, *list), 1);
}

// A box work turned a quarter about Z and moved, with cut dexels carrying
// pens, paint marks and ids, one of them longer than the inline slots.
void make_cut_box(WorkModel* model) {
  const double box[6] = {0, 0, 0, 10, 8, 6};
  // The first nine numbers are the rotation and the last three the translation (10, 20, 30).
  // Entries of 0, 1 and -1 with whole-number offsets let the frame conversions stay exact, which
  // the exact comparison of placements after a round trip depends on.
  const Transform3x4 placement = {{0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30}};
  model->level_count = 2;
  ASSERT_EQ(create_box_work(model, box, placement, 1.0), 1);
  // Boundaries come in pairs that bound material, here 0 to 1.5 and 2.5 to 6. The attributes cover
  // zero and high-bit values and the ids include a negative one, so a lost bit or sign would show
  // after loading.
  store_list(model, kFamilyZ, 2, 3, {0, 1.5, 2.5, 6}, {0x10, 0x21, 0, 0xF1}, {5, -7, 0, 123});
  std::vector<double> values;
  std::vector<uint8_t> attributes;
  std::vector<int32_t> ids;
  // Twelve boundaries make six pairs from 0 to 5.5. The attributes step through 0x00, 0x11 up to
  // 0xBB and the ids through -3, 97 up to 1097, so each entry is distinct and a shifted or swapped
  // one would be noticed.
  for (int i = 0; i < 12; i++) {
    values.push_back(0.5 * i);
    attributes.push_back(static_cast<uint8_t>(i * 17));
    ids.push_back(i * 100 - 3);
  }
  store_list(model, kFamilyZ, 4, 4, values, attributes, ids);
  // An emptied dexel makes the round trip cover a record with count zero, which has no values,
  // attributes or ids behind it.
  store_list(model, kFamilyX, 1, 1, {}, {}, {});
  store_list(model, kFamilyY, 2, 3, {0.25, 7.75}, {0x31, 0x40}, {9, 10});
}

// The inverse is held separately from the rotation and must be its transpose. The two have to be
// changed together, otherwise converting to the work frame and back would not return the starting
// placement.
WorkCoordinateFrame turned_frame() {
  WorkCoordinateFrame frame;  // a quarter turn about X, origin (100, -50, 7)
  frame.rotated = 1;
  frame.shifted = 1;
  const double rotation[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  const double inverse[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
  std::memcpy(frame.rotation, rotation, sizeof(rotation));
  std::memcpy(frame.inverse_rotation, inverse, sizeof(inverse));
  frame.origin[0] = 100;
  frame.origin[1] = -50;
  frame.origin[2] = 7;
  return frame;
}

// Each case saves the same model, checks the leading bytes when the file is plain, and loads it
// into a fresh model. The kind letter depends on the request: machine coordinates give M, work
// coordinates with the turned frame give W, and work coordinates with the frame left at its
// default give N, which loads as machine.
TEST(DmeFile, WorksSavedAndLoadedInEveryFrameComeBackIdentical) {
  struct RoundTrip {
    const char* name;
    int32_t in_work;
    bool zero_frame;
    char kind;
    int32_t import_after;
  } cases[] = {
      {"m.dme", 0, false, 'M', kCoordinateMachine}, {"w.DME", 1, false, 'W', kCoordinateWork},
      {"n.dme", 1, true, 'N', kCoordinateMachine},  {"m.dmez", 0, false, 'M', kCoordinateMachine},
      {"w.DMEZ", 1, false, 'W', kCoordinateWork},
  };
  ScopedModel original;
  make_cut_box(&original.model);
  TempFolder folder;
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading changes this global to suit the kind of the file. Resetting it for each case keeps a
    // W case from leaving the work setting behind for the next one.
    g_work_file_settings.import_coordinate = kCoordinateMachine;
    WorkSaveRequest save;
    save.in_work_coordinates = c.in_work;
    if (!c.zero_frame) save.frame = turned_frame();
    std::string path = folder / c.name;
    ASSERT_EQ(save_work_file(original.model, path.c_str(), save), 1);
    std::string bytes = TempFolder::read(path);
    bool packed = name_has_ending(c.name, ".DMEZ");
    EXPECT_EQ(is_compressed_work_file(path.c_str()), packed ? 1 : 0);
    // Only a plain file shows its tag at the start: four characters of version, the kind letter
    // and seven spaces, 12 bytes in total. A packed file begins with its container header instead.
    if (!packed) {
      EXPECT_EQ(bytes.substr(0, 12), std::string("V1.0") + c.kind + "       ");
    }
    ScopedModel loaded;
    // The saved model had two levels. Giving the receiver three shows that loading keeps the
    // receiver's own count and does not take over the source's.
    loaded.model.level_count = 3;
    WorkLoadRequest load;
    // The load needs the same frame as the save, because a W file holds its placement relative to
    // that frame and must be converted back with it.
    load.frame = save.frame;
    ASSERT_EQ(load_routed_work_file(&loaded.model, path.c_str(), load), 1);
    EXPECT_TRUE(same_dexels(original.model, loaded.model));
    // Compared without a tolerance, which works because the placement and the frame use only
    // quarter turns and whole-number offsets.
    for (int i = 0; i < 12; i++) EXPECT_EQ(loaded.model.placement.m[i], original.model.placement.m[i]) << i;
    EXPECT_EQ(loaded.model.level_count, 3);
    EXPECT_EQ(loaded.model.current_level, 0);
    EXPECT_EQ(loaded.model.not_identity, 1);
    EXPECT_EQ(g_work_file_settings.import_coordinate, c.import_after);
  }
  // The last case leaves the setting at work coordinates, which would carry over into later tests
  // in the same process.
  g_work_file_settings.import_coordinate = kCoordinateMachine;
}

// A lower-case tag is still recognised as a tag, so the placement after it is read, yet
// read_dme_kind reports no kind for it. Without a tag there is no placement in the file and the
// work ends up with the identity.
TEST(DmeFile, ThePlainReaderTakesTagsInAnyCaseAndFilesWithoutTag) {
  ScopedModel original;
  make_cut_box(&original.model);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(write_dme_bytes(original.model, WorkSaveRequest(), &bytes), 1);
  TempFolder folder;
  std::string tagged(bytes.begin(), bytes.end());
  std::string lower = tagged;
  // Replaces five characters by five, so the offsets of what follows stay as they were.
  lower.replace(0, 5, "v1.0m");
  // Without tag: 12 bytes that are not "V1.0", then the grid at once.
  std::string untagged = "ZZZZ        " + tagged.substr(108);
  struct TagCase {
    const char* name;
    std::string bytes;
    bool identity;
    int32_t kind;
  } cases[] = {{"lower.dme", lower, false, kDmeKindNone}, {"untagged.dme", untagged, true, kDmeKindNone},
               {"tagged.dme", tagged, false, kDmeKindMachine}};
  for (const TagCase& c : cases) {
    std::string path = folder.write(c.name, c.bytes);
    EXPECT_EQ(read_dme_kind(path.c_str()), c.kind) << c.name;
    ScopedModel loaded;
    ASSERT_EQ(load_work_file(&loaded.model, path.c_str(), WorkLoadRequest()), 1) << c.name;
    EXPECT_TRUE(same_dexels(original.model, loaded.model)) << c.name;
    EXPECT_EQ(loaded.model.not_identity, c.identity ? 0 : 1) << c.name;
  }
  // Another ending reads nothing, says so, and keeps the record.
  ScopedModel kept;
  make_cut_box(&kept.model);
  // The content is a good plain file and only the ending differs, so the result 0 comes from the
  // name and not from the data.
  std::string other = folder.write("tagged.dmez", tagged);
  EXPECT_EQ(load_work_file(&kept.model, other.c_str(), WorkLoadRequest()), 0);
  EXPECT_TRUE(same_dexels(original.model, kept.model));
}

// A one-dexel-family file on a 2 x 2 x 2 grid from 0 to 1, built byte by byte.
std::string small_dme(const std::vector<std::vector<double>>& z_dexels) {
  // The header takes 152 bytes: the tag at 0, twelve placement doubles at 12, three line counts at
  // 108, the pitch at 120 and three origin doubles at 128. The first dexel record follows
  // directly.
  std::string bytes = "V1.0M       ";
  const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  // Writes the bit pattern of the double as two 32-bit words, low word first, which gives an
  // 8-byte little-endian value.
  auto put_double = [&](double v) {
    uint64_t word;
    std::memcpy(&word, &v, 8);
    put_le32(bytes, static_cast<uint32_t>(word));
    put_le32(bytes, static_cast<uint32_t>(word >> 32));
  };
  for (double v : identity) put_double(v);
  for (int i = 0; i < 3; i++) put_le32(bytes, 2);
  put_double(1.0);
  for (int i = 0; i < 3; i++) put_double(0.0);
  // A 2 x 2 x 2 grid has four Z lines, so the caller must pass exactly four lists or the records
  // after them are read out of step. A record is the count, then the values, then one attribute
  // byte per value, then one 4-byte id per value. Two values thus take 4 + 16 + 2 + 8 = 30 bytes.
  for (const auto& dexel : z_dexels) {
    put_le32(bytes, static_cast<uint32_t>(dexel.size()));
    for (double v : dexel) put_double(v);
    bytes += std::string(dexel.size(), '\x20');
    for (size_t i = 0; i < dexel.size(); i++) put_le32(bytes, 7);
  }
  // Four lines in each of the two remaining families make eight counts of zero.
  for (int i = 0; i < 8; i++) put_le32(bytes, 0);  // Y and X families empty
  return bytes;
}

TEST(DmeFile, ListsAreLimitedToTheGridWhileTheBoxAndSideFlagsKeepTheValuesAsRead) {
  TempFolder folder;
  // Z lines are 0 and 1: (-0.5, 0.4) is raised, (0.2, 1.5) lowered, a pair
  // wholly below the grid is dropped, (0.3, 0.6) sets both side flags.
  std::string path = folder.write("limits.dme", small_dme({{-0.5, 0.4}, {0.2, 1.5}, {-3, -2, 0.1, 0.9}, {0.3, 0.6}}));
  ScopedModel loaded;
  ASSERT_EQ(load_work_file(&loaded.model, path.c_str(), WorkLoadRequest()), 1);
  const WorkModel& m = loaded.model;
  // The raised boundary lands exactly on the grid line at 0, so the result can be compared without
  // a tolerance.
  EXPECT_EQ(dexel_values(m, kFamilyZ, 0), (std::vector<double>{0, 0.4}));
  EXPECT_EQ(dexel_values(m, kFamilyZ, 1), (std::vector<double>{0.2, 1}));
  EXPECT_EQ(dexel_values(m, kFamilyZ, 2), (std::vector<double>{0.1, 0.9}));
  EXPECT_EQ(dexel_values(m, kFamilyZ, 3), (std::vector<double>{0.3, 0.6}));
  // This lowest value comes from the pair that was dropped from its list, and the 1.5 below from a
  // boundary that was lowered to 1. The box therefore has to be gathered before the lists are
  // limited.
  EXPECT_EQ(m.box_min[2], -3);
  EXPECT_EQ(m.box_max[2], 1.5);
  EXPECT_EQ(m.side_flags->side[4], 1);
  EXPECT_EQ(m.side_flags->side[5], 1);
  EXPECT_EQ(m.not_identity, 0);
}

// Overwrites bytes in place and keeps the length, so one field is damaged and the rest stays where
// it was. Four bytes must exist from the given offset on.
void put_int_at(std::string* bytes, size_t at, int32_t value) {
  std::memcpy(&(*bytes)[at], &value, 4);
}
void put_double_at(std::string* bytes, size_t at, double value) {
  std::memcpy(&(*bytes)[at], &value, 8);
}

// Each case spoils one property of an otherwise good file and expects the same code and message.
// It then checks that the work present before the load still has its grid and its material.
TEST(DmeFile, DamagedFilesAreRefusedAndLeaveTheCurrentWork) {
  ScopedModel source;
  const double box[6] = {0, 0, 0, 3, 3, 3};
  ASSERT_EQ(create_box_work_identity(&source.model, box, 1.0), 1);
  std::vector<uint8_t> written;
  ASSERT_EQ(write_dme_bytes(source.model, WorkSaveRequest(), &written), 1);
  const std::string good(written.begin(), written.end());
  // Hands a fresh copy of the good bytes to the change, so damage from one case never reaches
  // another.
  auto with = [&](auto change) {
    std::string bytes = good;
    change(&bytes);
    return bytes;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The offsets follow the header layout: line counts at 108, 112 and 116, pitch at 120, count of
  // the first dexel at 152 and its first two values at 156 and 164. A cut at 151 thus loses the
  // last header byte, and a cut at 160 ends halfway through the first value. Offset 12 + 64 is the
  // ninth placement number, where -1 turns the identity into a mirror image.
  struct Damage {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut in the header", good.substr(0, 151)},
      {"cut in the first dexel", good.substr(0, 160)},
      {"last byte missing", good.substr(0, good.size() - 1)},
      {"negative nx", with([](std::string* b) { put_int_at(b, 108, -3); })},
      {"one grid line", with([](std::string* b) { put_int_at(b, 116, 1); })},
      {"grid larger than the file", with([](std::string* b) { put_int_at(b, 112, 100000); })},
      {"zero pitch", with([](std::string* b) { put_double_at(b, 120, 0); })},
      {"negative dexel count", with([](std::string* b) { put_int_at(b, 152, -2); })},
      {"odd dexel count", with([](std::string* b) { put_int_at(b, 152, 3); })},
      {"count over the dexel limit", with([](std::string* b) { put_int_at(b, 152, 20000); })},
      {"count beyond the file", with([](std::string* b) { put_int_at(b, 152, 1000); })},
      {"value not a number", with([&](std::string* b) { put_double_at(b, 156, nan); })},
      {"values descending", with([](std::string* b) { put_double_at(b, 156, 2.5); put_double_at(b, 164, 1); })},
      {"placement not a rotation", with([](std::string* b) { put_double_at(b, 12, 2); })},
      {"placement mirrored", with([](std::string* b) { put_double_at(b, 12 + 64, -1); })},
  };
  TempFolder folder;
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = folder.write("damaged.dme", c.bytes);
    ScopedModel work;
    // A box of 5 at pitch 1 has six lines per axis while the file describes a box of 3 with four.
    // Finding nx at 6 afterwards therefore rules out even a partly applied load.
    const double current[6] = {0, 0, 0, 5, 5, 5};
    ASSERT_EQ(create_box_work_identity(&work.model, current, 1.0), 1);
    MessageRecorder messages;
    EXPECT_EQ(load_routed_work_file(&work.model, path.c_str(), WorkLoadRequest()), kWorkFileRefused);
    EXPECT_EQ(messages.last_text(), kDataDestroyedText);
    EXPECT_EQ(messages.last_caption(), kDataDestroyedCaption);
    EXPECT_EQ(work.model.nx, 6);
    EXPECT_EQ(dexel_values(work.model, kFamilyZ, 7), (std::vector<double>{0, 5}));
  }
}

// Two outcomes are told apart. Bytes not recognised as a container give the not-compressed code,
// while a recognised container whose content does not work out is refused like a damaged plain
// file.
TEST(DmeFile, DamagedCompressedFilesAreRefusedAndLeaveTheCurrentWork) {
  ScopedModel source;
  const double box[6] = {0, 0, 0, 3, 3, 3};
  ASSERT_EQ(create_box_work_identity(&source.model, box, 1.0), 1);
  std::vector<uint8_t> plain, packed;
  ASSERT_EQ(write_dme_bytes(source.model, WorkSaveRequest(), &plain), 1);
  ASSERT_EQ(pack_lzms_container(plain.data(), plain.size(), kLzmsDefaultChunkSize, &packed), 1);
  const std::string good(packed.begin(), packed.end());
  std::string bad_signature = good, bad_check = good, too_long = good;
  bad_signature[1] = 0x52;
  bad_check[5] = static_cast<char>(bad_check[5] + 1);
  // Claims one byte more than was packed and leaves the packed data itself unchanged.
  put_int_at(&too_long, 24, static_cast<int32_t>(plain.size() + 1));
  struct Damage {
    const char* what;
    std::string bytes;
    int code;
    const char* text;
  } cases[] = {
      {"bad signature", bad_signature, kWorkFileNotCompressed, kBrokenDataText},
      {"bad check byte", bad_check, kWorkFileNotCompressed, kBrokenDataText},
      {"a plain file", std::string(plain.begin(), plain.end()), kWorkFileNotCompressed, kBrokenDataText},
      {"cut short", good.substr(0, good.size() - 3), kWorkFileRefused, kDataDestroyedText},
      {"stored size beyond the chunk", too_long, kWorkFileRefused, kDataDestroyedText},
  };
  TempFolder folder;
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = folder.write("damaged.dmez", c.bytes);
    ScopedModel work;
    const double current[6] = {0, 0, 0, 5, 5, 5};
    ASSERT_EQ(create_box_work_identity(&work.model, current, 1.0), 1);
    MessageRecorder messages;
    EXPECT_EQ(load_routed_work_file(&work.model, path.c_str(), WorkLoadRequest()), c.code);
    EXPECT_EQ(messages.last_text(), c.text);
    EXPECT_EQ(work.model.nx, 6);
  }
  // A packed file under a plain name is still unpacked and read; no file is
  // left beside it.
  std::string path = folder.write("packed.dme", good);
  ScopedModel work;
  EXPECT_EQ(load_routed_work_file(&work.model, path.c_str(), WorkLoadRequest()), 1);
  EXPECT_TRUE(same_dexels(source.model, work.model));
  // The damaged cases all overwrite one name, so two entries are the full expected list. A
  // leftover temporary file from unpacking would appear as a third.
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"damaged.dmez", "packed.dme"}));
}

// Three failures have separate results: a height map ending is unsupported and brings a message,
// an unknown ending gives 0, and a path that cannot be written gives the failed code with the save
// error caption.
TEST(DmeFile, HeightMapNamesAreRefusedForSavingWithAMessage) {
  ScopedModel work;
  const double box[6] = {0, 0, 0, 3, 3, 3};
  ASSERT_EQ(create_box_work_identity(&work.model, box, 1.0), 1);
  TempFolder folder;
  for (const char* name : {"a.dmf", "b.DMFZ"}) {
    MessageRecorder messages;
    EXPECT_EQ(save_work_file(work.model, (folder / name).c_str(), WorkSaveRequest()), kWorkSaveUnsupported);
    EXPECT_EQ(messages.last_text(), kCannotSaveHeightMapText);
  }
  EXPECT_EQ(save_work_file(work.model, (folder / "c.txt").c_str(), WorkSaveRequest()), 0);
  // Checked before the next save, to show that the refused names did not leave an empty or partial
  // file behind.
  EXPECT_TRUE(folder.entries().empty());
  MessageRecorder messages;
  // The subfolder was never created, so the file cannot be opened although its ending is
  // supported.
  EXPECT_EQ(save_work_file(work.model, (folder / "missing/d.dme").c_str(), WorkSaveRequest()), kWorkSaveFailed);
  EXPECT_EQ(messages.last_caption(), kSaveErrorCaption);
}

// The override affects how the placement is read, is used up by that load, and does not stop the
// lasting setting from following the kind stored in the file.
TEST(DmeFile, AnImportOverrideHoldsForOneLoadOnly) {
  ScopedModel original;
  make_cut_box(&original.model);
  TempFolder folder;
  WorkSaveRequest save;
  save.in_work_coordinates = 1;
  save.frame = turned_frame();
  std::string path = folder / "w.dme";
  ASSERT_EQ(save_work_file(original.model, path.c_str(), save), 1);
  // Kind W asks for WORK; the override MACHINE wins for this load, so the
  // stored (work-frame) placement is taken as it is.
  g_work_file_settings.import_coordinate = kCoordinateMachine;
  g_import_coordinate_override.work = kCoordinateMachine;
  ScopedModel loaded;
  WorkLoadRequest load;
  load.frame = save.frame;
  ASSERT_EQ(load_routed_work_file(&loaded.model, path.c_str(), load), 1);
  EXPECT_EQ(g_import_coordinate_override.work, kNoImportOverride);
  EXPECT_EQ(g_work_file_settings.import_coordinate, kCoordinateWork);
  // The frame moves the stored placement away from the machine one, so reading it without
  // conversion must leave at least one of these two offsets different. Equality of both would mean
  // that the override had been ignored.
  EXPECT_FALSE(loaded.model.placement.m[9] == original.model.placement.m[9] &&
               loaded.model.placement.m[10] == original.model.placement.m[10]);
  g_work_file_settings.import_coordinate = kCoordinateMachine;
}

}  // namespace
