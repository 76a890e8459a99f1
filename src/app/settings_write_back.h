// The settings written back to the settings file at exit: the window
// placement, the panel switches, the colours and alphas the save flags ask
// for, and the three initial work definitions. Stateless; it reads the
// settings records and writes only their keys.
#pragma once

#include <cstdint>
#include <string>

// The main window's placement as the shell reads it at exit.
struct MainWindowPlacement {
  int32_t minimised = 0;  // 1: the window is minimised (its placement is not stored)
  int32_t show = 1;       // the show command
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // the normal (restored) rectangle
};

// Writes the keys of the exit write-back into the settings file at
// g_file_names.settings_path (created when missing), every other line kept
// byte for byte; `placement` is the main window's (null: none to store).
// The file is replaced only when every write succeeded.
// Returns 1; -1 when the file could not be written (the old file is left as
// it was) with a message on standard error.
int write_ini_settings_at_exit(const MainWindowPlacement* placement);

// The texts of "INITIAL SIZE", "INITIAL SIZE2" and "CYLINDER" from
// g_initial_work_definition, e.g. "(0,0,0,100,100,30)",
// "(LEFT,100,0,0,FRONT,200,0,0,BOTTOM,50,0,0)" and "X(-80,0,0,80,100,40)".
std::string format_block_work_setting();
std::string format_aligned_work_setting();
std::string format_cylinder_work_setting();

// A number as the work definitions write it: a whole value within the 32-bit
// range as "%d", any other with "%f" cut after its last character that is
// not '0' (12.5, 0.125, 7).
std::string format_work_setting_number(double value);
