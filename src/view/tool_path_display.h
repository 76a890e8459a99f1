// The tool path display: the path of the tool tip over the whole NC program
// as line strips, built by replaying the program through the interpreter on
// the user-interface thread, in two variants: list 31 with rotary motion,
// arcs and NURBS subdivided by the move pitch, and list 32 with straight and
// rapid moves as one chord. This file owns `g_tool_path_display_state` and
// the recorder that tests set; the show flags are the display switches
// `tool_path` and `tool_path_without_rotary`, the rebuild requests bytes 31
// and 32 of the scene's dirty flags.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int32_t kToolPathInterpolated = 0;  // list 31, command 32777
inline constexpr int32_t kToolPathChord = 1;         // list 32, command 32778

struct ToolPathDisplayState {
  int32_t rapid_omission = 0;  // 1: Shift was held when a display was last switched on
  int64_t nc_file_time = 0;    // last-write time (ns) of the NC file at the last build; 0 none
  int32_t stopped = 0;         // 1 when the last build ended at an NC error
};

extern ToolPathDisplayState g_tool_path_display_state;

// One strip as drawn: display units, three doubles a vertex.
struct ToolPathStrip {
  int32_t rapid = 0;  // drawn stippled
  std::vector<double> points;
};

// While set, draw_tool_path also appends every strip here.
extern std::vector<ToolPathStrip>* g_tool_path_recorder;

// Draws the path of `variant` into the list being compiled (points and line
// strips only): saves the program position and origin, replays the program
// from the interpreter reset to its end, an NC error (stop flag set) or the
// abort request, and puts back the positions. Records the NC file's time.
void draw_tool_path(int32_t variant);

// Commands 32777 (interpolated) and 32778 (chord). During a run only an
// existing list of an unchanged NC file is shown or hidden. Otherwise the
// show flag flips, and switching on requests the rebuild and takes the rapid
// omission from `shift`. Returns 1 when the flag flipped, else 0.
int switch_tool_path_display(int32_t variant, int32_t shift);

// Selecting an NC program: both show flags and rebuild requests cleared, no
// file time.
void forget_tool_paths();

// Installs the builders of lists 31 and 32 in the scene. While a run is
// active they build nothing and keep the request.
void install_tool_path_list_builders();
