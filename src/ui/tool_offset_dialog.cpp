// The D/H code dialog's logic.
#include "ui/tool_offset_dialog.h"

#include <cstdio>
#include <string>

#include "nc/config/controller_settings.h"
#include "nc/config/offset_memory.h"
#include "nc/config/offset_memory_rewrite.h"
#include "ui/dialog_templates.h"

namespace {

// Edits one offset table through working copies, so the shared offset memory stays as it was until
// accept. load copies the table and its wears and shows page 0, and select_page stores the edits
// of the page being left before it shows the next. accept takes in the last visible page, compares
// the copies with the memory, writes them back and may then have the controller file rewritten.
// The kind given at construction picks D or H throughout.
constexpr int32_t kNumbers = 1000;  // index 0 belongs to no offset number

float* memory_values(int32_t kind) {
  return kind == kToolOffsetKindH ? g_tool_offset_memory.h : g_tool_offset_memory.d;
}

float* memory_wears(int32_t kind) {
  return kind == kToolOffsetKindH ? g_tool_offset_memory.h_wear : g_tool_offset_memory.d_wear;
}

// Pages count from 0 and rows from 1, so page 2 row 1 is number 41. Page 49 row 20 gives 1000, one
// past the last index, so callers compare the result with kNumbers before indexing.
int32_t row_number(int32_t page, int32_t row) { return kToolOffsetRows * page + row; }

}  // namespace

std::string tool_offset_page_label(int32_t page) {
  char text[16];
  std::snprintf(text, sizeof text, page < 5 ? "%02d" : "%d", row_number(page, 1));
  return text;
}

// Columns 0 to 2 hold the left half and 3 to 5 the right half, with row 0 for the headers. Field
// 1102 is r = 11 of the offsets (part 1), which gives row 2 and column 4. An id outside the grid
// returns false and leaves both outputs untouched.
bool ToolOffsetDialogLogic::grid_cell(int32_t id, int32_t* row, int32_t* column) const {
  constexpr int32_t kHeaders[4] = {1194, 1195, 1196, 1197};
  for (int32_t h = 0; h < 4; h++) {
    if (kHeaders[h] != id) continue;
    *row = 0;
    *column = 3 * (h / 2) + 1 + h % 2;
    return true;
  }
  const int32_t firsts[3] = {kFirstToolOffsetLabel, kFirstToolOffsetField, kFirstToolWearField};
  for (int32_t part = 0; part < 3; part++) {
    const int32_t r = id - firsts[part];
    if (r < 0 || r >= kToolOffsetRows) continue;
    *row = 1 + r % (kToolOffsetRows / 2);
    *column = 3 * (r / (kToolOffsetRows / 2)) + part;
    return true;
  }
  return false;
}

void ToolOffsetDialogLogic::build_template(DialogModel* model) {
  const DialogTemplate* t = find_dialog_template(kToolOffsetTemplate);
  model->template_id = kToolOffsetTemplate;
  model->caption = kind_ == kToolOffsetKindH ? kHCodeTableJapaneseCaption : t->japanese_caption;
  add_dialog_control(model, kOffsetTableTabs, kControlStatic, "");
  for (int32_t r = 1; r <= kToolOffsetRows; r++) {
    char label[16];
    // The letter here does not depend on the kind, because show_page, called from load, rewrites
    // each label with D or H and the number on the page.
    std::snprintf(label, sizeof label, "D%02d", r);
    add_dialog_control(model, kFirstToolOffsetLabel + r - 1, kControlStatic, label);
  }
  for (int32_t r = 0; r < kToolOffsetRows; r++) add_dialog_control(model, kFirstToolOffsetField + r, kControlEdit, "");
  for (int32_t r = 0; r < kToolOffsetRows; r++) add_dialog_control(model, kFirstToolWearField + r, kControlEdit, "");
  add_dialog_control(model, 1194, kControlStatic, "補正値");
  add_dialog_control(model, 1195, kControlStatic, "磨耗値");
  add_dialog_control(model, 1196, kControlStatic, "補正値");
  add_dialog_control(model, 1197, kControlStatic, "磨耗値");
  add_dialog_control(model, kModifyControllerFileBox, kControlCheckBox, "コントローラー定義ファイルに反映");
  add_dialog_control(model, kDialogOk, kControlButton, "OK");
  add_dialog_control(model, kDialogCancel, kControlButton, "キャンセル");
}

const char* ToolOffsetDialogLogic::english_caption() const {
  return kind_ == kToolOffsetKindH ? kHCodeTableEnglishCaption
                                   : find_dialog_template(kToolOffsetTemplate)->english_caption;
}

