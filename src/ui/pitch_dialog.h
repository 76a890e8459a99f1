// The pitch dialog (template 139): the work pitch of the next work, the move
// pitch, their automatic modes, the automatic pitch's budget and minimum and
// the move pitch ratio, all of g_pitch_settings. The two automatic check
// boxes change the settings at once; the numbers are stored on OK.
#pragma once

#include <cstdint>

#include "ui/dialog_logic.h"

inline constexpr int32_t kPitchDialogTemplate = 139;

class PitchDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override;
  std::vector<ControlText> english_texts() const override;
  bool top_most() const override { return true; }
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;
  bool acts_at_once(int32_t id) const override;

  // With the automatic move pitch on, a change of the work pitch or the
  // ratio recomputes the move pitch shown.
  void edited(DialogModel* model, int32_t id) override;
};

// What the work definition dialogs' "Detail" button does after the pitch
// dialog returned `result`: on 1 without a work the chosen pitch becomes the
// current one (cell area its square, the current tool's geometry at that
// pitch); in any case the panel's pitch cell is redrawn. Never fails.
void apply_detail_pitch_result(int32_t result);

// Shows "The pitch is 0.0 or less." as a warning, in the interface's
// language: what OK of the pitch and work definition dialogs shows when
// refusing a pitch.
void show_pitch_refused_message();
