// The .DMF height map and its packed form .DMFZ.
#include "work_files/dmf_height_map.h"

#include <gtest/gtest.h>

#include <cstring>

#include "work_files/compressed_work_files.h"
#include "work_files/lzms_container.h"
#include "work_files/work_file_loading.h"
#include "work_files/work_file_test_support.h"

namespace {

// Describes a height map as plain fields, turns it into file bytes and checks the dexels that
// loading builds from it. Tests start from the defaults, a 3 x 2 map at pitch 1 with an identity
// matrix, and change only the fields they are about. dmf_bytes then writes the fields in file
// order without checking them, which lets the same path produce the broken maps. Expected results
// are read back through z_dexel for single points and through dexel_values for rows along X.
struct DmfContent {
  double d[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  int32_t nx = 3, ny = 2;
  double pitch = 1.0;
  // Zero means that heights and base are stored as float32. Another value means int32 numbers that
  // are multiplied by it on loading.
  double scale = 0;
  // Decides which arrays follow the heights: none at 0, attributes from 1 on, and ids as well from
  // 2 on.
  int32_t level = 0;
  // When set, one height, attribute and id stand for the whole grid. Otherwise each array needs nx
  // * ny entries, six by default, since the writer puts out whatever it is given.
  int32_t uniform = 0;
  std::vector<double> heights;  // float32 values, or int32 values when scale is not 0
  std::vector<uint8_t> attributes;
  std::vector<int32_t> ids;
  // Bottom of the material, stored in the same form as the heights and therefore scaled with them.
  double base = 0;
};

void put_double(std::string& bytes, double v) {
  uint64_t word;
  std::memcpy(&word, &v, 8);
  put_le32(bytes, static_cast<uint32_t>(word));
  put_le32(bytes, static_cast<uint32_t>(word >> 32));
}

// With a scale the value is cut to an integer, so a height of 2.5 would be written as 2. Scaled
// tests have to use whole numbers.
void put_value(std::string& bytes, const DmfContent& c, double v) {
  if (c.scale == 0) put_float(bytes, static_cast<float>(v));
  else put_le32(bytes, static_cast<uint32_t>(static_cast<int32_t>(v)));
}

// Everything before the heights takes 156 bytes, with the line counts at 112 and 116, the pitch at
// 124, the scale at 140 and the level at 148. The base comes last, after the arrays whose length
// depends on the level and two zero words.
std::string dmf_bytes(const DmfContent& c) {
  std::string bytes(16, 'h');
  for (double v : c.d) put_double(bytes, v);
  put_le32(bytes, static_cast<uint32_t>(c.nx));
  put_le32(bytes, static_cast<uint32_t>(c.ny));
  put_le32(bytes, 99);
  put_double(bytes, c.pitch);
  put_double(bytes, 123.0);
  put_double(bytes, c.scale);
  put_le32(bytes, static_cast<uint32_t>(c.level));
  put_le32(bytes, static_cast<uint32_t>(c.uniform));
  for (double h : c.heights) put_value(bytes, c, h);
  if (c.level >= 1) bytes += std::string(c.attributes.begin(), c.attributes.end());
  if (c.level >= 2) {
    for (int32_t id : c.ids) put_le32(bytes, static_cast<uint32_t>(id));
  }
  put_le32(bytes, 0);
  put_le32(bytes, 0);
  put_value(bytes, c, c.base);
  return bytes;
}

// Copies the dexel at a grid point into a buffer owned by the caller, so attributes and ids can be
// checked along with the values.
std::unique_ptr<BoundaryBuffer> z_dexel(const WorkModel& m, int32_t ix, int32_t iy) {
  auto list = std::make_unique<BoundaryBuffer>();
  load_dexel_into_buffer(*m.z_family, dexel_index(m, kFamilyZ, ix, iy), list.get());
  return list;
}

TEST(DmfHeightMap, AUniformMapGivesEveryPointTheSameHeightAttributeAndId) {
  DmfContent c;
  c.d[9] = 5;
  c.d[10] = 7;
  c.uniform = 1;
  c.level = 2;
  c.heights = {2.5};
  c.attributes = {0x30};
  c.ids = {42};
  c.base = 0.5;
  TempFolder folder;
  std::string path = folder.write("u.dmf", dmf_bytes(c));
  ScopedModel work;
  ASSERT_EQ(load_work_file(&work.model, path.c_str(), WorkLoadRequest()), 1);
  const WorkModel& m = work.model;
  // From the base at 0.5 up to 2.5 at pitch 1 there are lines at 0.5, 1.5 and 2.5.
  EXPECT_EQ(m.nz, 3);
  EXPECT_EQ(m.origin[0], 5);
  EXPECT_EQ(m.origin[1], 7);
  EXPECT_EQ(m.origin[2], 0.5);
  for (int32_t iy = 0; iy < 2; iy++) {
    for (int32_t ix = 0; ix < 3; ix++) {
      auto list = z_dexel(m, ix, iy);
      ASSERT_EQ(list->count, 2);
      EXPECT_EQ(list->values[0], 0.5);
      EXPECT_EQ(list->values[1], 2.5);
      // The attribute and id of the map belong to the top surface. The bottom boundary at the base
      // gets zero for both.
      EXPECT_EQ(list->attributes[0], 0);
      EXPECT_EQ(list->attributes[1], 0x30);
      EXPECT_EQ(list->ids[0], 0);
      EXPECT_EQ(list->ids[1], 42);
    }
  }
  EXPECT_EQ(dexel_values(m, kFamilyX, dexel_index(m, kFamilyX, 1, 2)), (std::vector<double>{5, 7}));
  // Three columns and two rows at pitch 1 span 2 by 1 from the origin (5, 7), which gives the
  // upper corner (7, 8).
  const double box_min[3] = {5, 7, 0.5}, box_max[3] = {7, 8, 2.5};
  for (int axis = 0; axis < 3; axis++) {
    EXPECT_EQ(m.box_min[axis], box_min[axis]);
    EXPECT_EQ(m.box_max[axis], box_max[axis]);
  }
  const uint8_t sides[6] = {1, 1, 1, 1, 0, 1};
  for (int i = 0; i < 6; i++) EXPECT_EQ(m.side_flags->side[i], sides[i]);
}

// Unlike the uniform map, a point map loads with attribute 0 even though the file carries 0x55 for
// each point, while the ids do arrive.
TEST(DmfHeightMap, APointMapKeepsIdsDropsAttributesAndEmptiesPointsBelowTheBase) {
  DmfContent c;
  c.d[0] = 0.5;  // not the identity: the origin comes from d4 and d8
  c.d[3] = 10;
  c.d[7] = 20;
  c.level = 2;
  // Heights run along X first, so -1 belongs to point (2, 0) and the following 0 to point (0, 1).
  // At z = 2 the first row crosses at 10 + (2 - 1) / (3 - 1) = 10.5 and at 11 + (3 - 2) / (3 + 1)
  // = 11.25. The second crossing uses the height -1 as stored; raising it to the base first would
  // give about 11.33.
  c.heights = {1, 3, -1, 0, 2, 3};
  c.attributes = std::vector<uint8_t>(6, 0x55);
  c.ids = {1, 2, 3, 4, 5, 6};
  TempFolder folder;
  std::string path = folder.write("p.DMF", dmf_bytes(c));
  ScopedModel work;
  ASSERT_EQ(load_work_file(&work.model, path.c_str(), WorkLoadRequest()), 1);
  const WorkModel& m = work.model;
  EXPECT_EQ(m.origin[0], 10);
  EXPECT_EQ(m.origin[1], 20);
  EXPECT_EQ(m.nz, 4);
  auto first = z_dexel(m, 0, 0);
  EXPECT_EQ(values_of(*first), (std::vector<double>{0, 1}));
  EXPECT_EQ(first->attributes[1], 0);
  EXPECT_EQ(first->ids[1], 1);
  EXPECT_EQ(z_dexel(m, 2, 0)->count, 0);  // below the base
  // A height equal to the base keeps a pair of zero thickness, whereas one below it leaves the
  // list empty.
  EXPECT_EQ(values_of(*z_dexel(m, 0, 1)), (std::vector<double>{0, 0}));  // at the base
  EXPECT_EQ(z_dexel(m, 2, 1)->ids[1], 6);
  // Row y = 20 at z = 2: heights 1, 3, -1 give (10.5, 11.25), worked by hand.
  EXPECT_EQ(dexel_values(m, kFamilyX, dexel_index(m, kFamilyX, 0, 2)), (std::vector<double>{10.5, 11.25}));
}

TEST(DmfHeightMap, ScaledIntegerHeightsCarryFloatPrecisionWhileTheOriginKeepsTheDouble) {
  DmfContent c;
  c.scale = 0.1;
  c.heights = {3, 3, 3, 3, 3, 3};
  c.base = 1;
  TempFolder folder;
  std::string path = folder.write("s.dmf", dmf_bytes(c));
  ScopedModel work;
  ASSERT_EQ(load_work_file(&work.model, path.c_str(), WorkLoadRequest()), 1);
  // The base 1 times 0.1 stays a double here, while the list below holds the same product rounded
  // to float. The two differ slightly, so exact comparison can tell them apart.
  EXPECT_EQ(work.model.origin[2], 0.1);
  auto list = z_dexel(work.model, 1, 1);
  EXPECT_EQ(list->values[0], static_cast<double>(0.1f));
  // The product is formed in double, rounded to float and widened again, and the expected value
  // repeats these steps in the same order.
  EXPECT_EQ(list->values[1], static_cast<double>(static_cast<float>(3 * 0.1)));
}

// Base and heights are equal, so the Z extent is zero and would need just one line. The grid still
// gets two, the smallest count that spans a cell.
TEST(DmfHeightMap, AFlatMapGetsTwoLinesInZ) {
  DmfContent c;
  c.heights = {4, 4, 4, 4, 4, 4};
  c.base = 4;
  TempFolder folder;
  std::string path = folder.write("f.dmf", dmf_bytes(c));
  ScopedModel work;
  ASSERT_EQ(load_work_file(&work.model, path.c_str(), WorkLoadRequest()), 1);
  EXPECT_EQ(work.model.nz, 2);
}

TEST(DmfHeightMap, APackedMapLoadsLikeThePlainOneAndBrokenMapsAreRefused) {
  DmfContent c;
  c.level = 2;
  c.heights = {1, 3, -1, 0, 2, 3};
  c.attributes = std::vector<uint8_t>(6, 0);
  c.ids = {1, 2, 3, 4, 5, 6};
  std::string plain = dmf_bytes(c);
  std::vector<uint8_t> packed;
  ASSERT_EQ(pack_lzms_container(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), kLzmsDefaultChunkSize,
                                &packed), 1);
  TempFolder folder;
  std::string plain_path = folder.write("map.dmf", plain);
  std::string packed_path = folder.write("map.dmfz", std::string(packed.begin(), packed.end()));
  // Both models serve again further down: broken maps are loaded over the first, and the second
  // stays as the reference for what it must still contain.
  ScopedModel from_plain, from_packed;
  ASSERT_EQ(load_routed_work_file(&from_plain.model, plain_path.c_str(), WorkLoadRequest()), 1);
  ASSERT_EQ(load_routed_work_file(&from_packed.model, packed_path.c_str(), WorkLoadRequest()), 1);
  EXPECT_TRUE(same_dexels(from_plain.model, from_packed.model));

