// The start of a pass through a reader plug-in (the temporary tool from
// TOOL, TOOLLEN and ARBOR, the start point) and the effects of a record from
// a reader that offers only the eight-argument path entry, with fake reader
// entries in the interpreter's seam.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/reader_plugin.h"
#include "host/tool_display_panel.h"
#include "host/tool_plugin_flags.h"
#include "machine/tool_table.h"
#include "nc/nc_plugin_source.h"
#include "nc/nc_standard_hooks.h"
#include "program_fixture.h"

namespace {

// What the fake reader answers and the calls it saw.
struct FakeReader {
  // A negative value makes the system leave the current tool alone and skip the TOOLLEN and ARBOR
  // calls.
  int kind = 1;
  // The places differ in use: [1] is expected as the second corner radius of a T-slot tool, [4] as
  // the bottom angle and [5] as the bottom centre diameter of kinds 1000 and 1100. The two 9.0
  // entries match no expected value, so a wrong index shows up.
  float radius[6] = {2.0f, 1.5f, 9.0f, 9.0f, 30.0f, 4.0f};
  // [0] is the side angle; [1] ends as the taper end diameter for kind 104.
  float side[2] = {10.0f, 6.0f};
  // Thickness and neck diameter, which reach the tool shape for kind 7 and stay 0 for the other
  // kinds in the table.
  float shape[2] = {3.0f, 8.0f};
  int length_kind = 3;
  float extra[3] = {12.0f, 5.0f, 7.0f};
  // May exceed the ten entries of the arbor arrays, because fake_arbor fills just the first step
  // whatever the count says.
  int arbor_steps = 2;
  double start[5] = {1, 2, 3, 0, 0};
  // Entry names in call order, so a test can check the sequence as well as which entries were left
  // out.
  std::vector<std::string> calls;
};
// Global because the reader entries are plain functions with no context argument; SetUp puts the
// defaults back before each test.
FakeReader g_fake;

void fake_tool(int* kind, float* d, float radius[6], float* e, float* f, float* bottom, float side[2],
               float shape[2], float* length, char name[256], float* shift, int* pen) {
  g_fake.calls.push_back("TOOL");
  *kind = g_fake.kind;
  *d = 10.0f;
  for (int i = 0; i < 6; i++) radius[i] = g_fake.radius[i];
  *e = 0.5f;
  *f = 0.25f;
  *bottom = 99.0f;  // the system takes the bottom angle from radius[4]
  side[0] = g_fake.side[0];
  side[1] = g_fake.side[1];
  shape[0] = g_fake.shape[0];
  shape[1] = g_fake.shape[1];
  *length = 25.0f;
  for (int i = 0; i < 256; i++) name[i] = 'n';  // unterminated: the system cuts it
  *shift = kTemporaryToolShiftMarker;
  *pen = 3;
}

// The kind and the extra values come from g_fake; the default kind 3 is expected to become
// kLengthTaperNeck, with 12, 5 and 7 as shank diameter, c and d.
void fake_tool_length(int* kind, float* length, float* second, float* third, float extra[3]) {
  g_fake.calls.push_back("TOOLLEN");
  *kind = g_fake.length_kind;
  *length = 60.0f;
  *second = 20.0f;
  *third = 5.0f;
  for (int i = 0; i < 3; i++) extra[i] = g_fake.extra[i];
}

void fake_arbor(int* defined, int* kind, int* steps, float diameter[10], float height[10], int flag[10]) {
  g_fake.calls.push_back("ARBOR");
  *defined = 1;
  *kind = 0;
  *steps = g_fake.arbor_steps;
  diameter[0] = 30.0f;
  height[0] = 40.0f;
  flag[0] = 0;
}

void fake_start_point(double start[5]) {
  g_fake.calls.push_back("STARTPOINT");
  for (int i = 0; i < 5; i++) start[i] = g_fake.start[i];
}

int32_t fake_open(const char*) {
  g_fake.calls.push_back("OPEN");
  return 1;
}

// Entries not set here keep their defaults, and a test takes one away by setting it to null.
ReaderPluginEntries full_reader() {
  ReaderPluginEntries entries;
  entries.open = fake_open;
  entries.tool = fake_tool;
  entries.tool_length = fake_tool_length;
  entries.arbor = fake_arbor;
  entries.start_point = fake_start_point;
  return entries;
}

class PluginSourceTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(alloc_tool_table(), 1);
    g_fake = FakeReader{};
    g_temporary_tool_flag = 0;
    g_tool_display_panel.repaint_request = kToolPanelRepaintNone;
  }
  void TearDown() override {
    // The installed pointer refers to entries_, a member of this fixture, so built-in reading is
    // restored before the fixture goes away.
    install_reader_plugin(kBuiltInNcReading, nullptr);
    g_temporary_tool_flag = 0;
    g_tool_display_panel.repaint_request = kToolPanelRepaintNone;
    free_tool_table();
    g_current_tool = CurrentTool{};
    ProgramTest::TearDown();
  }
  // Copies the entries into the member first, since callers pass temporaries such as full_reader()
  // while the installation is given an address.
  void start(const ReaderPluginEntries& entries) {
    entries_ = entries;
    install_reader_plugin(0, &entries_);
    ASSERT_EQ(open_plugin_nc_source(), 1);
  }
  ReaderPluginEntries entries_;
};

