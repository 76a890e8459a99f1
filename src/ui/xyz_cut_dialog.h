// The XYZ cut dialog (template 216): the box by which the command cuts the
// work, shown first as the work's extent (widened to three decimals so that
// it encloses the work) in the chosen frame, which faces of the box cut
// into the work, whether the inside or the outside is kept, and "INPUT
// COORDINATE". Writes g_work_edit_settings.cut_request on OK. Without a
// work the box shown is all zeros.
#pragma once

#include <cstdint>

#include "ui/dialog_logic.h"

inline constexpr int32_t kXyzCutTemplate = 216;

class XyzCutDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "XYZ cut"; }
  std::vector<ControlText> english_texts() const override;
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

 private:
  void show_extent(DialogModel* model);
  int32_t coordinate_ = 0;
  int32_t keep_outside_ = 0;
  double extent_min_[3] = {0, 0, 0};  // the work's extent last computed, in the chosen frame
  double extent_max_[3] = {0, 0, 0};
};
