// Four small settings dialogs: the initial condition (window start-up and
// colour save flags), the optional block skip switches, the special tool
// parameters and the panel behaviour on resize and move. All top-most; one
// instance per opening, each holding its working copy.
#pragma once

#include <cstdint>

#include "app/app_settings.h"
#include "app/panel_follow_settings.h"
#include "ui/dialog_logic.h"

inline constexpr int32_t kInitialConditionTemplate = 207;
inline constexpr int32_t kOptionalBlockSkipTemplate = 236;
inline constexpr int32_t kToolParameterTemplate = 137;
inline constexpr int32_t kResizeBehaviourTemplate = 127;

inline constexpr int32_t kFirstBlockSkipBox = 1168;  // "/", then "/1" to "/9" at 1169-1177
inline constexpr int32_t kFirstToolParameterField = 129;  // 129-136

class InitialConditionDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Initial Condition"; }
  std::vector<ControlText> english_texts() const override;
  bool top_most() const override { return true; }
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

 private:
  WindowStartupSettings working_;
};

class OptionalBlockSkipDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Optional Block Skip"; }
  bool top_most() const override { return true; }
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

 private:
  uint8_t working_[10] = {};
};

class ToolParameterDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Tool Parameter"; }
  std::vector<ControlText> english_texts() const override;
  bool top_most() const override { return true; }
  void load(DialogModel* model) override;
  void clicked(DialogModel*, int32_t) override {}
  int32_t accept(DialogModel* model) override;
};

class ResizeBehaviourDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Resize Work by Resizing Window"; }
  std::vector<ControlText> english_texts() const override;
  bool top_most() const override { return true; }
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

 private:
  void show(DialogModel* model) const;
  PanelFollowSettings working_;
};
