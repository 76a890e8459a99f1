// The control point dialog (template 155): moves the tool to five typed
// axes, in program or machine coordinates, and cuts and checks the work
// there as if the tool had jumped there at once. Writes the program and
// machine positions, the work and the alarm flags on OK; owns nothing
// beyond its working copies.
#pragma once

#include <cstdint>

#include "ui/dialog_logic.h"

inline constexpr int32_t kControlPointDialogTemplate = 155;

class ControlPointDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Control Point"; }
  std::vector<ControlText> english_texts() const override;
  bool top_most() const override { return true; }
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  // Moves the tool to the typed position and cuts there. Over a stroke it
  // shows alarm 91 and returns 0 (the dialog stays open, the tool left at
  // the new position); after a cut into the material or a structure hit it
  // shows the first alarm and returns 1.
  int32_t accept(DialogModel* model) override;

 private:
  void show_position(DialogModel* model);

  int32_t in_machine_ = 0;  // working frame: 1 machine coordinates, 0 program coordinates
  double position_[5] = {0, 0, 0, 0, 0};
};
