// The version and environment dialog: this program's name and version, the
// system's name, physical memory and swap in KB, the count of other
// top-level windows and the current work's memory; the free figures and
// the window count are read again at every tick of its one-second timer.
// One instance per opening; it edits no setting.
#pragma once

#include <cstdint>

#include "ui/dialog_logic.h"

inline constexpr int32_t kVersionInfoTemplate = 103;
inline constexpr int32_t kVersionTimerMs = 1000;
inline constexpr const char* kProgramName = "ZELMOR";
inline constexpr const char* kProgramVersion = "Version 0.1";

// Ids of the figures.
inline constexpr int32_t kOsLabel = 1089;
inline constexpr int32_t kTotalPhysicalLabel = 1274;
inline constexpr int32_t kFreePhysicalLabel = 1275;
inline constexpr int32_t kTotalSwapLabel = 1276;
inline constexpr int32_t kFreeSwapLabel = 1277;
inline constexpr int32_t kWindowCountLabel = 1278;
inline constexpr int32_t kWorkSizeLabel = 1279;

class VersionInfoDialogLogic : public DialogLogic {
 public:
  // `count_windows` gives the number of the program's other top-level
  // windows (nullptr: 0).
  explicit VersionInfoDialogLogic(int32_t (*count_windows)() = nullptr) : count_windows_(count_windows) {}

  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Version/Environment"; }
  bool top_most() const override { return true; }
  void load(DialogModel* model) override;
  void clicked(DialogModel*, int32_t) override {}
  int32_t accept(DialogModel*) override { return 1; }

  // The timer tick: rewrites the free physical memory, the free swap and
  // the window count.
  void tick(DialogModel* model) override;
  int32_t timer_period_ms() const override { return kVersionTimerMs; }

 private:
  int32_t (*count_windows_)();
};
