// The pen peeling dialog (template 219: which of the fifteen pen colours to
// remove, or all) and the difference painting dialog (template 271: how the
// work is painted where it leaves the basic model, g_difference_settings).
#pragma once

#include <cstdint>

#include "ui/dialog_logic.h"

inline constexpr int32_t kPeelPensTemplate = 219;
inline constexpr int32_t kDifferencePaintTemplate = 271;

// Writes g_work_edit_settings' peel flags (pens 1 to 15) and its peel pen
// (16 when all fifteen are chosen, else 0) on OK. Every opening starts with
// nothing chosen.
class PeelPensDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Clear Penki"; }
  std::vector<ControlText> english_texts() const override;
  bool top_most() const override { return true; }
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

 private:
  void show_flags(DialogModel* model);
  int32_t flags_[16] = {};  // pens 1 to 15
  int32_t check_all_ = 0;
};

class DifferencePaintDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Penki of Difference"; }
  std::vector<ControlText> english_texts() const override;
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

 private:
  void show_choices(DialogModel* model);
  int32_t area_ = 1;
  int32_t pen_kind_ = 0;  // 0 paint, 1 pen
  int32_t keep_ = 0;      // 1: keep surfaces already of the target colour
};
