// The dialogs of the work operations: move (template 224), rotate (280),
// offset (201) and the work state (281: delete, ignore, available). Each
// stores its values in g_work_edit_settings or the settings it names on OK;
// the command that opened it then changes the work.
#pragma once

#include <cstdint>

#include "ui/dialog_logic.h"

inline constexpr int32_t kMoveWorkTemplate = 224;
inline constexpr int32_t kRotateWorkTemplate = 280;
inline constexpr int32_t kOffsetWorkTemplate = 201;
inline constexpr int32_t kWorkEnableTemplate = 281;

// The move amounts and "INPUT COORDINATE" (the pair greyed unless the work
// offset frame in use is rotated).
class MoveWorkDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Move"; }
  std::vector<ControlText> english_texts() const override;
  bool top_most() const override { return true; }
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

 private:
  int32_t coordinate_ = 0;
};

// The rotation axis, the angle (kept at single precision) and "ROTATION
// COORDINATE".
class RotateWorkDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Rotary Method"; }
  std::vector<ControlText> english_texts() const override;
  bool top_most() const override { return true; }
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

 private:
  void show_choices(DialogModel* model);
  int32_t axis_ = 0;
  int32_t coordinate_ = 0;
};

// "OFFSET VALUE" and the offset direction (1 normal, 2 Z, 3 horizontal).
class OffsetWorkDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Offset"; }
  std::vector<ControlText> english_texts() const override;
  bool top_most() const override { return true; }
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

 private:
  int32_t direction_ = 1;
};

// The work state the command applies: opened from g_work_enable_state, OK
// writes the chosen state for the command.
class WorkEnableDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Work Delete/Ignore/Available"; }
  std::vector<ControlText> english_texts() const override;
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

 private:
  int32_t state_ = 0;
};
