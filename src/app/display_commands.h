// The switch of the display commands that no settings record holds, the
// home page's address and the image name of SAVE_IMAGE. This file owns
// `g_display_command_state`.
#pragma once

#include <cstdint>
#include <string>

// The product's home page, opened by command 32821.
inline constexpr const char* kHomePageAddress = "https://zelmor.org/";

struct DisplayCommandState {
  int32_t optimize_drawing = 0;  // "OPTIMIZE DRAWING"
};

extern DisplayCommandState g_display_command_state;

// The file SAVE_IMAGE writes for the image base name `base`: `base` when it
// ends in ".PNG" (any case), else `base` + ".PNG".
std::string image_file_name(const std::string& base);

// Restores g_display_command_state. Never fails.
void reset_display_command_state();
