// The work coordinate dialog's logic.
#include "ui/work_coordinates_dialog.h"

#include <cstdio>

#include "host/frame_services.h"
#include "host/measure_display.h"
#include "host/scene_dirty_flags.h"
#include "host/shell_status_services.h"
#include "machine/positions.h"
#include "nc/config/controller_settings.h"
#include "nc/config/offset_memory.h"
#include "nc/config/offset_memory_rewrite.h"
#include "nc/nc_interpreter_reset.h"
#include "ui/edit_arithmetic.h"

namespace {

// Edits a private copy of the work offset table, one page of ten systems at a time. load copies
// the table and the index in use into members, clicks and fields change those members, and accept
// copies them back and then moves the program origin and position to match. The row fields are
// reused by every page, so typed text has to reach entries_ before the page changes or OK stores
// the table. Control ids are computed from row and axis, which ties build_template, grid_cell,
// field_target and clicked to the same id constants.
constexpr const char* kFieldFormat = "%10.3f";
constexpr int32_t kAxisHeaders = 1189;  // 1189-1193
// Last field of row 10: 1290 + 5 * 10 - 1 = 1339, just below the first common offset field.
constexpr int32_t kLastRowField = kFirstRowField + kAxisCount * kWorkCoordinateRows - 1;

// Rows count from 1, so entry 0, the common offset, is never produced: page 0 row 1 gives 1 and
// page 19 row 10 gives 200.
int32_t system_of_row(int32_t page, int32_t row) { return kWorkCoordinateRows * page + row; }

}  // namespace

std::string work_system_name(int32_t n) {
  char text[16];
  if (g_controller_settings.product_code != kProductFanucLike)
    std::snprintf(text, sizeof text, "%d", n);
  else if (n <= 6)
    std::snprintf(text, sizeof text, "G5%d", n + 3);
  else
    std::snprintf(text, sizeof text, "P%d", n - 6);
  return text;
}

// Row 0 holds the headers, rows 1 to 10 the systems and row 11 the common offset; column 0 is the
// in-use box, 1 to 5 the axes and 6 the Set button. For an id outside the table it returns false
// and leaves both outputs untouched.
bool WorkCoordinatesDialogLogic::grid_cell(int32_t id, int32_t* row, int32_t* column) const {
  constexpr int32_t kCommonRow = kWorkCoordinateRows + 1;
  if (id >= kAxisHeaders && id < kAxisHeaders + kAxisCount) {
    *row = 0, *column = 1 + id - kAxisHeaders;
    return true;
  }
  if (id >= kFirstInUseBox && id < kFirstInUseBox + kWorkCoordinateRows) {
    *row = 1 + id - kFirstInUseBox, *column = 0;
    return true;
  }
  // Id 1297 is 7 past the first field: row 1 + 7 / 5 = 2, column 1 + 7 % 5 = 3, the third axis of
  // the second row.
  if (id >= kFirstRowField && id < kFirstRowField + kAxisCount * kWorkCoordinateRows) {
    *row = 1 + (id - kFirstRowField) / kAxisCount, *column = 1 + (id - kFirstRowField) % kAxisCount;
    return true;
  }
  if (id >= kFirstSetButton && id < kFirstSetButton + kWorkCoordinateRows) {
    *row = 1 + id - kFirstSetButton, *column = 1 + kAxisCount;
    return true;
  }
  // These ids have a gap (1343, then 1345), so they are searched for instead of computed.
  for (int32_t a = 0; a < kAxisCount; a++) {
    if (kCommonOffsetFields[a] != id) continue;
    *row = kCommonRow, *column = 1 + a;
    return true;
  }
  // The row's label takes the box column, and "(EXOFS)", id -1, takes the column where the other
  // rows have their Set button.
  if (id == 1443 || id == -1) {
    *row = kCommonRow, *column = id == 1443 ? 0 : 1 + kAxisCount;
    return true;
  }
  return false;
}