std::vector<ControlText> ToolOffsetDialogLogic::english_texts() const {
  return {{1194, "Offset"}, {1195, "Wear"}, {1196, "Offset"}, {1197, "Wear"},
          {kModifyControllerFileBox, "Modify CTL-File"}};
}

// Offset memory type A has no separate wear. The wear fields are then shown disabled, and reading,
// comparing and copying back all skip them.
int32_t ToolOffsetDialogLogic::has_wear() const {
  return g_controller_settings.offset_memory_type != kOffsetMemoryTypeA ? 1 : 0;
}

void ToolOffsetDialogLogic::load(DialogModel* model) {
  page_ = 0;
  offsets_.assign(memory_values(kind_), memory_values(kind_) + kNumbers);
  wears_.assign(memory_wears(kind_), memory_wears(kind_) + kNumbers);
  set_control_checked(model, kModifyControllerFileBox, g_modify_controller_file);
  show_page(model);
}

void ToolOffsetDialogLogic::show_page(DialogModel* model) {
  const char letter = kind_ == kToolOffsetKindH ? 'H' : 'D';
  for (int32_t r = 1; r <= kToolOffsetRows; r++) {
    const int32_t n = row_number(page_, r);
    const int32_t label = kFirstToolOffsetLabel + r - 1;
    const int32_t offset = kFirstToolOffsetField + r - 1;
    const int32_t wear = kFirstToolWearField + r - 1;
    // Reached just by row 20 of page 49 (number 1000). The row is blanked and disabled, and a
    // later page has to enable it again, which the code below does.
    if (n >= kNumbers) {
      set_control_text(model, label, "");
      written_.clear(model, offset);
      written_.clear(model, wear);
      set_control_enabled(model, label, 0);
      set_control_enabled(model, offset, 0);
      set_control_enabled(model, wear, 0);
      continue;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d", letter, n);
    set_control_text(model, label, text);
    set_control_enabled(model, label, 1);
    set_control_enabled(model, offset, 1);
    // The field shows three decimals while the buffer keeps the full float. Writing through
    // written_ lets read_page leave an unedited field alone, so 1.23456 shown as 1.235 is not
    // rounded by merely viewing the page.
    written_.write(model, offset, "%9.3f", offsets_[n]);
    written_.write(model, wear, "%9.3f", wears_[n]);
    set_control_enabled(model, wear, has_wear());
  }
}

void ToolOffsetDialogLogic::read_page(const DialogModel* model) {
  for (int32_t r = 1; r <= kToolOffsetRows; r++) {
    const int32_t n = row_number(page_, r);
    // Numbers rise with the row, so the first one past the table ends the loop.
    if (n >= kNumbers) break;
    const int32_t offset = kFirstToolOffsetField + r - 1;
    const int32_t wear = kFirstToolWearField + r - 1;
    if (written_.edited(model, offset)) offsets_[n] = static_cast<float>(read_field_number(model, offset));
    if (has_wear() && written_.edited(model, wear)) wears_[n] = static_cast<float>(read_field_number(model, wear));
  }
}

void ToolOffsetDialogLogic::select_page(DialogModel* model, int32_t page) {
  if (page < 0 || page >= kToolOffsetPages) return;
  // Must run before page_ changes, because read_page maps rows to numbers through page_. Otherwise
  // an edit in row 3 of page 0 would land in number 23 instead of 3.
  read_page(model);
  page_ = page;
  show_page(model);
}

void ToolOffsetDialogLogic::clicked(DialogModel* model, int32_t id) {
  if (id == kModifyControllerFileBox) toggle_modify_controller_file(model);
}

int32_t ToolOffsetDialogLogic::accept(DialogModel* model) {
  read_page(model);
  float* values = memory_values(kind_);
  float* wears = memory_wears(kind_);
  int32_t changed = 0;
  // The comparison has to finish before the copy below, which makes both sides equal. Floats are
  // compared exactly, and index 0 is neither compared nor copied.
  for (int32_t n = 1; n < kNumbers; n++) {
    if (values[n] != offsets_[n]) changed = 1;
    if (has_wear() && wears[n] != wears_[n]) changed = 1;
  }
  for (int32_t n = 1; n < kNumbers; n++) {
    values[n] = offsets_[n];
    if (has_wear()) wears[n] = wears_[n];
  }
  // The rewrite is handed the kind and not the buffers, so it comes after the new values are in
  // the memory.
  if (g_modify_controller_file && changed) rewrite_tool_offset_memory(kind_);
  return 1;
}
