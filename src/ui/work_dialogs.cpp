// The table from template numbers to the work dialogs' logic.
#include "ui/work_dialogs.h"

#include "ui/control_point_dialog.h"
#include "ui/paint_dialogs.h"
#include "ui/pitch_dialog.h"
#include "ui/swing_press_dialogs.h"
#include "ui/work_definition_dialogs.h"
#include "ui/work_operation_dialogs.h"
#include "ui/work_read_dialogs.h"
#include "ui/xyz_cut_dialog.h"

// Turns a template number into a newly built dialog logic, which the caller owns. The number alone
// picks the class, except for the coordinate-only read form, where the kind of file being read
// decides as well. Nothing is kept between calls, so asking twice for one number gives two
// separate objects.
std::unique_ptr<DialogLogic> make_work_dialog_logic(int32_t template_id) {
  switch (template_id) {
    case kPitchDialogTemplate:
      return std::make_unique<PitchDialogLogic>();
    case kTwoPointWorkTemplate:
    case kCylinderWorkTemplate:
    case kOriginWorkTemplate:
      // Three templates share this class, so the number is passed on to tell the object which of
      // them it stands for.
      return std::make_unique<WorkDefinitionDialogLogic>(template_id);
    case kControlPointDialogTemplate:
      return std::make_unique<ControlPointDialogLogic>();
    case kPeelPensTemplate:
      return std::make_unique<PeelPensDialogLogic>();
    case kDifferencePaintTemplate:
      return std::make_unique<DifferencePaintDialogLogic>();
    case kMoveWorkTemplate:
      return std::make_unique<MoveWorkDialogLogic>();
    case kRotateWorkTemplate:
      return std::make_unique<RotateWorkDialogLogic>();
    case kOffsetWorkTemplate:
      return std::make_unique<OffsetWorkDialogLogic>();
    case kWorkEnableTemplate:
      return std::make_unique<WorkEnableDialogLogic>();
    case kXyzCutTemplate:
      return std::make_unique<XyzCutDialogLogic>();
    case kStlReadSettingsTemplate:
      return std::make_unique<StlReadSettingsDialogLogic>();
    case kCoordinateReadSettingsTemplate:
      // The choice between the two forms of this template is made on the call, so the load command
      // must have set the reading kind by then.
      return make_coordinate_read_settings_logic();
    case kSwingDialogTemplate:
      return std::make_unique<SwingDialogLogic>();
    case kPressDialogTemplate:
      return std::make_unique<PressDialogLogic>();
    default:
      return nullptr;
  }
}