TEST_F(PluginSourceTest, ToolKindsMapIntoTheTemporaryTool) {
  struct Case {
    int kind;
    int32_t code;
    float first_value, second_value;    // the two ';' values
    float t_slot, thickness, neck;      // the T-slot values
  } cases[] = {
      {7, kShapeTSlot, 0, 0, 1.5f, 3.0f, 8.0f},
      {104, kShapeTaperBall, 0, 6.0f, 0, 0, 0},
      {1000, kShapeOther, 4.0f, 0, 0, 0, 0},
      {2, kShapeFlat, 0, 0, 0, 0, 0},
  };
  // The table is not reset between passes, so a later kind must also clear what an earlier one
  // set: kind 104 after kind 7 expects the three T-slot values back at 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    g_fake.kind = c.kind;
    start(full_reader());
    const ToolShape& s = g_tool_table.shapes[0];
    EXPECT_EQ(s.code, c.code);
    EXPECT_EQ(s.bottom_centre_diameter, c.first_value);
    EXPECT_EQ(s.taper_end_diameter, c.second_value);
    EXPECT_EQ(s.second_corner_radius, c.t_slot);
    EXPECT_EQ(s.thickness, c.thickness);
    EXPECT_EQ(s.neck_diameter, c.neck);
    EXPECT_EQ(s.bottom_angle, 30.0f);
    EXPECT_EQ(s.side_angle, 10.0f);
    // The reader fills 256 characters without a NUL; 255 remain, which leaves room for the
    // terminator.
    EXPECT_EQ(s.name, std::string(255, 'n'));
    // Pot 0 holds the temporary tool, and selecting it is what makes that tool current.
    EXPECT_EQ(g_tool_table.current_pot.load(), 0);
    EXPECT_EQ(g_current_tool.shape.code, c.code);
    EXPECT_EQ(g_current_tool.pen, 3);
    EXPECT_EQ(g_current_tool.shift, 0.0f);  // the marker of a shift not given
    EXPECT_EQ(g_temporary_tool_flag.load(), 1);
    EXPECT_EQ(g_tool_display_panel.repaint_request.load(), kToolPanelRepaintWanted);
  }
  // 1100: shape code 0 with both values (the second one bounded by the taper
  // size of the shape).
  g_fake.kind = 1100;
  start(full_reader());
  EXPECT_EQ(g_tool_table.shapes[0].code, kShapeOther);
  EXPECT_EQ(g_tool_table.shapes[0].bottom_centre_diameter, 4.0f);
  // Only the sign is checked, because the bound may reduce the 6.0 that the reader gives.
  EXPECT_GT(g_tool_table.shapes[0].taper_end_diameter, 0.0f);
}

