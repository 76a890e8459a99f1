// Small pieces that several command files share: the run test, the run-log
// record of a failed command, the corner checks of a box definition, the
// cylinder of a definition, the current work coordinate frame and file name
// pieces. Stateless.
#pragma once

#include <cstdint>
#include <string>

#include "host/settings_values.h"
#include "work_files/work_file_records.h"
#include "work_model/box_cylinder_works.h"

// Writes a run-log record: opens the log, the record head `head` (the NC or
// work path), `text` as it stands, and closes the log. Never fails.
void log_record_line(const char* head, const char* text);

// True when the minimum corner lies below the maximum corner on X, Y and Z;
// otherwise shows the message of the first reversed axis (caption
// "ZELMORVEGA") and returns false.
bool box_corners_in_order(const double* minimum, const double* maximum);

// The cylinder of `definition`: a negative length moves the base point by
// the length along the axis and is taken positive; radii are the diameters
// halved.
CylinderWorkDefinition cylinder_of_definition(const InitialWorkDefinition& definition);

// The frame of the work offset in use as the work file readers and writers
// take it.
WorkCoordinateFrame current_work_coordinate_frame();

// True when the file at `path` opens for reading.
bool file_opens(const std::string& path);

// The question whether a file found only in the program folder may be
// taken, in the interface language.
const char* program_side_question();

// Runs the work dialog `template_id`; a dialog that was not shown counts as
// OK with the settings as they stand (as an automatic run takes them).
bool work_dialog_accepted(int32_t template_id);

// `path` without the extension of its file name.
std::string name_without_extension(const std::string& path);
