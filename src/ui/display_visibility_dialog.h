// The visibility dialog: work, basic shape, tool and machine each on, off
// or semi-transparent, with a transparency level 0 to 10 on a scroll bar
// (the alpha times 10, rounded). OK applies the groups that changed and
// marks their display lists for rebuild. One instance per opening.
#pragma once

#include <cstdint>

#include "ui/dialog_logic.h"

inline constexpr int32_t kDisplayVisibilityTemplate = 279;
inline constexpr int32_t kVisibilityGroupCount = 4;  // work, basic shape, tool, machine

// The scroll bars of the four groups.
inline constexpr int32_t kVisibilityBars[kVisibilityGroupCount] = {1395, 1406, 1399, 1401};
// Radios of the groups: on, off, semi-transparent.
inline constexpr int32_t kVisibilityRadios[kVisibilityGroupCount][3] = {
    {1390, 1393, 1394}, {1403, 1404, 1405}, {1391, 1396, 1398}, {1392, 1397, 1400}};

// The level shown for `alpha`: round(alpha x 10), 0 to 10.
int32_t alpha_level(float alpha);

class DisplayVisibilityDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Display ON/OFF/Semitransparent"; }
  std::vector<ControlText> english_texts() const override;
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

  // A scroll message of bar `bar`: steps and pages move the level by 1
  // within 0 to 10, the thumb's end takes `position`; other codes leave it.
  void scroll(DialogModel* model, int32_t bar, int32_t code, int32_t position) override;
  // The four level bars, 0 to 10.
  bool scroll_bar_range(int32_t id, int32_t* minimum, int32_t* maximum) const override;
  int32_t level(int32_t group) const { return levels_[group]; }

 private:
  void show(DialogModel* model) const;
  int32_t modes_[kVisibilityGroupCount] = {};
  int32_t levels_[kVisibilityGroupCount] = {};
};
