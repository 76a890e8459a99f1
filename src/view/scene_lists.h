// The display-list numbers of the scene: the fixed lists 1 to 33 and the
// reserved range of the work's display blocks, allocated once per GL context.
// This file owns the reserved base.
#pragma once

#include <cstdint>

enum SceneListId : int32_t {
  kListAxisIndicator = 1,
  kListFrames = 2,
  kListBasicModelStl = 3,
  kListTool = 4,
  kListHeadBase = 11,  // 11 to 17 head base and slides
  kListHead1 = 18,
  kListHead2 = 19,
  kListTableBase = 21,  // 21 to 24 table base and slides
  kListTable1 = 25,
  kListTable2 = 26,
  kListVice = 27,
  kListPickedPoint = 28,
  kListRotationCentre = 30,
  kListToolPath = 31,
  kListToolPathChord = 32,
  kListBasicModel = 33,
  kListWorkBlocks = 34,  // base + 34 + 20000 × work + 1000 × slot + block
};

// Numbers reserved when a context is made: the fixed lists and 20 works of
// 20 slots of 1000 blocks.
constexpr int32_t kReservedSceneLists = 400034;

// The first reserved number of the current context; 0 before
// reserve_scene_display_lists.
extern uint32_t g_scene_list_base;

// Reserves the 400034 list numbers in the current context (glGenLists) and
// marks every fixed list and every work display request for rebuild, since a
// context made anew holds no lists. Called once per context by the view
// window. Returns the base, or 0 when GL could not reserve them.
uint32_t reserve_scene_display_lists();

// The GL number of fixed list `list` of the current context.
inline uint32_t scene_list_number(int32_t list) { return g_scene_list_base + static_cast<uint32_t>(list); }

// Deletes list `number` when it exists and opens it anew in compile mode.
void begin_scene_list(uint32_t number);
