// The swing (template 235) and press (159) dialogs of the load-work command,
// shown after a file was chosen while the swing or the press request of the
// file dialog is set. They edit the swing axis, centre and angle and the
// press direction and keep flags of g_work_edit_settings.
#pragma once

#include <cstdint>

#include "ui/dialog_logic.h"

inline constexpr int32_t kSwingDialogTemplate = 235;
inline constexpr int32_t kPressDialogTemplate = 159;

// The swing dialog. For the file kinds 1 and above 5 (the work filter
// chosen in the open dialog) the Z radio is hidden and a Z axis becomes X.
class SwingDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Rotary Method"; }
  std::vector<ControlText> english_texts() const override;
  bool top_most() const override { return true; }
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

 private:
  void show_axis(DialogModel* model);
  int32_t axis_ = 0;
};

// The press dialog. For the file kind 2 the three keep boxes are disabled.
class PressDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Reverse Setting"; }
  std::vector<ControlText> english_texts() const override;
  bool top_most() const override { return true; }
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

 private:
  int32_t direction_ = 1;
  int32_t keep_[3] = {0, 0, 0};
};
