// The discolouration regions of the work: up to three nested Z ranges, each
// switched on only while the one before it is, and the dialog that sets
// them (the "from Measured Data" buttons take the picked point's Z). This
// file owns `g_discolouration_regions`, user-interface thread only; nothing
// else reads it yet.
#pragma once

#include <cstdint>

#include "ui/dialog_logic.h"

struct DiscolourationRegions {
  int32_t on[3] = {};
  float upper_z[3] = {};
  float lower_z[3] = {};
  int32_t regions_in_use = 0;  // 0 to 3
};

extern DiscolourationRegions g_discolouration_regions;

inline constexpr int32_t kDiscolourRegionsTemplate = 217;
inline constexpr int32_t kRegionBoxes[3] = {1017, 1020, 1023};
inline constexpr int32_t kRegionUpperFields[3] = {1018, 1022, 1025};
inline constexpr int32_t kRegionLowerFields[3] = {1019, 1021, 1024};
inline constexpr int32_t kRegionUpperButtons[3] = {1170, 1172, 1174};
inline constexpr int32_t kRegionLowerButtons[3] = {1169, 1171, 1173};

class DiscolourRegionsDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Discoloration Region in Work"; }
  std::vector<ControlText> english_texts() const override;
  bool top_most() const override { return true; }
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

 private:
  void apply_nesting(DialogModel* model) const;
  int32_t on_[3] = {};
};
