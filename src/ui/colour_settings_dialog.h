// The colour settings dialog: one button and swatch per colour table entry,
// each opening the colour chooser on the entry's working colour, and the
// tool-top colour mode; the rows of parts the machine cannot have are
// removed or greyed. Works on the working colour set; OK applies it. This
// file owns `g_custom_colours`, the chooser's 16 custom colours, kept for
// the life of the program (all 0 at start); user-interface thread only.
#pragma once

#include <cstdint>

#include "host/display_settings.h"
#include "ui/dialog_logic.h"

inline constexpr int32_t kColourSettingsTemplate = 218;
inline constexpr int32_t kToolTopPenColourBox = 1413;
inline constexpr int32_t kCustomColourCount = 16;

extern uint32_t g_custom_colours[kCustomColourCount];

// One row: its button, its swatch and the entry it sets.
struct ColourRow {
  int32_t button;
  int32_t swatch;
  const char* japanese;
  const char* english;
  int32_t entry;
};
extern const ColourRow kColourRows[kColourEntryCount];

// Asks the user for a colour, starting at `initial` (0x00BBGGRR). Returns 1
// with *chosen set when the user confirms, 0 when the chooser is cancelled.
using ColourChooser = int32_t (*)(uint32_t initial, uint32_t* chosen);

class ColourSettingsDialogLogic : public DialogLogic {
 public:
  // `choose` is the colour chooser (nullptr: a click changes nothing).
  explicit ColourSettingsDialogLogic(ColourChooser choose = nullptr) : choose_(choose) {}

  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Setting of Color"; }
  std::vector<ControlText> english_texts() const override;
  bool top_most() const override { return true; }
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

  // The swatch text of an entry's working colour: "#RRGGBB".
  static std::string swatch_text(uint32_t colour);

 private:
  void show_mode(DialogModel* model) const;
  ColourChooser choose_;
  int32_t tool_top_mode_ = 1;
};