void WorkCoordinatesDialogLogic::build_template(DialogModel* model) {
  model->template_id = kWorkCoordinatesTemplate;
  model->caption = "ワーク座標系の設定";
  add_dialog_control(model, kOffsetTableTabs, kControlStatic, "");
  // Placeholders: load replaces them with the controller's own axis letters.
  const char* axes[kAxisCount] = {"X", "Y", "Z", "A", "B"};
  for (int32_t a = 0; a < kAxisCount; a++) add_dialog_control(model, kAxisHeaders + a, kControlStatic, axes[a]);
  add_dialog_control(model, 1440, kControlStatic, "ワーク座標値");
  add_dialog_control(model, 1441, kControlStatic, "計測値");
  add_dialog_control(model, 1442, kControlStatic, "現在");
  for (int32_t k = 1; k <= kWorkCoordinateRows; k++) {
    add_dialog_control(model, kFirstInUseBox + k - 1, kControlCheckBox, "");
    for (int32_t a = 0; a < kAxisCount; a++)
      add_dialog_control(model, kFirstRowField + kAxisCount * (k - 1) + a, kControlEdit, "");
    add_dialog_control(model, kFirstSetButton + k - 1, kControlButton, "セット");
  }
  add_dialog_control(model, 1443, kControlStatic, "ワーク原点:");
  add_dialog_control(model, -1, kControlStatic, "(EXOFS)");
  for (int32_t a = 0; a < kAxisCount; a++) add_dialog_control(model, kCommonOffsetFields[a], kControlEdit, "");
  add_dialog_control(model, kModifyControllerFileBox, kControlCheckBox, "コントローラー定義ファイルに反映");
  add_dialog_control(model, kDialogOk, kControlButton, "OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "キャンセル");
}

// Axis headers and in-use boxes are left out because load and show_page write their texts in
// either language.
std::vector<ControlText> WorkCoordinatesDialogLogic::english_texts() const {
  std::vector<ControlText> texts = {{1440, "Workpiece Coordinate"}, {1441, "Stylus"}, {1442, "State"},
                                    {1443, "Workpiece Origin:"}, {kModifyControllerFileBox, "Modify CTL-File"}};
  for (int32_t k = 0; k < kWorkCoordinateRows; k++) texts.push_back({kFirstSetButton + k, "Set"});
  return texts;
}

void WorkCoordinatesDialogLogic::load(DialogModel* model) {
  const ControllerSettings& c = g_controller_settings;
  const char letters[kAxisCount] = {c.axis_letters[0], c.axis_letters[1], c.axis_letters[2], c.rotary_letters[0],
                                    c.rotary_letters[1]};
  for (int32_t a = 0; a < kAxisCount; a++) {
    const char header[3] = {letters[a], ' ', 0};
    set_control_text(model, kAxisHeaders + a, header);
  }
  page_ = 0;
  in_use_ = g_work_offset_table.index_in_use;
  // Flattens the table so that entries_[kAxisCount * n + a] is axis a of system n; the first five
  // values are the common offset. This must come before show_page, which reads the copy.
  entries_.assign(&g_work_offset_table.entries[0][0], &g_work_offset_table.entries[0][0] + kWorkOffsetCount * kAxisCount);
  set_control_checked(model, kModifyControllerFileBox, g_modify_controller_file);
  show_page(model);
}

// When the system in use is on another page, or is 0, no box of this page is checked.
void WorkCoordinatesDialogLogic::show_in_use(DialogModel* model) {
  for (int32_t k = 1; k <= kWorkCoordinateRows; k++)
    set_control_checked(model, kFirstInUseBox + k - 1, system_of_row(page_, k) == in_use_ ? 1 : 0);
}

void WorkCoordinatesDialogLogic::show_page(DialogModel* model) {
  for (int32_t k = 1; k <= kWorkCoordinateRows; k++) {
    const int32_t n = system_of_row(page_, k);
    set_control_text(model, kFirstInUseBox + k - 1, work_system_name(n));
    for (int32_t a = 0; a < kAxisCount; a++)
      written_.write(model, kFirstRowField + kAxisCount * (k - 1) + a, kFieldFormat, entries_[kAxisCount * n + a]);
    set_control_enabled(model, kFirstSetButton + k - 1, 1);
  }
  // The common offset is entry 0 and does not depend on the page, so these fields show the same
  // values on all pages.
  for (int32_t a = 0; a < kAxisCount; a++) written_.write(model, kCommonOffsetFields[a], kFieldFormat, entries_[a]);
  show_in_use(model);
}

// Gives the place in entries_ that a field edits, or nullptr when the id is no offset field. On
// page 2, id 1296 is row 2, axis 1, so system 22 and entries_[111].
double* WorkCoordinatesDialogLogic::field_target(int32_t id) {
  for (int32_t a = 0; a < kAxisCount; a++)
    if (id == kCommonOffsetFields[a]) return &entries_[a];
  if (id < kFirstRowField || id > kLastRowField) return nullptr;
  const int32_t k = (id - kFirstRowField) / kAxisCount + 1;
  const int32_t a = (id - kFirstRowField) % kAxisCount;
  return &entries_[kAxisCount * system_of_row(page_, k) + a];
}

void WorkCoordinatesDialogLogic::field_left(DialogModel* model, int32_t id) {
  double* target = field_target(id);
  // Skipping unedited fields keeps the full precision of the copy: 1.23456 is shown as 1.235 and
  // would otherwise be rounded just by passing through.
  if (target == nullptr || !written_.edited(model, id)) return;
  parse_edit_arithmetic(control_text(model, id), target);
  // Shows what the buffer now holds, so field and copy agree after the arithmetic.
  written_.write(model, id, kFieldFormat, *target);
}

void WorkCoordinatesDialogLogic::evaluate_fields(DialogModel* model) {
  for (int32_t a = 0; a < kAxisCount; a++) field_left(model, kCommonOffsetFields[a]);
  for (int32_t id = kFirstRowField; id <= kLastRowField; id++) field_left(model, id);
}

void WorkCoordinatesDialogLogic::select_page(DialogModel* model, int32_t page) {
  if (page < 0 || page >= kWorkCoordinatePages) return;
  // Must run while page_ still names the old page, because field_target maps ids through page_;
  // afterwards the typed text would land in the new page's systems.
  evaluate_fields(model);
  page_ = page;
  show_page(model);
}

void WorkCoordinatesDialogLogic::clicked(DialogModel* model, int32_t id) {
  if (id == kModifyControllerFileBox) {
    toggle_modify_controller_file(model);
    return;
  }
  if (id >= kFirstInUseBox && id < kFirstInUseBox + kWorkCoordinateRows) {
    const int32_t n = system_of_row(page_, id - kFirstInUseBox + 1);
    // Clicking the system already in use clears the choice to 0, except for the FANUC-like
    // product, where one system stays chosen.
    if (n != in_use_)
      in_use_ = n;
    else if (g_controller_settings.product_code != kProductFanucLike)
      in_use_ = 0;
    // Redraws all ten boxes, so the previous one is unchecked and a click that changed nothing
    // gets its check mark back.
    show_in_use(model);
    return;
  }
  if (id < kFirstSetButton || id >= kFirstSetButton + kWorkCoordinateRows) return;
  MeasureDisplay measured;
  read_measure_display(&measured);
  if (measured.point_count < 1) return;
  const int32_t first = kFirstRowField + kAxisCount * (id - kFirstSetButton);
  const char letters[3] = {'X', 'Y', 'Z'};
  // The first held key in the order X, Y, Z limits the copy to that axis. With none held all three
  // are filled; the two rotary fields are never touched.
  for (int32_t a = 0; a < 3; a++) {
    if (held_key_ != nullptr && held_key_(letters[a])) {
      write_field_number(model, first + a, kFieldFormat, measured.last_point[a]);
      return;
    }
  }
  // Written past written_, so the text counts as edited and evaluate_fields later carries it into
  // entries_.
  for (int32_t a = 0; a < 3; a++) write_field_number(model, first + a, kFieldFormat, measured.last_point[a]);
}

int32_t WorkCoordinatesDialogLogic::accept(DialogModel* model) {
  // The field being edited when OK comes by Enter has not been left: its
  // arithmetic is evaluated as well.
  evaluate_fields(model);
  WorkOffsetTable& table = g_work_offset_table;
  double* stored = &table.entries[0][0];
  int32_t changed = 0;
  for (int32_t i = 0; i < kWorkOffsetCount * kAxisCount; i++) {
    // Compared before the copy overwrites the stored value; changed decides below whether the
    // controller file is rewritten.
    if (stored[i] != entries_[i]) changed = 1;
    stored[i] = entries_[i];
  }
  mark_scene_display_list(kFramesDisplayList);
  if (in_use_ != table.index_in_use) {
    table.index_in_use = in_use_;
    update_status_bar();
    double old_origin[kAxisCount];
    // Saved before the next loop overwrites the origin, since the position is shifted by the
    // difference.
    for (int32_t a = 0; a < kAxisCount; a++) old_origin[a] = g_program_origin.axes[a];
    for (int32_t a = 0; a < kAxisCount; a++)
      g_program_origin.axes[a] = table.entries[0][a] + (in_use_ > 0 ? table.entries[in_use_][a] : 0.0);
    // Keeps position plus origin constant, so the machine point stays put: position 20 with the
    // origin going from 100 to 150 becomes 20 + 100 - 150 = -30, and both sums are 120.
    for (int32_t a = 0; a < kAxisCount; a++)
      g_program_position.axes[a].store(g_program_position.axes[a].load() + old_origin[a] - g_program_origin.axes[a]);
  }
  update_work_offset_frame();
  reset_interpreter_state();
  // Changing just the system in use does not rewrite the file.
  if (g_modify_controller_file && changed) rewrite_work_offset_memory();
  return 1;
}
