// The version and environment dialog.
#include "ui/version_info_dialog.h"

#include <cstdio>
#include <string>

#include "app/environment_queries.h"
#include "ui/digit_grouping.h"
#include "work_model/work_model.h"

namespace {

void write_kb(DialogModel* model, int32_t id, double kb) {
  char text[32];
  // The cast drops any fraction of a KB; 32 characters hold every 64-bit value with its sign.
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(kb));
  set_control_text(model, id, group_digits_with_commas(text));
}

}  // namespace

void VersionInfoDialogLogic::build_template(DialogModel* model) {
  model->template_id = kVersionInfoTemplate;
  model->caption = "バージョン/環境情報";
  add_dialog_control(model, 1088, kControlStatic, kProgramName);
  add_dialog_control(model, 1177, kControlStatic, kProgramVersion);
  add_dialog_control(model, kOsLabel, kControlStatic, "OS: ");
  const char* fixed[] = {"Memory", "Physical", "Virtual", "Total(KB)", "Free(KB)", "Top Level Windows",
                         "Work Size", "(KB)"};
  // The fixed captions get ids counting down from -1, apart from the positive ids that load and
  // tick write to.
  int32_t id = -1;
  for (const char* text : fixed) add_dialog_control(model, id--, kControlStatic, text);
  // Relies on the figure ids being consecutive, 1274 to 1279; a figure outside that range would
  // get no control.
  for (int32_t figure = kTotalPhysicalLabel; figure <= kWorkSizeLabel; figure++)
    add_dialog_control(model, figure, kControlStatic, "");
  add_dialog_control(model, kDialogOk, kControlButton, "OK");
}

void VersionInfoDialogLogic::load(DialogModel* model) {
  // The name is kept in g_environment, so detection is skipped once it is filled.
  if (g_environment.os_name.empty()) detect_system_version();
  set_control_text(model, kOsLabel, "OS: " + g_environment.os_name);
  const uint64_t bytes = measure_work_model_memory(g_work_models[0]);
  if (bytes == 0) {
    set_control_text(model, kWorkSizeLabel, "undefined ");
  } else {
    // Whole KB by integer division: 2047 bytes show as 1.
    write_kb(model, kWorkSizeLabel, static_cast<double>(bytes / 1024));
  }
  double kb[6];
  read_memory_status_kb(kb);
  write_kb(model, kTotalPhysicalLabel, kb[0]);
  write_kb(model, kTotalSwapLabel, kb[2]);
  // Fills the free figures and the window count at once instead of leaving them blank until the
  // first timer tick.
  tick(model);
}

void VersionInfoDialogLogic::tick(DialogModel* model) {
  double kb[6];
  // Entries 1 and 3 are the free amounts; load takes the totals from entries 0 and 2 of the same
  // array.
  read_memory_status_kb(kb);
  write_kb(model, kFreePhysicalLabel, kb[1]);
  write_kb(model, kFreeSwapLabel, kb[3]);
  char text[16];
  std::snprintf(text, sizeof text, "%d", count_windows_ != nullptr ? count_windows_() : 0);
  set_control_text(model, kWindowCountLabel, text);
}
