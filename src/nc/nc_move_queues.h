// The moves a block produced beyond its first, served by the motion
// sequencer before it reads the next line: the tool-change route, the split
// rapid, the plane-normal points and taper vectors of the compensation
// look-ahead, and the cycle and corner rows. Also the tool-change route's
// queueing and serving. This file owns `g_nc_move_queues`; the queuers
// (tool change, rapid profile, compensation, canned cycles) fill it through
// the functions below, the sequencer serves it, the interpreter reset
// empties it.
//
// Threads: only the one driver of the interpreter touches it.
#pragma once

#include <cstdint>

#include "nc/config/nc_records.h"

inline constexpr int kRapidSplitCapacity = 10;
inline constexpr int kPointQueueCapacity = 10;
inline constexpr int kToolVectorQueueCapacity = 1000;
inline constexpr int kCycleQueueCapacity = 1000;

struct PointQueueRow {
  double normal_value = 0.0;  // the new value of the axis normal to the plane
  int32_t motion_type = 0;
};

struct ToolVectorQueueRow {
  double start_vector[2] = {};  // the taper start vector
  double change[2] = {};        // and its change
};

struct CycleQueueRow {
  double point[3] = {};   // X, Y, Z
  int32_t motion_type = 0;  // 0 rapid, 1 linear, 2 and 3 arcs
  double centre[3] = {};  // arcs only
};

// Each queue has a count and a read index; a served queue (index reached
// the count) has both set to 0. The tool-change rows are the steps of the
// machine's tool-change route.
struct NcMoveQueues {
  int32_t tool_change_count = 0;
  int32_t tool_change_index = 0;
  double rapid_split[kRapidSplitCapacity][kAxisCount] = {};
  int32_t rapid_split_count = 0;
  int32_t rapid_split_index = 0;
  PointQueueRow points[kPointQueueCapacity];
  int32_t point_count = 0;
  int32_t point_index = 0;
  ToolVectorQueueRow tool_vectors[kToolVectorQueueCapacity];
  int32_t tool_vector_count = 0;
  int32_t tool_vector_index = 0;
  CycleQueueRow cycle_rows[kCycleQueueCapacity];
  int32_t cycle_count = 0;
  int32_t cycle_index = 0;
};

extern NcMoveQueues g_nc_move_queues;

// Empties every queue (counts and read indexes 0). Never fails.
void clear_nc_move_queues();

// Append one row. Each returns 1, or 0 when the queue is full (the row is
// not stored; the queue is unchanged).
int queue_rapid_split_row(const double* end);
int queue_point_row(double normal_value, int32_t motion_type);
int queue_tool_vector_row(const double* start_vector, const double* change);
int queue_cycle_row(const double* point, int32_t motion_type, const double* centre);

// 1 when the cycle and corner queue holds no row still to serve, else 0.
int cycle_queue_empty();

// 1 when no queue is being served (every read index 0), else 0.
int no_queue_in_service();

// Decides at M6 (and at a T word) whether a tool change is due, by "ATC
// TYPE": WAIT2 at M6 when the pot waiting in the changer (the tool selected
// before this block, when the block has a T word) or else the selected tool
// differs from the current pot; DIRECT when the selected tool differs from
// the current pot; WAIT at M6 when the selected tool differs. When due and
// the machine has a tool-change position: the tool-change queue takes the
// route's steps, the length offset is switched off, and the Z of the move's
// start and end and of the finished start takes the finished end's Z.
// Returns the steps queued; 0 when no change is due or there is no position
// (the queue is then emptied).
int32_t queue_tool_change_moves();

// Serves the next step of the tool-change route: a rapid whose start is the
// current end; every axis of the step goes to the tool-change position less
// the program origin, and the move is valid when one of them moves. When the
// route is done the queue is emptied and no move made.
// Returns 1 when a step was served (valid or not), 0 when the route was done.
int32_t next_tool_change_move();

// The tool that was selected when the current block began (the pot waiting
// in the changer under WAIT2); set by the block scanner at every block start.
void note_selected_tool_at_block_start();
