// The table from template numbers to the work dialogs' logic.
#include "ui/work_dialogs.h"

#include "ui/paint_dialogs.h"
#include "ui/pitch_dialog.h"
#include "ui/work_definition_dialogs.h"

std::unique_ptr<DialogLogic> make_work_dialog_logic(int32_t template_id) {
  switch (template_id) {
    case kPitchDialogTemplate:
      return std::make_unique<PitchDialogLogic>();
    case kTwoPointWorkTemplate:
    case kCylinderWorkTemplate:
    case kOriginWorkTemplate:
      return std::make_unique<WorkDefinitionDialogLogic>(template_id);
    case kPeelPensTemplate:
      return std::make_unique<PeelPensDialogLogic>();
    case kDifferencePaintTemplate:
      return std::make_unique<DifferencePaintDialogLogic>();
    default:
      return nullptr;
  }
}
