// The discolouration regions and their dialog.
#include "ui/discolour_regions_dialog.h"

#include "host/measure_display.h"

// Keeps the discolouration regions and runs the dialog that edits them. load copies the on
// switches into on_ and the heights into the edit fields; clicked changes only those working
// copies, and accept writes them back to the global, so leaving without accept changes nothing.
// apply_nesting brings the boxes and fields in line with on_ after load and after box clicks.
DiscolourationRegions g_discolouration_regions;

namespace {
constexpr const char* kZFormat = "%9.3f";
}

void DiscolourRegionsDialogLogic::build_template(DialogModel* model) {
  model->template_id = kDiscolourRegionsTemplate;
  model->caption = "被切削材変色域の指定";
  const char* boxes[3] = {"変色域1を指定する", "変色域2を指定する", "変色域3を指定する"};
  const int32_t labels[3][2] = {{1204, 1205}, {1206, 1207}, {1208, 1209}};
  for (int r = 0; r < 3; r++) {
    add_dialog_control(model, kRegionBoxes[r], kControlCheckBox, boxes[r]);
    add_dialog_control(model, labels[r][0], kControlStatic, "変色範囲の上限Ｚ値");
    add_dialog_control(model, kRegionUpperFields[r], kControlEdit, "");
    add_dialog_control(model, kRegionUpperButtons[r], kControlButton, "← 計測値より設定");
    add_dialog_control(model, labels[r][1], kControlStatic, "変色範囲の下限Ｚ値");
    add_dialog_control(model, kRegionLowerFields[r], kControlEdit, "");
    add_dialog_control(model, kRegionLowerButtons[r], kControlButton, "← 計測値より設定");
  }
  add_dialog_control(model, kDialogOk, kControlButton, "OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "キャンセル");
}

std::vector<ControlText> DiscolourRegionsDialogLogic::english_texts() const {
  return {{kRegionBoxes[0], "Discoloration Mode"}, {1204, "Upper Level"}, {1205, "Lower Level"},
          {kRegionUpperButtons[0], "from Measured Data"}, {kRegionLowerButtons[0], "from Measured Data"}};
}

void DiscolourRegionsDialogLogic::apply_nesting(DialogModel* model) const {
  // A box is enabled only if changing it keeps the regions nested: starting from 1,0,0 the user
  // may clear box 1 or set box 2, but from 1,1,0 box 1 is locked until box 2 is cleared.
  set_control_enabled(model, kRegionBoxes[0], on_[1] == 0);
  set_control_enabled(model, kRegionBoxes[1], on_[0] != 0 && on_[2] == 0);
  set_control_enabled(model, kRegionBoxes[2], on_[1] != 0);
  for (int r = 0; r < 3; r++) {
    set_control_checked(model, kRegionBoxes[r], on_[r]);
    for (int32_t id : {kRegionUpperFields[r], kRegionLowerFields[r], kRegionUpperButtons[r], kRegionLowerButtons[r]})
      set_control_enabled(model, id, on_[r]);
  }
}

void DiscolourRegionsDialogLogic::load(DialogModel* model) {
  const DiscolourationRegions& d = g_discolouration_regions;
  for (int r = 0; r < 3; r++) {
    // Reduced to 0 or 1 because clicked toggles with 1 - on_[r].
    on_[r] = d.on[r] != 0 ? 1 : 0;
    write_field_number(model, kRegionUpperFields[r], kZFormat, d.upper_z[r]);
    write_field_number(model, kRegionLowerFields[r], kZFormat, d.lower_z[r]);
  }
  apply_nesting(model);
}

void DiscolourRegionsDialogLogic::clicked(DialogModel* model, int32_t id) {
  for (int r = 0; r < 3; r++) {
    const int32_t field = id == kRegionUpperButtons[r] ? kRegionUpperFields[r]
                          : id == kRegionLowerButtons[r] ? kRegionLowerFields[r] : 0;
    // A measured-value button fills its one field with the Z of the last point and returns, as no
    // switch has changed.
    if (field != 0) {
      MeasureDisplay measured;
      read_measure_display(&measured);
      write_field_number(model, field, kZFormat, static_cast<float>(measured.last_point[2]));
      return;
    }
    if (id != kRegionBoxes[r]) continue;
    // A box that may not change now stays as it is.
    const int32_t may_change = r == 0 ? on_[1] == 0 : r == 1 ? on_[0] != 0 && on_[2] == 0 : on_[1] != 0;
    if (may_change) on_[r] = 1 - on_[r];
  }
  // Also runs after a refused click, so the check mark is set back to what on_ holds.
  apply_nesting(model);
}

int32_t DiscolourRegionsDialogLogic::accept(DialogModel* model) {
  DiscolourationRegions& d = g_discolouration_regions;
  for (int r = 0; r < 3; r++) {
    d.on[r] = on_[r];
    // Heights are stored for switched-off regions too, so the next load shows them again.
    d.upper_z[r] = static_cast<float>(read_field_number(model, kRegionUpperFields[r]));
    d.lower_z[r] = static_cast<float>(read_field_number(model, kRegionLowerFields[r]));
  }
  // With nested regions the highest one that is on gives the count: 1,1,0 gives 2.
  d.regions_in_use = on_[2] ? 3 : on_[1] ? 2 : on_[0] ? 1 : 0;
  return 1;
}
