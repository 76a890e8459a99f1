// The part models of the machine as the machine definition names them: the
// STL file names and placement offsets of the basic models, vices, tables,
// heads and slides. This file owns `g_machine_part_models`; the machine
// definition reader fills it, the vice command sets the chosen vice, the
// part model loader and the view read it. (The loaded meshes join this
// record with the part model loader.)
//
// Threads: user-interface thread only, and never while a run is active.
#pragma once

#include <cstdint>
#include <string>

#include "machine/part_mesh_records.h"

inline constexpr int kMaxBasicModels = 5;
inline constexpr int kMaxVices = 5;

// The slides that the view draws, in this order.
enum SlideModel {
  kSlideTableX, kSlideTableY, kSlideTableZ, kSlideHeadX, kSlideHeadY, kSlideHeadZ,
  kSlideHeadXY, kSlideHeadYZ, kSlideHeadZX, kSlideModelCount
};

// An empty name means no model. Names are bytes as in the file.
struct MachinePartModels {
  std::string basic_model_files[kMaxBasicModels];
  int32_t basic_model_count = 0;
  std::string vice_model_files[kMaxVices];
  int32_t vice_model_count = 0;
  int32_t vices_chosen = 0;  // 1: the vice list was set by the vice command
  std::string table_model_file;
  std::string table1_model_file;
  std::string table2_model_file;
  std::string head_model_file;  // HEAD MODEL or HEAD(XYZ) MODEL
  std::string head1_model_file;
  std::string head2_model_file;
  std::string slide_model_files[kSlideModelCount];

  // Placement offsets, added to every vertex of the model when it is loaded.
  double basic_model_offset[3] = {};  // for every basic model
  double vice_model_offsets[kMaxVices][3] = {};
  int32_t vice_offset_count = 0;  // VICE MODEL OFFSET lines taken (0 to 5)
  double table_model_offset[3] = {};
  double table1_model_offset[3] = {};
  double table2_model_offset[3] = {};
  double head_model_offset[3] = {};
  double head1_model_offset[3] = {};
  double head2_model_offset[3] = {};
  double slide_model_offsets[kSlideModelCount][3] = {};

  // The loaded meshes, in the machine frame (see machine_part_meshes.h).
  PartMesh table_mesh;
  PartMesh table2_mesh;
  PartMesh vice_meshes[kMaxVices];
  int32_t table1_region_count = 0;  // 0 not loaded, 1 on MIX machines, 19 on TABLE machines
  PartMesh table1_regions[kTable1RegionCount];
  HeadMesh head_mesh;
  HeadMesh head1_mesh;
  HeadMesh head2_mesh;
  // One basic model file split into 18 regions, or entry i holding file i.
  PartMesh basic_regions[kBasicRegionCount];
  // Per basic model file, the open box around the work's place that its
  // triangles leave free; a box strictly inside it touches none of them.
  double basic_free_box_min[kMaxBasicModels][3] = {};
  double basic_free_box_max[kMaxBasicModels][3] = {};
};

extern MachinePartModels g_machine_part_models;

// Empties the basic model names and count. When `reset_vices` is 0 and the
// vice list was chosen with the vice command, also empties every other name,
// offset and slide entry but keeps the vice names and their count; the vice
// offsets are cleared, and the offset count becomes the number of kept vices,
// so that the next file's VICE MODEL OFFSET lines go to the vices that file
// names. Otherwise clears the chosen flag, the vice names, both vice counts
// and every other name and offset. Never fails.
void clear_machine_model_names(int32_t reset_vices);

// Gives `g_machine_part_models` its start value (no names, offsets, vices or
// slides), as before the first machine definition read. Never fails.
void reset_machine_part_models();
