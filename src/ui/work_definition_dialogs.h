// The three work definition dialogs: a box by two corners (template 148), a
// box aligned about the work coordinate origin (286) and a cylinder (278).
// They edit g_initial_work_definition, the chosen work pitch, "NEW CONTROL
// POINT" and "INPUT COORDINATE"; the command that opened them builds the
// work after OK. One logic serves all three, told apart by the template.
#pragma once

#include <cstdint>

#include "ui/control_point_dialog.h"
#include "ui/dialog_logic.h"

inline constexpr int32_t kTwoPointWorkTemplate = 148;
inline constexpr int32_t kCylinderWorkTemplate = 278;
inline constexpr int32_t kOriginWorkTemplate = 286;

class WorkDefinitionDialogLogic : public DialogLogic {
 public:
  // `template_id` is one of the three templates above.
  explicit WorkDefinitionDialogLogic(int32_t template_id) : template_(template_id) {}

  void build_template(DialogModel* model) override;
  const char* english_caption() const override;
  std::vector<ControlText> english_texts() const override;
  bool top_most() const override { return true; }
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;
  bool acts_at_once(int32_t id) const override;

 private:
  void show_choices(DialogModel* model);
  void show_pitch(DialogModel* model);
  void read_numbers(DialogModel* model);

  int32_t template_;
  int32_t coordinate_ = 0;    // working "INPUT COORDINATE"
  int32_t point_choice_ = 0;  // working "NEW CONTROL POINT"
  int32_t sides_[3] = {0, 0, 0};  // working alignment codes (286)
  int32_t axis_ = 0;          // working cylinder axis (278)
};

// Stores the first three axes of the program position as "SPECIFIED POINT"
// and writes it at once to the settings file's "Define" section as
// "(%.3f,%.3f,%.3f)", every other line kept. Returns 1, or -1 when the file
// could not be written (the setting in memory is changed all the same).
int32_t store_specified_point_from_position();
