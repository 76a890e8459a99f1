// What the two offset table dialogs share: the "Modify CTL-File" switch,
// the rule that refuses them during a run, and the record of the texts a
// dialog wrote into its fields, so that OK and a page change read back only
// the fields the user edited (a shown "%9.3f" text would otherwise round a
// stored value). This file owns `g_modify_controller_file`.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "ui/dialog_model.h"

// The "Modify CTL-File" switch of both dialogs: 1 (the start value) has an
// OK that changed a table rewrite the controller definition's MEMORY lines.
// User-interface thread only.
extern int32_t g_modify_controller_file;

// The check box of the switch in both templates; it toggles the switch at
// once, also when the dialog is then cancelled.
inline constexpr int32_t kModifyControllerFileBox = 1131;

// The tab control of both templates (its pages are chosen through the
// dialogs' select_page).
inline constexpr int32_t kOffsetTableTabs = 1070;

// The click on the switch's check box: toggles the switch and shows it.
void toggle_modify_controller_file(DialogModel* model);

// 1 when the offset dialogs may open (no run is active), else 0.
int32_t offset_dialogs_allowed();

// The texts a dialog wrote into its edit fields.
class WrittenFields {
 public:
  // Writes `value` into field `id` with `format` and remembers the text.
  void write(DialogModel* model, int32_t id, std::string_view format, double value);
  // Empties field `id` and remembers that.
  void clear(DialogModel* model, int32_t id);
  // 1 when field `id` holds another text than the one last written.
  int32_t edited(const DialogModel* model, int32_t id) const;

 private:
  std::map<int32_t, std::string> texts_;
};