  DmfContent one_row = c;
  one_row.ny = 1;
  DmfContent bad_pitch = c;
  bad_pitch.pitch = -1;
  // Cutting at 150 ends inside the level field at 148, and dropping two bytes splits the 4-byte
  // base at the very end. The last case is a good plain map under the packed ending, which gives
  // the not-compressed code in place of a refusal.
  struct Broken {
    const char* name;
    std::string bytes;
    int code;
    const char* text;
  } cases[] = {
      {"short.dmf", plain.substr(0, 150), kWorkFileRefused, kDataDestroyedText},
      {"cut.dmf", plain.substr(0, plain.size() - 2), kWorkFileRefused, kDataDestroyedText},
      {"row.dmf", dmf_bytes(one_row), kWorkFileRefused, kDataDestroyedText},
      {"pitch.dmf", dmf_bytes(bad_pitch), kWorkFileRefused, kDataDestroyedText},
      {"plain.dmfz", plain, kWorkFileNotCompressed, kBrokenDataText},
  };
  for (const Broken& b : cases) {
    std::string path = folder.write(b.name, b.bytes);
    MessageRecorder messages;
    EXPECT_EQ(load_routed_work_file(&from_plain.model, path.c_str(), WorkLoadRequest()), b.code) << b.name;
    EXPECT_EQ(messages.last_text(), b.text) << b.name;
    EXPECT_TRUE(same_dexels(from_plain.model, from_packed.model)) << b.name;
  }
}

}  // namespace
