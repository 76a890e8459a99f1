// Picking in the 3D view: the screen projection of the camera, the work
// boundaries and vice vertices near the cursor, the best candidate, the
// picked point with its coordinate locks and its red mark (list 28). This
// file owns `g_picked_point` and the candidate buffers of a pick (static,
// user-interface thread only). During a run the work is read under the
// cutting kernel's mutex, as the repaints do.
#pragma once

#include <cstdint>

struct PieceStart;

// The picked point: millimetres in the machine frame (before the table
// moves), the id of the block whose cut made the face (0 for faces of the
// made or loaded work and for vice vertices), and the X, Y, Z locks: while a
// lock is set only candidates with exactly the same coordinate are picked.
// The state of its list is byte 28 of the scene's dirty flags: 0 none, 1
// shown, 2 rebuild at the next frame.
struct PickedPoint {
  double point[3] = {0, 0, 0};
  int32_t block_id = 0;
  int32_t locks[3] = {0, 0, 0};
};

extern PickedPoint g_picked_point;

// One point near the cursor: millimetres, view depth (larger is nearer the
// viewer), screen distance (pixels / divisor × zoom), block id and, for
// work hits, the family (0 X, 1 Y, 2 Z), the two grid indices, the dexel and
// the boundary index.
struct PickCandidate {
  double point[3];
  double depth;
  double distance;
  int32_t block_id;
  int32_t family, a, b, boundary;
  int64_t dexel;
};

inline constexpr int32_t kMaxWorkPickHits = 10000;
inline constexpr int32_t kMaxVicePickHits = 100;
inline constexpr double kVicePickRadius = 20.0;  // pixels

// The special block id that the panel shows differently.
inline constexpr int32_t kSpecialBlockId = -99999999;

// Projects `point` (millimetres, table frame) with the camera of
// `g_view_state` to view pixels (origin top left) in screen[0], screen[1]
// and writes its view depth. Never fails.
void project_point_to_screen(const double* point, double* depth, double* screen);

// The work's boundaries whose projection lies within the pick radius of the
// client point `cursor` (about 0.7 of a grid cell on screen), families Z, X,
// Y, at most `capacity` (at most kMaxWorkPickHits). Writes the largest depth
// of them. Returns their count, 0 without a work.
int32_t collect_work_surface_hits(const int32_t* cursor, PickCandidate* out, int32_t capacity, double* max_depth);

// The vertices of the vice models within 20 pixels of `cursor`, at most
// `capacity` (at most kMaxVicePickHits), block id 0. Returns their count.
int32_t pick_path_points(const int32_t* cursor, PickCandidate* out, int32_t capacity, double* max_depth);

// Index of the best of `count` candidates: the smallest
// sqrt(distance² + (max depth − depth)²), the first of equal ones; with
// `locks` set, candidates breaking a lock of `g_picked_point` are skipped.
// Returns -1 when none is left.
int32_t choose_pick_candidate(const PickCandidate* candidates, int32_t count, double max_depth, int32_t use_locks);

// The best work boundary under `cursor`: writes its point (mm, machine frame)
// and, when `seed` is given, its family, grid indices, dexel and segment
// (the boundary index halved). Returns 1, or 0 when nothing is hit (the
// outputs untouched).
int pick_nearest_work_surface(const int32_t* cursor, double* point, PieceStart* seed);

// The pick of the click modes: vice vertices in mouse mode 1 when no work
// exists or `shift` is held and a vice exists, else the work's boundaries;
// the best candidate that keeps the locks becomes the picked point (list 28
// marked 2) when it differs from it. Returns 1 when there was any
// candidate, else 0.
int pick_nearest_path_point(const int32_t* cursor, int32_t shift);

// 1 when some vice model holds triangles, else 0.
int vice_model_exists();

// List 28: a red point of 5 pixels at the picked point; its state becomes 1.
// Rebuilds only at state 2 (a context made anew asks for it).
void build_picked_point_list();

// Installs build_picked_point_list as the scene's builder of list 28.
void install_picked_point_list_builder();