TEST_F(PluginSourceTest, ANegativeKindLeavesTheToolAndSkipsLengthAndHolder) {
  g_fake.kind = -1;
  start(full_reader());
  // TOOL is still called, since its answer carries the negative kind, and the start point is asked
  // for regardless of the tool.
  EXPECT_EQ(g_fake.calls, (std::vector<std::string>{"OPEN", "TOOL", "STARTPOINT"}));
  EXPECT_EQ(g_tool_table.current_pot.load(), 1);
  EXPECT_EQ(g_temporary_tool_flag.load(), 0);
}

TEST_F(PluginSourceTest, LengthAndHolderFollowTheToolAndArborNeedsToolLength) {
  start(full_reader());
  EXPECT_EQ(g_fake.calls, (std::vector<std::string>{"OPEN", "TOOL", "TOOLLEN", "ARBOR", "STARTPOINT"}));
  const ToolLengthRecord& length = g_tool_table.lengths[0];
  EXPECT_EQ(length.kind, kLengthTaperNeck);
  EXPECT_EQ(length.length, 60.0f);
  EXPECT_EQ(length.shank_diameter, 12.0f);
  EXPECT_EQ(length.c, 5.0f);
  EXPECT_EQ(length.d, 7.0f);
  EXPECT_EQ(g_tool_table.arbors[0].defined, 1);
  EXPECT_EQ(g_current_tool.length.length, 60.0f);

  g_fake.calls.clear();
  g_fake.arbor_steps = 50;  // more steps than the record holds
  start(full_reader());
  // The reported 50 steps are cut to the capacity of the record.
  EXPECT_EQ(g_tool_table.arbors[0].count, kMaxArborSteps);

  g_fake.calls.clear();
  ReaderPluginEntries without_length = full_reader();
  without_length.tool_length = nullptr;
  start(without_length);
  // The reader still offers ARBOR here, yet without TOOLLEN it is not called.
  EXPECT_EQ(g_fake.calls, (std::vector<std::string>{"OPEN", "TOOL", "STARTPOINT"}));
  // The earlier starts in this test filled both records, so these checks also show that a new
  // temporary tool clears the old length and holder.
  EXPECT_EQ(g_tool_table.lengths[0].kind, kLengthNone);
  EXPECT_EQ(g_tool_table.arbors[0].defined, 0);
}

TEST_F(PluginSourceTest, StartPointSetsEveryPositionRecord) {
  // With the defaults this gives 10, 2, 3, 0, 45, so a linear and a rotary axis both differ from
  // zero.
  g_fake.start[0] = 10;
  g_fake.start[4] = 45;
  ReaderPluginEntries entries;
  entries.open = fake_open;
  entries.start_point = fake_start_point;
  start(entries);
  double program[kAxisCount];
  get_program_position(program);
  for (int axis = 0; axis < kAxisCount; axis++) {
    SCOPED_TRACE(axis);
    EXPECT_EQ(program[axis], g_fake.start[axis]);
    EXPECT_EQ(g_nc_move.start[axis], g_fake.start[axis]);
    EXPECT_EQ(g_nc_move.end[axis], g_fake.start[axis]);
    EXPECT_EQ(g_nc_move_finished.start[axis], g_fake.start[axis]);
    EXPECT_EQ(g_nc_move_finished.end[axis], g_fake.start[axis]);
    EXPECT_EQ(g_nc_modal_state.home_point[axis], g_fake.start[axis]);
    EXPECT_EQ(g_nc_consumer_positions.previous_program[axis], g_fake.start[axis]);
  }
  EXPECT_EQ(g_tool_table.current_pot.load(), 1);  // no TOOL: the tool stays
}

