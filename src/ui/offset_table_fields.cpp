// The "Modify CTL-File" switch, the run rule and the written field texts of
// the offset table dialogs.
#include "ui/offset_table_fields.h"

#include "host/simulation_run_state.h"

// Holds the table-rewrite switch, the idle check that gates the dialogs, and a per-field memory of
// written texts against which edited compares.
int32_t g_modify_controller_file = 1;

int32_t offset_dialogs_allowed() {
  return g_simulation_run_state.run_mode.load() == kRunModeIdle ? 1 : 0;
}

void toggle_modify_controller_file(DialogModel* model) {
  g_modify_controller_file = 1 - g_modify_controller_file;
  set_control_checked(model, kModifyControllerFileBox, g_modify_controller_file);
}

void WrittenFields::write(DialogModel* model, int32_t id, std::string_view format, double value) {
  write_field_number(model, id, format, value);
  // Read back from the control, so edited compares like with like.
  texts_[id] = control_text(model, id);
}

void WrittenFields::clear(DialogModel* model, int32_t id) {
  set_control_text(model, id, "");
  texts_[id] = "";
}

int32_t WrittenFields::edited(const DialogModel* model, int32_t id) const {
  auto found = texts_.find(id);
  // A field never written or cleared through this object counts as edited.
  if (found == texts_.end()) return 1;
  return control_text(model, id) != found->second ? 1 : 0;
}
