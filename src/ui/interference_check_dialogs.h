// The two check mode dialogs: the cutting checks (rapid move, arbor, edge
// length, chip width) and the 25 structure interference pairs, whose rows
// the machine's rotary type cannot have are greyed. Both keep working
// copies, copy them back on OK and recompute the any-check-pauses flag.
// Neither is top-most; one instance per opening.
#pragma once

#include <cstdint>

#include "host/check_modes.h"
#include "ui/dialog_logic.h"

inline constexpr int32_t kCuttingChecksTemplate = 272;
inline constexpr int32_t kStructureChecksTemplate = 287;
inline constexpr int32_t kCuttingCheckCount = 4;

// The structure pair rows, in the order of kStructurePairCodes: the row
// label and the radios of the values 0, 1 and 2.
struct StructurePairRow {
  int32_t label;
  const char* part;
  int32_t radios[3];
};
extern const StructurePairRow kStructurePairRows[kStructurePairCount];

class CuttingChecksDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Check Interference"; }
  std::vector<ControlText> english_texts() const override;
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

 private:
  void show(DialogModel* model) const;
  int32_t working_[kCuttingCheckCount] = {};
};

class StructureChecksDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Interference of Machine"; }
  std::vector<ControlText> english_texts() const override;
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

 private:
  void show(DialogModel* model) const;
  int32_t working_[kStructurePairCount] = {};
};