TEST_F(PluginSourceTest, BuiltInReadingStartsNothing) {
  EXPECT_EQ(open_plugin_nc_source(), 0);
  EXPECT_TRUE(g_fake.calls.empty());
}

// A PATHIJK-only reader's record: the tool vector becomes the tool axis and
// the rotary angles, tool centre point control type 2 and length
// compensation with the gauge length come on.
class PathIjkRecordTest : public PluginSourceTest {
 protected:
  void SetUp() override {
    PluginSourceTest::SetUp();
    fill_standard_nc_hooks(&hooks_);
    install_nc_interpreter_hooks(&hooks_);
    g_machine_definition.rotary_type = 2;  // a table machine: A on X, C on Z
    ReaderPluginEntries entries;
    entries.path_ijk_only = 1;
    entries_ = entries;
    // Installed without opening the source, so no tool or start point is requested and each test
    // feeds its records directly.
    install_reader_plugin(0, &entries_);
    g_tool_solid_mesh.gauge_length = 150.0;
  }
  void record(double x, double i, double j, double k) {
    // Clears the previous record, so Y, Z and other unset fields do not carry over.
    g_nc_plugin_path_record = NcPluginPathRecord{};
    g_nc_plugin_path_record.record_type = kMotionLinear;
    g_nc_plugin_path_record.end_block[0] = x;
    g_nc_plugin_path_record.end_block[3] = i;
    g_nc_plugin_path_record.end_block[4] = j;
    g_nc_plugin_path_record.end_block[5] = k;
    g_nc_plugin_path_record.plane_code = 17;
    // The text is empty because the motion comes from the record, which must be complete before
    // this call.
    block("");
  }
  NcInterpreterHooks hooks_{};
};

TEST_F(PathIjkRecordTest, SwitchesToolCentrePointControlAndLengthCompensationOn) {
  // A nonzero hint makes its reset to 0 visible.
  g_nc_modal_state.solver_hint = 3;
  // The vector has length 2: the tool axis becomes 1.0 in Z, while the stored K word keeps 2.0.
  record(5.0, 0.0, 0.0, 2.0);
  const NcModalState& m = g_nc_modal_state;
  EXPECT_EQ(m.tcp_mode, 2);
  EXPECT_EQ(m.solver_hint, 0);
  EXPECT_EQ(m.length_state, 1);
  EXPECT_EQ(m.length, 150.0);
  EXPECT_EQ(m.pending_length, 150.0);
  EXPECT_EQ(g_current_tool.shift, 150.0f);
  EXPECT_EQ(g_tool_pose.axis[2].load(), 1.0);  // normalised
  EXPECT_EQ(m.ijk_words[2], 2.0);
  EXPECT_EQ(g_nc_move.end[0], 5.0);
  EXPECT_EQ(m.plane_code, 17);
}

TEST_F(PathIjkRecordTest, AZeroOrNonFiniteToolVectorIsRefusedBeforeTheSolver) {
  // A valid record first sets the axis to Z and the control type to 2, the state that the refused
  // records must leave unchanged.
  record(0.0, 0.0, 0.0, 1.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double refused[][3] = {{0, 0, 0}, {nan, 0, 1}, {0, std::numeric_limits<double>::infinity(), 0}};
  for (const auto& v : refused) {
    // Marker angles: a solver run on the refused vector would overwrite them.
    g_nc_move.end[3] = 12.0;
    g_nc_move.end[4] = 34.0;
    record(1.0, v[0], v[1], v[2]);
    EXPECT_EQ(g_nc_move.end[3], 12.0);
    EXPECT_EQ(g_nc_move.end[4], 34.0);
    EXPECT_EQ(g_tool_pose.axis[2].load(), 1.0);
    EXPECT_EQ(g_nc_modal_state.tcp_mode, 2);
  }
}

}  // namespace
