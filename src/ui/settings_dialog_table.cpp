// The table from settings commands to their dialogs' logic.
#include "ui/settings_dialog_table.h"

#include "ui/discolour_regions_dialog.h"
#include "ui/display_visibility_dialog.h"
#include "ui/interference_check_dialogs.h"
#include "ui/movie_settings_dialog.h"
#include "ui/offset_table_fields.h"
#include "ui/settings_dialogs.h"
#include "ui/tool_offset_dialog.h"
#include "ui/version_info_dialog.h"
#include "ui/view_value_dialogs.h"
#include "ui/work_coordinates_dialog.h"

namespace {

bool is_offset_table(int32_t command_id) { return command_id == 32841 || command_id == 32842 || command_id == 32884; }

}  // namespace

std::unique_ptr<DialogLogic> make_settings_dialog_logic(int32_t command_id, const SettingsDialogTools& tools,
                                                        int32_t* refused) {
  *refused = 0;
  if (is_offset_table(command_id) && offset_dialogs_allowed() == 0) {
    *refused = 1;
    return nullptr;
  }
  switch (command_id) {
    case 104: return std::make_unique<VersionInfoDialogLogic>(tools.count_windows);
    case 122: return std::make_unique<ResizeBehaviourDialogLogic>();
    case 128: return std::make_unique<ToolParameterDialogLogic>();
    case 208: return std::make_unique<InitialConditionDialogLogic>();
    case 32779: return std::make_unique<ColourSettingsDialogLogic>(tools.choose_colour);
    case 32812: return std::make_unique<ExpandRateDialogLogic>();
    case 32819: return std::make_unique<DiscolourRegionsDialogLogic>();
    case 32841: return std::make_unique<ToolOffsetDialogLogic>(kToolOffsetKindD);
    case 32842: return std::make_unique<ToolOffsetDialogLogic>(kToolOffsetKindH);
    case 32852: return std::make_unique<OptionalBlockSkipDialogLogic>();
    case 32884: return std::make_unique<WorkCoordinatesDialogLogic>(tools.held_key);
    case 32894: return std::make_unique<CuttingChecksDialogLogic>();
    case 32900: return std::make_unique<DisplayVisibilityDialogLogic>();
    case 32907: return std::make_unique<MovieSettingsDialogLogic>();
    case 32912: return std::make_unique<StructureChecksDialogLogic>();
    default: return nullptr;
  }
}
