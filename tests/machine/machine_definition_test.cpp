// Tests of the machine definition reader: the three fixture machines, the key
// and value forms, the derived constants, the resets of a re-read, and the
// part model names and offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "machine/machine_definition.h"
#include "machine/machine_part_models.h"
#include "machine/spindle_direction.h"
#include "machine/tool_change_route.h"
#include "machine_test_support.h"

namespace {

using MachineDefinitionTest = MachineTest;

const MachineDefinition& md() { return g_machine_definition; }
const MachinePartModels& parts() { return g_machine_part_models; }

// Checks all the axes of a step, so one that moves too early fails as well as one that is missing.
// Indices 0 to 2 are X, Y and Z; 3 and 4 are the two rotary axes.
void expect_route_step(int step, std::initializer_list<int> axes) {
  const int32_t* flags = md().tool_change_route.steps[step];
  for (int axis = 0; axis < kMachineAxisCount; axis++) {
    bool expected = false;
    for (int a : axes) expected = expected || a == axis;
    EXPECT_EQ(flags[axis], expected ? 1 : 0) << "step " << step << " axis " << axis;
  }
}

TEST_F(MachineDefinitionTest, HeadMachineFixtureGivesFeedsStrokesRouteAndModels) {
  ASSERT_EQ(read_fixture("head_ca.mtl"), 1);
  EXPECT_EQ(g_machine_file_state.file_state, kMachineFileRead);
  EXPECT_GT(g_machine_file_state.file_time, 0);
  EXPECT_STREQ(md().machine_name, "HEAD C/A test machine");
  EXPECT_EQ(md().atc_type, kAtcWait);

  // Feeds: MAXIMUM FEEDRATE sets all three, the later (Z) line changes Z only.
  EXPECT_EQ(md().tool_change_time, 4.5f);
  EXPECT_EQ(md().rapid_feed[0], 30000.0f);
  EXPECT_EQ(md().rapid_feed[1], 28000.0f);
  EXPECT_EQ(md().rapid_feed[2], 24000.0f);
  EXPECT_EQ(md().rapid_acceleration[2], 0.3f);
  EXPECT_EQ(md().max_cutting_feed[0], 10000.0f);
  EXPECT_EQ(md().max_cutting_feed[1], 10000.0f);
  EXPECT_EQ(md().max_cutting_feed[2], 8000.0f);
  EXPECT_EQ(md().cutting_acceleration[0], 0.25f);
  EXPECT_EQ(md().cutting_acceleration[1], 0.125f);

  // Rotary axes, the letters they give the controller, and TOOL BASE POINT.
  EXPECT_EQ(md().rotary_type, kRotaryHead);
  EXPECT_EQ(md().rotary1_axis, 2);
  // The two turned axes follow the rotary axis in cyclic order: C (2) turns 0 and 1, A (0) turns 1
  // and 2. The order fixes the sense of a positive rotation.
  EXPECT_EQ(md().rotary1_turned_axes[0], 0);
  EXPECT_EQ(md().rotary1_turned_axes[1], 1);
  EXPECT_EQ(md().rotary2_axis, 0);
  EXPECT_EQ(md().rotary2_turned_axes[0], 1);
  EXPECT_EQ(md().rotary2_turned_axes[1], 2);
  EXPECT_EQ(md().rotary2_vector[0], 1.0);
  // The reader also writes to the controller settings, so reading a machine changes how letters
  // are understood afterwards.
  EXPECT_EQ(g_controller_settings.rotary_letters[0], 'C');
  EXPECT_EQ(g_controller_settings.rotary_letters[1], 'A');
  EXPECT_EQ(g_controller_settings.axis_labels[3][1], 'C');
  EXPECT_EQ(g_controller_settings.axis_labels[4][1], 'A');
  EXPECT_EQ(g_define_settings.tool_base_point, kToolBasePointArborTop);
  EXPECT_EQ(md().head_position[1], 10.0);
  EXPECT_EQ(md().head_position[2], 40.0);
  EXPECT_EQ(md().head_offset[1], 5.0);
  EXPECT_EQ(md().tool_holder_offset, 80.0);
  EXPECT_EQ(md().angle_head, 0);

  // Strokes; the A line came before ROTARY AXIS2 named the letter.
  EXPECT_EQ(md().strokes_on, 1);
  const double strokes[5][2] = {{-500, 500}, {-400, 400}, {-300, 600}, {-360, 360}, {-110, 110}};
  for (int axis = 0; axis < 5; axis++) {
    EXPECT_EQ(md().stroke_on[axis], 1) << axis;
    EXPECT_EQ(md().stroke_range[axis][0], strokes[axis][0]) << axis;
    EXPECT_EQ(md().stroke_range[axis][1], strokes[axis][1]) << axis;
  }

  // Route Z-XY-CA: Z, then X and Y, then both rotary axes.
  EXPECT_EQ(md().tool_change_position_given, 1);
  EXPECT_EQ(md().tool_change_position[2], 500.0);
  ASSERT_EQ(md().tool_change_route.step_count, 3);
  expect_route_step(0, {2});
  expect_route_step(1, {0, 1});
  expect_route_step(2, {3, 4});

  // Models: '\' and letter case are found as Windows would; the missing one is
  // cleared after its message.
  EXPECT_EQ(parts().head_model_file, "fixtures\\Models\\head.stl");
  EXPECT_EQ(parts().head_model_offset[2], 40.0);
  EXPECT_EQ(parts().head1_model_file, "fixtures/models/head1.stl");
  EXPECT_EQ(parts().head2_model_file, "fixtures/models/head2.stl");
  EXPECT_EQ(parts().table_model_file, "fixtures/models/table.stl");
  EXPECT_EQ(parts().slide_model_files[kSlideHeadX], "");
  // Comparing the whole list shows that the missing slide model is reported once and that the
  // other models load without a message.
  std::vector<std::string> expected_messages = {std::string("message ") + kModelFileUnreadableCaption +
                                                " | fixtures/models/missing.stl"};
  EXPECT_EQ(recorded_messages(), expected_messages);
}

TEST_F(MachineDefinitionTest, TableMachineFixtureDerivesTableCentreAndVices) {
  ASSERT_EQ(read_fixture("table_ac.mtl"), 1);
  EXPECT_EQ(md().atc_type, kAtcDirect);
  EXPECT_EQ(md().t_word_split, kTWordSplitForm);
  // The digit count is the second number of the T form in the ATC TYPE line.
  EXPECT_EQ(md().t_word_split_digits, 2);
  EXPECT_EQ(md().axis_direction, 11);
  EXPECT_EQ(md().rotary_type, kRotaryTable);
  EXPECT_EQ(md().rotary1_axis, 0);
  EXPECT_EQ(md().rotary2_axis, 2);
  // A table machine measures from the tool's bottom by default, a head machine from the arbor top.
  EXPECT_EQ(g_define_settings.tool_base_point, kToolBasePointBottom);
  EXPECT_EQ(md().max_cutting_feed[2], 5000.0f);
  // TABLE POSITION with TABLE OFFSET added in X and Y, the plane of rotary 2.
  EXPECT_EQ(md().rotary2_table_centre[0], 10.0);
  EXPECT_EQ(md().rotary2_table_centre[1], 0.0);
  EXPECT_EQ(md().rotary2_table_centre[2], 50.0);
  EXPECT_EQ(md().table1_type, kTableCircle);
  EXPECT_EQ(md().table2_type, kTableNone);
  EXPECT_EQ(md().table_moves_axis[0], 1);
  EXPECT_EQ(md().table_moves_axis[1], 1);
  EXPECT_EQ(md().table_moves_axis[2], 0);
  // The count agrees with the flags above: X and Y are carried by the table, Z is not.
  EXPECT_EQ(md().table_moving_axis_count, 2);
  EXPECT_EQ(md().stroke_on[kRotary1Index], 1);
  EXPECT_EQ(md().stroke_range[kRotary1Index][0], -120.0);
  EXPECT_EQ(md().stroke_range[kRotary1Index][1], 30.0);
  // Without a stroke line for its letter a rotary axis stays unlimited, even though the other one
  // has a range.
  EXPECT_EQ(md().stroke_on[kRotary2Index], 0);
  // No TOOL CHANGE POSITION: the route is not parsed.
  EXPECT_EQ(md().tool_change_route.step_count, 0);

  EXPECT_EQ(parts().table1_model_file, "fixtures/models/table1.stl");
  EXPECT_EQ(parts().table1_model_offset[2], -20.0);
  EXPECT_EQ(parts().table2_model_file, "fixtures/models/table2.stl");
  // Two vices and one offset line: both take that offset.
  ASSERT_EQ(parts().vice_model_count, 2);
  EXPECT_EQ(parts().vice_offset_count, 1);
  for (int vice = 0; vice < 2; vice++) {
    EXPECT_EQ(parts().vice_model_offsets[vice][0], 1.0) << vice;
    EXPECT_EQ(parts().vice_model_offsets[vice][1], 2.0) << vice;
    EXPECT_EQ(parts().vice_model_offsets[vice][2], 3.0) << vice;
  }
  EXPECT_TRUE(recorded_messages().empty());
}

TEST_F(MachineDefinitionTest, MixMachineFixtureGivesDefaultRouteAndBasicModels) {
  ASSERT_EQ(read_fixture("mix_bc.mtl"), 1);
  EXPECT_EQ(md().atc_type, kAtcWait2);
  EXPECT_EQ(md().rotary_type, kRotaryMix);
  EXPECT_EQ(md().rotary1_axis, 1);
  // The cyclic order wraps round for B: Z comes first, then X.
  EXPECT_EQ(md().rotary1_turned_axes[0], 2);
  EXPECT_EQ(md().rotary1_turned_axes[1], 0);
  EXPECT_EQ(md().rotary2_axis, 2);
  EXPECT_EQ(g_controller_settings.rotary_letters[0], 'B');
  EXPECT_EQ(g_controller_settings.rotary_letters[1], 'C');
  EXPECT_EQ(md().head1_type, kHeadNone);
  EXPECT_EQ(md().head_type, kHeadPresent);
  EXPECT_EQ(md().stroke_range[kRotary1Index][0], -30.0);
  EXPECT_EQ(md().stroke_range[2][1], 400.0);
  // Strokes are switched on per axis; a range for Z or B does not limit X.
  EXPECT_EQ(md().stroke_on[0], 0);
  // A position without a route: Z first, then X and Y.
  ASSERT_EQ(md().tool_change_route.step_count, 2);
  expect_route_step(0, {2});
  expect_route_step(1, {0, 1});
  EXPECT_EQ(md().view_center_given, 1);
  EXPECT_EQ(md().view_center[2], 3.0);
  ASSERT_EQ(parts().basic_model_count, 2);
  EXPECT_EQ(parts().basic_model_files[1], "fixtures/models/basic2.stl");
  // The basic models share a single offset, unlike the vices, which have one each.
  EXPECT_EQ(parts().basic_model_offset[2], -100.0);
}

TEST_F(MachineDefinitionTest, ReadCallsTheHostServicesInOrder) {
  ASSERT_EQ(read_text("NAME=M1\nROTARY TYPE=HEAD\n"), 1);
  // The whole sequence is compared, so an added, dropped or reordered call fails. The part models
  // are freed before the new ones are loaded, and the view centre is set twice.
  const std::vector<std::string> expected = {
      "reset tool change sequence", "clear over-stroke axis", "free part models",
      "sync name M1",               "view centre",            "view centre",
      "load part models",           "axis label table",       "common offset frame",
      "work offset frame"};
  EXPECT_EQ(service_calls(), expected);
  // The display lists of the frames, the heads, the tables and vices, the
  // basic models and the axis indicator; the picked point is asked to rebuild.
  for (int list : {1, 2, 3, 11, 15, 19, 21, 27})
    EXPECT_EQ(take_scene_display_list_mark(list), 1) << list;
  EXPECT_EQ(take_scene_display_list_mark(kPickedPointDisplayList), 2);
  // A new machine does not change the tool's shape, so its display list must not be marked.
  EXPECT_EQ(take_scene_display_list_mark(kToolDisplayList), 0);
}

TEST_F(MachineDefinitionTest, KeysAndWordsIgnoreCaseButAxisLettersAreUpperCase) {
  ASSERT_EQ(read_text("maximum feedrate(x)=100\nrotary type = table\nROTARY AXIS1 = a\n"
                      "Rotary Axis2 = B\n"),
            1);
  // A letter in brackets limits the line to that axis, even in lower case, so Y stays at 0.
  EXPECT_EQ(md().max_cutting_feed[0], 100.0f);
  EXPECT_EQ(md().max_cutting_feed[1], 0.0f);
  EXPECT_EQ(md().rotary_type, kRotaryTable);
  EXPECT_EQ(md().rotary1_axis, 0);  // "a" leaves the default X
  // A blank letter stands for no rotary axis, which is what an unrecognised axis letter leaves.
  EXPECT_EQ(g_controller_settings.rotary_letters[0], ' ');
  EXPECT_EQ(md().rotary2_axis, 1);
  EXPECT_EQ(g_controller_settings.rotary_letters[1], 'B');
}

TEST_F(MachineDefinitionTest, ToolChangerForms) {
  struct Case {
    const char* line;
    // Expected values; split and digits are 0 when the line has no T form.
    int32_t atc_type, split, digits;
  };
  const Case cases[] = {
      {"ATC TYPE = DIRECT T3,2\n", kAtcDirect, kTWordSplitForm, 2},
      {"ATC TYPE=direct t4,3\n", kAtcDirect, kTWordSplitForm, 3},
      {"ATC TYPE = DIRECT\n", kAtcDirect, 0, 0},
      {"ATC TYPE = WAIT2\n", kAtcWait2, 0, 0},
      {"ATC TYPE = WAIT\n", kAtcWait, 0, 0},
      {"ATC TYPE = OTHER\n", kAtcDirect, 0, 0},
  };
  // The cases share one global definition, so the zeros expected after the two T forms also show
  // that a read clears the previous split.
  for (const Case& c : cases) {
    ASSERT_EQ(read_text(c.line), 1) << c.line;
    EXPECT_EQ(md().atc_type, c.atc_type) << c.line;
    EXPECT_EQ(md().t_word_split, c.split) << c.line;
    EXPECT_EQ(md().t_word_split_digits, c.digits) << c.line;
  }
  // The HEIDENHAIN dialect always changes tools directly.
  g_controller_settings.heidenhain_dialect = 1;
  ASSERT_EQ(read_text("ATC TYPE = WAIT\n"), 1);
  EXPECT_EQ(md().atc_type, kAtcDirect);
}

TEST_F(MachineDefinitionTest, RouteParse) {
  // The parser matches rotary letters against these settings, so A becomes axis 3 and C axis 4,
  // whatever the machine file says.
  g_controller_settings.rotary_letters[0] = 'A';
  g_controller_settings.rotary_letters[1] = 'C';
  ToolChangeRoute route;
  parse_tool_change_route("Z-XY-AC", &route);
  ASSERT_EQ(route.step_count, 3);
  EXPECT_EQ(route.steps[2][3], 1);
  EXPECT_EQ(route.steps[2][4], 1);
  // An empty text is not an empty route: it gives the default of two steps, Z first and then X
  // with Y.
  parse_tool_change_route("", &route);
  EXPECT_EQ(route.step_count, 2);
  // Any other character ends the text; lower case is another character.
  parse_tool_change_route("XYz-Z", &route);
  EXPECT_EQ(route.step_count, 1);
  EXPECT_EQ(route.steps[0][0], 1);
  EXPECT_EQ(route.steps[0][2], 0);
  // At most five steps.
  parse_tool_change_route("Z-X-Y-A-C-Z", &route);
  EXPECT_EQ(route.step_count, kMaxToolChangeSteps);
  EXPECT_EQ(route.steps[4][4], 1);
  // A blank rotary letter means no such axis: a blank in the text ends it.
  g_controller_settings.rotary_letters[1] = ' ';
  parse_tool_change_route("Z-X Y", &route);
  EXPECT_EQ(route.step_count, 2);
  EXPECT_EQ(route.steps[1][0], 1);
  EXPECT_EQ(route.steps[1][1], 0);
  // The blank in the text must not match the blank letter of the second rotary axis, which would
  // switch on axis 4.
  EXPECT_EQ(route.steps[1][4], 0);
}

TEST_F(MachineDefinitionTest, InclinationByAngleTiltsTowardsZAndOnlyOneAxis) {
  // Both axes ask for an inclination and the first one wins. In the later file the plain C has no
  // angle, so the second axis may be inclined.
  ASSERT_EQ(read_text("ROTARY TYPE=TABLE\nROTARY AXIS1=A\nROTARY AXIS2=C\nAXIS1 ANGLE=30\nAXIS2 ANGLE=45\n"), 1);
  EXPECT_EQ(md().rotary1_angle_inclined, 1);
  EXPECT_EQ(md().rotary2_angle_inclined, 0);
  double t = 30.0 * 3.141592653589793 / 180.0;
  EXPECT_EQ(md().rotary1_tilt_cos, std::cos(t));
  EXPECT_EQ(md().rotary1_tilt_sin, std::sin(t));
  // The angle form has no sideways part, so the azimuth stays at 0 with cosine 1 and sine 0.
  EXPECT_EQ(md().rotary1_azimuth_cos, 1.0);
  EXPECT_EQ(md().rotary1_azimuth_sin, 0.0);
  // The axis about X is tilted towards +Z, as the vector form with azimuth 0.
  EXPECT_EQ(md().rotary1_vector[0], std::cos(t));
  EXPECT_EQ(md().rotary1_vector[1], 0.0);
  EXPECT_EQ(md().rotary1_vector[2], std::sin(t));

  ASSERT_EQ(read_text("ROTARY TYPE=HEAD\nROTARY AXIS1=C\nROTARY AXIS2=B\nAXIS2 ANGLE=45\n"), 1);
  EXPECT_EQ(md().rotary1_angle_inclined, 0);
  EXPECT_EQ(md().rotary2_angle_inclined, 1);
  // B lies along Y; tilted by 45 degrees towards +Z it becomes (0, 0.707, 0.707).
  EXPECT_NEAR(md().rotary2_vector[1], std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(md().rotary2_vector[2], std::sqrt(0.5), 1e-15);
}

TEST_F(MachineDefinitionTest, InclinationByVector) {
  ASSERT_EQ(read_text("ROTARY TYPE=TABLE\nROTARY AXIS1 = A\nAXIS1 VECTOR = 0, 1, 1\n"), 1);
  EXPECT_EQ(md().rotary1_vector_inclined, 1);
  EXPECT_EQ(md().rotary1_angle_inclined, 0);
  EXPECT_EQ(md().rotary1_vector_input[1], 0.5);  // divided by the squared length
  // The axis itself has unit length: (0, 1, 1) over the square root of 2. The stored input above
  // is scaled differently, 1 / 2 = 0.5, so the two must not be exchanged.
  EXPECT_EQ(md().rotary1_vector[0], 0.0);
  EXPECT_NEAR(md().rotary1_vector[1], std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(md().rotary1_vector[2], std::sqrt(0.5), 1e-15);
  // The tilt is measured from the XY plane: its cosine is the part of the unit axis in that plane
  // and its sine is the Z part. The azimuth is the direction of the in-plane part, here along Y.
  EXPECT_NEAR(md().rotary1_tilt_cos, std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(md().rotary1_tilt_sin, std::sqrt(0.5), 1e-15);
  EXPECT_EQ(md().rotary1_azimuth_cos, 0.0);  // azimuth +90 degrees
  EXPECT_EQ(md().rotary1_azimuth_sin, 1.0);

  // Vectors that incline nothing: along Z for an axis about X, any vector for
  // an axis about Z, a zero vector. The axis stays plain.
  const char* plain_files[] = {
      "ROTARY AXIS1 = A\nAXIS1 VECTOR = 0, 0, 1\n",
      "ROTARY AXIS1 = C\nAXIS1 VECTOR = 1, 0, 1\n",
      "ROTARY AXIS1 = A\nAXIS1 VECTOR = 0, 0, 0\n",
  };
  for (const char* file : plain_files) {
    ASSERT_EQ(read_text(file), 1) << file;
    EXPECT_EQ(md().rotary1_vector_inclined, 0) << file;
    // Cosine 1 and sine 0 are the neutral values, so calculations using them leave the axis
    // unturned.
    EXPECT_EQ(md().rotary1_tilt_cos, 1.0) << file;
    EXPECT_EQ(md().rotary1_tilt_sin, 0.0) << file;
  }

  // AXIS1 VECTOR beats AXIS2 VECTOR; the second flag does not stay set with
  // values that were never derived.
  ASSERT_EQ(read_text("ROTARY AXIS1=A\nROTARY AXIS2=B\nAXIS1 VECTOR=1,0,1\nAXIS2 VECTOR=0,1,1\n"), 1);
  EXPECT_EQ(md().rotary1_vector_inclined, 1);
  EXPECT_EQ(md().rotary2_vector_inclined, 0);
}

TEST_F(MachineDefinitionTest, SpindleDirectionOfAnAngleHead) {
  struct Case {
    const char* file;
    int32_t angle_head;
    // The angles stored after the read. A spindle tilted by B still has a = 0 and shows up in the
    // direction alone.
    double a, c;
    double direction[3];
  };
  // The A turn comes first and the C turn second. A 90 carries the upright spindle to -Y, and C 90
  // then carries it to +X, which is why direction (1, 0, 0) is stored as A 90 with C 90; +Y needs
  // C 180 and -X needs C -90.
  const Case cases[] = {
      {"ANGLE HEAD(A)=90\n", 1, 90, 0, {0, -1, 0}},
      {"ANGLE HEAD(B)=-90\n", 1, 0, 0, {-1, 0, 0}},
      {"TOOL DIRECTION = 1, 0, 0\n", 1, 90, 90, {1, 0, 0}},
      {"TOOL DIRECTION = 0, 1, 0\n", 1, 90, 180, {0, 1, 0}},
      {"TOOL DIRECTION = -1, 0, 0\n", 1, 90, -90, {-1, 0, 0}},
      // Only C given: no angle head.
      {"ANGLE HEAD(C)=30\n", 0, 0, 30, {0, 0, 1}},
      // A then B: B wins and A becomes 0.
      {"ANGLE HEAD(A)=30\nANGLE HEAD(B)=90\n", 1, 0, 0, {1, 0, 0}},
      // A downward spindle: the half turn reproduces it.
      {"TOOL DIRECTION = 0, 0, -1\n", 1, 180, 0, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(read_text(c.file), 1) << c.file;
    EXPECT_EQ(md().angle_head, c.angle_head) << c.file;
    EXPECT_EQ(md().angle_head_a, c.a) << c.file;
    EXPECT_EQ(md().angle_head_c, c.c) << c.file;
    // Quarter and half turns must give exact zeros and ones, so the comparison has no tolerance.
    for (int i = 0; i < 3; i++) EXPECT_EQ(md().tool_direction[i], c.direction[i]) << c.file << " " << i;
  }
}

TEST_F(MachineDefinitionTest, DirectionAnglesReproduceTheDirection) {
  // Unit vectors, since angles cannot carry a length. They cover an upward, a downward and a level
  // spindle, with and without a sideways part.
  const double directions[][3] = {{0.6, 0.0, 0.8}, {0.0, -0.6, 0.8}, {0.36, 0.48, 0.8}, {-0.48, 0.36, -0.8},
                                  {0.6, -0.8, 0.0}};
  for (const auto& d : directions) {
    double a, c, back[3];
    direction_to_angles(d, &a, &c);
    // B is passed as 0 because A and C alone can reach any direction.
    angles_to_direction(a, 0.0, c, back);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(back[i], d[i], 1e-15) << d[0] << " " << d[1] << " " << d[2];
  }
}

TEST_F(MachineDefinitionTest, ARereadStartsEveryValueFromItsDefault) {
  ASSERT_EQ(read_text("NAME=First\nROTARY TYPE=TABLE\nROTARY AXIS1=B\nAXIS1 ANGLE=20\nRAPID(X)=9000\n"
                      "TABLE POSITION=1,2,3\nTABLE OFFSET=4,5,6\nSTROKE RANGE(X)=-1,1\nTOOL CHANGE TIME=3\n"
                      "HEAD MODEL=fixtures/models/head1.stl\nHEAD MODEL OFFSET=7,8,9\nVIEW CENTER=1,1,1\n"
                      "TOOL HOLDER OFFSET=50\nANGLE HEAD(A)=45\n"),
            1);
  // These checks make sure that the first file really changed the values; otherwise the defaults
  // found later would prove nothing.
  ASSERT_EQ(md().rotary1_angle_inclined, 1);
  ASSERT_EQ(g_define_settings.tool_base_point, kToolBasePointBottom);
  // The head machine in between moves the base point to the arbor top, so that the third file,
  // which names no rotary type, has something to set back to the bottom.
  ASSERT_EQ(read_text("NAME=Second\nROTARY TYPE=HEAD\n"), 1);
  EXPECT_EQ(g_define_settings.tool_base_point, kToolBasePointArborTop);
  ASSERT_EQ(read_text("NAME=Third\n"), 1);
  EXPECT_STREQ(md().machine_name, "Third");
  EXPECT_EQ(md().rotary_type, kRotaryNone);
  EXPECT_EQ(md().rotary1_axis, 0);
  EXPECT_EQ(md().rotary1_angle_inclined, 0);
  // Derived constants need the reset as much as the values read: a leftover cosine of 20 degrees
  // would tilt an axis that is now plain.
  EXPECT_EQ(md().rotary1_tilt_cos, 1.0);
  EXPECT_EQ(md().rotary1_vector[0], 1.0);
  EXPECT_EQ(md().rapid_feed[0], 0.0f);
  EXPECT_EQ(md().table_position[2], 0.0);
  EXPECT_EQ(md().table_offset[0], 0.0);
  EXPECT_EQ(md().rotary2_table_centre[0], 0.0);
  EXPECT_EQ(md().stroke_range[0][0], 0.0);
  EXPECT_EQ(md().stroke_on[0], 0);
  EXPECT_EQ(md().tool_change_time, 0.0f);
  EXPECT_EQ(md().tool_holder_offset, 0.0);
  EXPECT_EQ(md().angle_head, 0);
  EXPECT_EQ(md().tool_direction[2], 1.0);
  EXPECT_EQ(md().view_center[0], 0.0);
  EXPECT_EQ(parts().head_model_file, "");
  EXPECT_EQ(parts().head_model_offset[0], 0.0);
  EXPECT_EQ(g_define_settings.tool_base_point, kToolBasePointBottom);

  // TOOL BASE POINT given by the settings file is never changed.
  g_define_settings.tool_base_point = kToolBasePointBallCenter;
  // This flag, and not the value, protects the setting: a head machine would otherwise select the
  // arbor top.
  g_define_settings.tool_base_point_given = 1;
  ASSERT_EQ(read_text("ROTARY TYPE=HEAD\n"), 1);
  EXPECT_EQ(g_define_settings.tool_base_point, kToolBasePointBallCenter);
}

TEST_F(MachineDefinitionTest, AMissingFileKeepsTheMachineButResetsTheToolChange) {
  ASSERT_EQ(read_text("NAME=Kept\nATC TYPE=WAIT\nTOOL CHANGE POSITION=1,2,3,4,5\nVIEW CENTER=1,2,3\n"
                      "RAPID(X)=100\n"),
            1);
  // Drops the calls of the successful read, so that the list below holds those of the failed one
  // alone.
  service_calls().clear();
  EXPECT_EQ(read_path(folder_ / "absent.mtl"), kMachineReadNotOpened);
  EXPECT_EQ(g_machine_file_state.file_state, kMachineFileMissing);
  EXPECT_STREQ(md().machine_name, "Kept");
  EXPECT_EQ(md().rapid_feed[0], 100.0f);
  EXPECT_EQ(md().atc_type, kAtcDirect);
  EXPECT_EQ(md().tool_change_position_given, 0);
  // The linear part of the position survives but the two rotary values are zeroed. The cleared
  // flag marks the position as not given, so the coordinates left over do not count as one.
  EXPECT_EQ(md().tool_change_position[2], 3.0);
  EXPECT_EQ(md().tool_change_position[3], 0.0);
  EXPECT_EQ(md().tool_change_position[4], 0.0);
  // As with the tool change position, the flag is cleared while the coordinates stay.
  EXPECT_EQ(md().view_center_given, 0);
  EXPECT_EQ(md().view_center[0], 1.0);
  // The failed read stops before part models are freed or display lists are refreshed, in keeping
  // with the machine that stays loaded.
  const std::vector<std::string> expected = {"reset tool change sequence"};
  EXPECT_EQ(service_calls(), expected);

  // A drive letter is named in a message.
  service_calls().clear();
  EXPECT_EQ(read_path("C:\\machines\\a.mtl"), kMachineReadNotOpened);
  EXPECT_EQ(recorded_messages(), std::vector<std::string>{std::string("message ") + kDriveLetterCaption +
                                                           " | C:\\machines\\a.mtl"});
}

TEST_F(MachineDefinitionTest, NameTextsKeepTheirLastCharacterAndAreCut) {
  std::string model = TempFolder::read("fixtures/models/head1.stl");
  std::string named = folder_.write("parts/model.stl", model);
  // One text covers both line ends: the carriage return must not become part of the name, and the
  // last line, which has no line end, must not lose its final character.
  ASSERT_EQ(read_text("NAME = Last line\r\nHEAD MODEL = " + named), 1);
  EXPECT_STREQ(md().machine_name, "Last line");
  EXPECT_EQ(parts().head_model_file, named);
  // Of 300 characters the first 255 are kept; a longer name is cut and does not make the read
  // fail.
  ASSERT_EQ(read_text("NAME=" + std::string(300, 'n') + "\n"), 1);
  EXPECT_EQ(std::string(md().machine_name), std::string(255, 'n'));
  ASSERT_EQ(read_text("NAME=No line end"), 1);
  EXPECT_STREQ(md().machine_name, "No line end");
  // An empty model name is no model and no message.
  ASSERT_EQ(read_text("TABLE MODEL =\n"), 1);
  EXPECT_EQ(parts().table_model_file, "");
  EXPECT_TRUE(recorded_messages().empty());
}

TEST_F(MachineDefinitionTest, StrokeLettersAndLimits) {
  // The B range comes before the line that makes B the second rotary axis, so letters can be
  // resolved only after the whole file has been read.
  ASSERT_EQ(read_text("STROKE RANGE(B)=-120,30\nSTROKE RANGE(W)=1,2\nROTARY AXIS2 = B\nSTROKE RANGE(Y)=-5,5\n"), 1);
  EXPECT_EQ(md().stroke_on[kRotary2Index], 1);
  EXPECT_EQ(md().stroke_range[kRotary2Index][0], -120.0);
  EXPECT_EQ(md().stroke_range[kRotary2Index][1], 30.0);
  EXPECT_EQ(md().stroke_on[1], 1);
  EXPECT_EQ(md().stroke_on[kRotary1Index], 0);  // W names no axis
  EXPECT_EQ(md().stroke_on[0], 0);
  // The X, Y, Z letters are the controller's.
  g_controller_settings.char_letters[0] = 'U';
  ASSERT_EQ(read_text("STROKE RANGE(U)=-7,7\nSTROKE RANGE(X)=-9,9\n"), 1);
  // With U as the first axis letter, the later X line no longer names an axis; had it been
  // applied, the limit would be 9.
  EXPECT_EQ(md().stroke_range[0][1], 7.0);
}

TEST_F(MachineDefinitionTest, RotaryCodeSignsFollowTheLetters) {
  // This array is indexed by letter, A to C, while rotary_reversed below is indexed by rotary
  // axis. Naming B as the first axis therefore copies entry 1 here to entry 0 there.
  g_controller_settings.rotary_letter_reversed[1] = 1;  // B-CODE with a minus
  g_controller_settings.rotary_reversed[1] = 1;         // kept for a letter that is not A to C
  g_controller_settings.rotary_letters[1] = 'W';
  ASSERT_EQ(read_text("ROTARY AXIS1 = B\nROTARY AXIS2 = C\n"), 1);
  EXPECT_EQ(g_controller_settings.rotary_letters[0], 'B');
  EXPECT_EQ(g_controller_settings.rotary_reversed[0], 1);
  // The controller already has W for this axis, so the C of the file does not replace it and its
  // sign stays too.
  EXPECT_EQ(g_controller_settings.rotary_letters[1], 'W');
  EXPECT_EQ(g_controller_settings.rotary_reversed[1], 1);
}

TEST_F(MachineDefinitionTest, ModelListsAndTheirLimits) {
  std::string file;
  // More lines than there are places: the surplus is ignored without failing the read, and
  // repeated names count separately.
  for (int i = 0; i < 7; i++) file += "BASIC MODEL = fixtures/models/basic1.stl\n";
  for (int i = 0; i < 7; i++) file += "VICE MODEL OFFSET = " + std::to_string(i) + ",0,0\n";
  file += "VICE MODEL = fixtures/models/vice.stl\nVICE MODEL = fixtures/models/none.stl\n";
  file += "HEAD(YX) MODEL = fixtures/models/head1.stl\nHEAD(ZX) MODEL OFFSET = 1,2,3\n";
  file += "HEAD(XYZ) MODEL = fixtures/models/head2.stl\nTABLE(Z) MODEL = fixtures/models/table.stl\n";
  ASSERT_EQ(read_text(file), 1);
  EXPECT_EQ(parts().basic_model_count, kMaxBasicModels);
  EXPECT_EQ(parts().vice_offset_count, kMaxVices);
  // Offsets are stored in file order, so the fifth line, with i = 4, is the fifth entry.
  EXPECT_EQ(parts().vice_model_offsets[4][0], 4.0);
  EXPECT_EQ(parts().vice_model_count, 1);  // the unreadable vice is not counted
  // The order of the letters in the brackets does not matter: YX fills the XY slide.
  EXPECT_EQ(parts().slide_model_files[kSlideHeadXY], "fixtures/models/head1.stl");
  // An offset is stored even if its slide has no model.
  EXPECT_EQ(parts().slide_model_offsets[kSlideHeadZX][2], 3.0);
  // With all three letters the line names the head itself, not a slide.
  EXPECT_EQ(parts().head_model_file, "fixtures/models/head2.stl");
  EXPECT_EQ(parts().slide_model_files[kSlideTableZ], "fixtures/models/table.stl");
}

TEST_F(MachineDefinitionTest, AChosenViceSurvivesARereadThatKeepsVices) {
  ASSERT_EQ(read_text("VICE MODEL = fixtures/models/vice.stl\nVICE MODEL OFFSET = 5,5,5\n"
                      "VICE MODEL OFFSET = 6,6,6\n"),
            1);
  // The vice command makes a chosen file the only vice.
  g_machine_part_models.vice_model_files[0] = "chosen.stl";
  g_machine_part_models.vice_model_count = 1;
  g_machine_part_models.vices_chosen = 1;

  const std::string file =
      "VICE MODEL = fixtures/models/vice.stl\nVICE MODEL = fixtures/models/vice.stl\n"
      "VICE MODEL OFFSET = 1,0,0\nVICE MODEL OFFSET = 2,0,0\n";
  // The 0 asks the read to keep a chosen vice. It stays first and the two from the file are added
  // behind it, 1 + 2 = 3.
  ASSERT_EQ(read_text(file, 0), 1);
  ASSERT_EQ(parts().vice_model_count, 3);
  EXPECT_EQ(parts().vice_model_files[0], "chosen.stl");
  EXPECT_EQ(parts().vice_model_files[2], "fixtures/models/vice.stl");
  // The file's offsets go to the file's vices, after the chosen one.
  EXPECT_EQ(parts().vice_model_offsets[0][0], 0.0);
  EXPECT_EQ(parts().vice_model_offsets[1][0], 1.0);
  EXPECT_EQ(parts().vice_model_offsets[2][0], 2.0);
  EXPECT_EQ(parts().vices_chosen, 1);

  // With 1 the choice is dropped as well, so the file's vices and their offsets start at entry 0
  // again.
  ASSERT_EQ(read_text(file, 1), 1);
  EXPECT_EQ(parts().vices_chosen, 0);
  EXPECT_EQ(parts().vice_model_count, 2);
  EXPECT_EQ(parts().vice_model_files[0], "fixtures/models/vice.stl");
  EXPECT_EQ(parts().vice_model_offsets[0][0], 1.0);
}

TEST_F(MachineDefinitionTest, ClearModelNamesKeepsOnlyAChosenVice) {
  // Fills the state by hand, so the function is tested without a machine file. vices_chosen is
  // left alone here.
  MachinePartModels& p = g_machine_part_models;
  p.basic_model_files[0] = "b.stl";
  p.basic_model_count = 1;
  p.vice_model_files[0] = "v.stl";
  p.vice_model_count = 1;
  p.vice_offset_count = 3;
  p.vice_model_offsets[0][0] = 4.0;
  p.table_model_file = "t.stl";
  p.slide_model_offsets[kSlideTableX][0] = 1.0;
  // The argument 0 would spare a chosen vice; as there is none, names, counts and offsets are all
  // cleared.
  clear_machine_model_names(0);  // no vice chosen: everything goes
  EXPECT_EQ(p.vice_model_count, 0);
  EXPECT_EQ(p.vice_model_files[0], "");
  EXPECT_EQ(p.vice_offset_count, 0);
  EXPECT_EQ(p.table_model_file, "");
  EXPECT_EQ(p.slide_model_offsets[kSlideTableX][0], 0.0);
  EXPECT_EQ(p.basic_model_count, 0);
}

}  // namespace
