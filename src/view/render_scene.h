// One frame of the 3D view: the rebuild of the lists whose data changed, the
// light, the overlay, the camera and the fixed composition of machine, work
// and tool lists through the kinematics. GL thread only, with the view's
// context current; the caller swaps the buffers.
#pragma once

struct WorkModel;
struct WorkDisplayListIds;

// Builder of one fixed list, installed by the owner of that list's content
// (nullptr: the list is not rebuilt; an empty list number draws nothing).
using SceneListBuilder = void (*)();

// The builders the frame calls for the lists 1 to 33 when their byte is set.
extern SceneListBuilder g_scene_list_builders[34];

// Draws one frame of `work` (nullptr or nx 0: no work) with the block list
// numbers `ids` into the current context.
void render_scene(WorkModel* work, WorkDisplayListIds* ids);
