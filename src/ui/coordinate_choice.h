// The "Machine Coordinate" / "Workpiece Coordinate" radio pair that several
// dialogs share: when the choice matters and how it is shown. Reads the
// program origin and the work offset frames; owns nothing.
#pragma once

#include <cstdint>

#include "ui/dialog_model.h"

// The pair's ids in most templates, and in the others.
inline constexpr int32_t kMachineCoordinateRadio = 1423;
inline constexpr int32_t kWorkpieceCoordinateRadio = 1424;
inline constexpr int32_t kMachineCoordinateRadioAlt = 1400;
inline constexpr int32_t kWorkpieceCoordinateRadioAlt = 1399;

// Values of the coordinate-choice settings ("INPUT COORDINATE", "ROTATION
// COORDINATE", "IMPORT COORDINATE").
inline constexpr int32_t kCoordinateChoiceMachine = 0;
inline constexpr int32_t kCoordinateChoiceWork = 1;

// True when work coordinates differ from machine coordinates: X, Y or Z of
// the program origin is not 0, or the current work offset frame is rotated.
bool work_coordinates_differ();

// True when the current work offset frame is rotated (the move dialog's
// test).
bool work_offset_frame_is_rotated();

// Shows `choice` on the pair `machine_id` / `work_id` (exactly one checked)
// and enables the pair only when `choice_matters`. Never fails.
void show_coordinate_choice(DialogModel* model, int32_t machine_id, int32_t work_id, int32_t choice,
                            bool choice_matters);
