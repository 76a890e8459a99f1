// The poll of the abort key during long work on the user-interface thread
// (the key of the "ESCAPE KEY" setting, with the main window in front). This
// file owns the installed poll; the shell installs its own at start-up, and
// until then the key never counts as pressed.
#pragma once

#include <cstdint>

// Answers 1 when the virtual key `virtual_key` is down and the main window is
// the foreground window, else 0.
using AbortKeyPoll = int32_t (*)(int32_t virtual_key);

// Makes `poll` the abort-key poll; nullptr restores the default (never
// pressed).
void install_abort_key_poll(AbortKeyPoll poll);

// Returns 1 when the installed poll reports `virtual_key` down with the main
// window in front, else 0 (always 0 while no poll is installed). Never fails.
int32_t abort_key_pressed(int32_t virtual_key);
