// The rebuild marks of the 3D view's fixed display lists: one byte per list,
// set by whatever changes what a list shows and taken (read and cleared) by
// the view when it rebuilds the list. This file owns `g_scene_dirty_flags`.
#pragma once

#include <atomic>
#include <cstdint>

// Fixed display lists 0 to 33. Besides the named ones, the view keeps the
// basic model in lists 3 and 33 and lists 30, 31 and 32 of its own.
inline constexpr int kSceneDisplayListCount = 34;
inline constexpr int kFramesDisplayList = 2;       // coordinate frames
inline constexpr int kToolDisplayList = 4;         // the tool
inline constexpr int kFirstHeadDisplayList = 11;   // head slides and heads: 11 to 19
inline constexpr int kLastHeadDisplayList = 19;
inline constexpr int kFirstTableDisplayList = 21;  // table slides, tables and vices: 21 to 27
inline constexpr int kLastTableDisplayList = 27;
inline constexpr int kPickedPointDisplayList = 28;

// A byte of 1 makes the next frame rebuild that list (the picked point's byte
// also takes the state 2). The worker thread sets bytes while the
// user-interface thread takes them, hence atomics.
struct SceneDirtyFlags {
  std::atomic<uint8_t> lists[kSceneDisplayListCount]{};
};

extern SceneDirtyFlags g_scene_dirty_flags;

// Marks display list `list` for rebuild. Returns 1, or 0 when `list` is not
// 0 to 33 (nothing is marked).
int mark_scene_display_list(int list);

// Reads and clears the byte of display list `list`, as the view does before
// it rebuilds the list. Returns the byte (0 when not marked), or 0 when
// `list` is not 0 to 33.
int take_scene_display_list_mark(int list);
