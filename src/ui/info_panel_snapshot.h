// The values the information panel shows, as a snapshot: whoever drives the
// interpreter (the worker during a run, the user-interface thread
// otherwise) captures them into it, and the panel's paint builds its cells
// from a copy. This file owns the snapshot and the mutex that keeps each
// part of it whole; nothing here draws.
#pragma once

#include <cstdint>
#include <string>

#include "host/measure_display.h"
#include "ui/info_panel_texts.h"

// The NC cell's values.
struct PanelNcValues {
  int32_t state = 0;
  int32_t line_number = 0;
  int32_t picked_block = 0;
  std::string line;              // the displayed NC line
  std::string nc_file;           // the NC program's path (state 1)
  int32_t call_depth = 0;
  std::string sub_program_name;  // the program read at call_depth, when above 0
  int32_t reader_active = 0;     // a reader plug-in delivers the program
  int32_t reader_has_ijk = 0;    // that reader has the PATHIJK entry
  int32_t motion = 0;            // the reader's current record
  double end[3] = {};
  double tool_axis[3] = {};      // I, J, K of a PATHIJK record
  double feed = 0.0;
};

// The controller's values the panel uses.
struct PanelControllerValues {
  std::string name;
  int32_t name_colour = 0x0000FF;  // 0x00BBGGRR
  int32_t unit = 1000;
  int32_t sync_get = 0;  // the sync plug-in has GET
  int32_t sync_put = 0;  // and PUT
  AxisLabelTable labels;
};

// The coordinates and the interpreter states that choose their labels.
struct PanelAxisValues {
  AxisLabelConditions conditions;
  double program[5] = {};
  double machine[5] = {};
  double tool_tip_mode[5] = {};  // the tool tip and rotary angles, updated per moved axis
  int32_t cylindrical_axis = 1;  // the unrolled axis: 1 (Y), or 0 (X) with plane code 18
  double cylindrical_factor = 0.0;
  double cylindrical_radius = 0.0;
};

struct PanelStopValues {
  int32_t stop_mode = 0;
  int32_t run_active = 0;
  int32_t held_at_stop = 0;
  int32_t blink_phase = 0;
};

struct PanelMeasureValues {
  MeasureDisplay measure;
  double last_point_work[3] = {};  // the last point in the work coordinate frame
};

struct PanelExtentValues {
  int32_t has_work = 0;
  int32_t has_extent = 0;
  double pitch = 0.0;
  double machine_min[3] = {}, machine_max[3] = {};
  double work_min[3] = {}, work_max[3] = {};
};

struct InfoPanelSnapshot {
  uint64_t revision = 0;  // counts the captures
  PanelNcValues nc;
  PanelControllerValues controller;
  PanelAxisValues axes;
  PanelStopValues stop;
  PanelMeasureValues measure;
  PanelExtentValues extents;
};

// Which parts a capture refreshes.
inline constexpr uint32_t kCaptureNc = 1u << 0;
inline constexpr uint32_t kCaptureController = 1u << 1;
inline constexpr uint32_t kCaptureAxisConditions = 1u << 2;
inline constexpr uint32_t kCaptureAxisValues = 1u << 3;
inline constexpr uint32_t kCaptureStop = 1u << 4;
inline constexpr uint32_t kCaptureMeasure = 1u << 5;
inline constexpr uint32_t kCaptureExtents = 1u << 6;
inline constexpr uint32_t kCaptureEverything = 0x7Fu;

// Captures the parts in `parts` from the live records into the snapshot.
// `interpreter_owner` says that the calling thread may read the
// interpreter's and the work's plain records (the worker during a run, the
// user-interface thread while no run is active); without it only the
// atomics and the guarded copies are read (positions, the NC cell, the stop
// flags, the measuring) and the other values stay as last captured. With
// `force_axis_values`, or without `interpreter_owner`, every tool tip value
// is refreshed, else only those of axes the last finished move moved. Never
// fails.
void capture_info_panel(uint32_t parts, bool interpreter_owner, bool force_axis_values);

// Copies the snapshot into *out. Never fails.
void read_info_panel_snapshot(InfoPanelSnapshot* out);

// Rebuilds the axis label table of the snapshot from the controller's axis
// letters. Call while no run is active. Never fails.
void rebuild_axis_label_table();

// Empties the snapshot (tests). Never fails.
void reset_info_panel_snapshot();
