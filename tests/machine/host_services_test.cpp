// Tests of the host services that the machine library calls upward: every
// call does nothing until an owner installs its side, then reaches it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/machine_reader_services.h"
#include "host/panel_services.h"
#include "machine_test_support.h"

namespace {

using HostServicesTest = MachineTest;

// The order of these calls fixes the order of the expected list in the test, so a new service
// needs its place in both.
void call_every_service() {
  int window = 0;
  begin_panel_drawing(&window);
  draw_nc_status_cell();
  draw_axis_labels();
  draw_axis_value_cells(1);
  draw_picked_point_cells();
  draw_work_extent_cells();
  build_axis_label_table();
  end_panel_drawing(&window);
  reset_tool_change_sequence();
  clear_over_stroke_axis();
  free_machine_part_models();
  load_machine_models_after_read();
  compute_view_rotation_centre();
  send_machine_name_to_sync_plugin(nullptr);
}

// The entries are matched to the members by position, so end stands second here although it is
// called last of the panel services.
const PanelServices kEveryPanelCall = {
    [](void*) { record_call("begin"); },     [](void*) { record_call("end"); },
    [] { record_call("nc cell"); },          [] { record_call("labels"); },
    [](int32_t force) { record_call("values " + std::to_string(force)); },
    [] { record_call("picked point"); },     [] { record_call("work extent"); },
    [] { record_call("label table"); },
};

TEST_F(HostServicesTest, DefaultsDoNothingAndInstalledServicesAreCalled) {
  // Installing null brings back the defaults, so the test does not depend on services installed
  // earlier. Nothing may be recorded in this round, or the exact comparison after the second round
  // would fail as well.
  install_panel_services(nullptr);
  install_machine_reader_services(nullptr);
  call_every_service();
  EXPECT_TRUE(service_calls().empty());

  install_panel_services(&kEveryPanelCall);
  install_machine_reader_services(&kFakeReaderServices);
  call_every_service();
  // The last entry ends after the space because the null name passed to the sync service adds no
  // text.
  const std::vector<std::string> expected = {
      "begin", "nc cell", "labels", "values 1", "picked point", "work extent", "label table", "end",
      "reset tool change sequence", "clear over-stroke axis", "free part models", "load part models",
      "view centre", "sync name "};
  EXPECT_EQ(service_calls(), expected);
}

}  // namespace
