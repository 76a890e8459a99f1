// The outcome flags of the file commands. This file owns `g_command_outcome`.
#include "app/command_outcome.h"

CommandOutcome g_command_outcome;

void clear_command_outcome() {
  g_command_outcome.work_file_not_opened = 0;
  g_command_outcome.output_not_written = 0;
}
