// Two small windows of the 3D view's values: the expand rate dialog (the
// zoom step factor "EXPAND RATE") and the modeless basis point panel, which
// shows where the program origin lies in the machine frame and closes at
// any mouse button or OK or Cancel. One instance per opening.
#pragma once

#include <cstdint>

#include "ui/dialog_logic.h"

inline constexpr int32_t kExpandRateTemplate = 162;
inline constexpr int32_t kExpandRateField = 164;
inline constexpr int32_t kBasisPointTemplate = 225;
inline constexpr int32_t kBasisPointSentence = 1049;
inline constexpr int32_t kBasisPointValues[3] = {1050, 1051, 1052};

class ExpandRateDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Expand Rate"; }
  std::vector<ControlText> english_texts() const override { return {{1198, "Expand Rate :"}}; }
  bool top_most() const override { return true; }
  void load(DialogModel* model) override;
  void clicked(DialogModel*, int32_t) override {}
  int32_t accept(DialogModel* model) override;
};

class BasisPointPanelLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  std::vector<ControlText> english_texts() const override;
  bool top_most() const override { return true; }
  void load(DialogModel* model) override;
  void clicked(DialogModel*, int32_t) override {}
  int32_t accept(DialogModel*) override { return 1; }
};
