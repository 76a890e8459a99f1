// Loading and freeing the meshes of the machine part models that the enabled
// interference checks need: tables, the first rotary table's regions, vices,
// heads and the basic models with their free boxes. This file is the only
// writer of the mesh fields of `g_machine_part_models`; it reads the names
// and offsets there, `g_machine_definition` and `g_check_modes`.
//
// Threads: user-interface thread only, and never while a run is active (the
// worker reads the meshes during a run without any lock).
#pragma once

#include "host/machine_reader_services.h"

// The display list of the vices, marked for rebuild by the vice command.
inline constexpr int kViceDisplayList = 27;

// Every loader below loads a model only when its name is not empty. A model
// file that cannot be loaded (missing, not an STL file, refused by the STL
// readers, or too large for memory) is reported by a message with the path as
// text and kModelFileUnreadableCaption as caption, and leaves that model
// unloaded (count 0, no arrays; for the first rotary table no region and a
// region count of 0); the other models still load. The loaders return 1
// when something was loaded and nothing failed, 0 when nothing was due, or
// the code of the first failure (kStlRefused, kStlNoMemory).

// Loads, after a read of the machine definition, every model that an enabled
// check needs (a structure pair of `g_check_modes` above 0), in the order
// TABLE, TABLE1, TABLE2, vices, HEAD2, HEAD1, HEAD, basic models: TABLE for
// the TOOL-, ARBOR-, HEAD-, HEAD1- and HEAD2-TABLE checks; TABLE1 for the
// TOOL-, ARBOR-, HEAD- and HEAD1-TABLE1 checks on TABLE machines (19 regions)
// and MIX machines (1 region); TABLE2 for the TOOL-, ARBOR- and HEAD-TABLE2
// checks on TABLE machines; every named vice always; HEAD2 for the HEAD2
// checks on HEAD machines; HEAD1 for the HEAD1 checks on machines other than
// TABLE; HEAD for the HEAD checks; the basic models for the TOOL-, ARBOR-,
// HEAD2-, HEAD1- and HEAD-BASIC checks. A model that is loaded already is
// replaced. Returns as above.
int load_machine_part_meshes_after_read();

// As load_machine_part_meshes_after_read, but only the models that are not
// loaded yet: a mesh with count 0, the first rotary table with region count
// 0, each vice on its own, the basic models when no entry holds triangles.
// The shell calls it after the interference settings changed. Returns as
// above.
int load_machine_part_models();

// Loads every vice below `vice_model_count` that has a name, vice i with its
// VICE MODEL OFFSET, or with the last one given when the file gave fewer
// offset lines than vices. Returns as above.
int load_vice_models();

// Frees every vice mesh (count 0); the names stay. Never fails.
void free_vice_models();

// The vice command: makes the STL file `path` the only vice, chosen (kept by
// re-reads of the machine definition that keep chosen vices), placed as the
// file stands (offset 0, as it is after such a re-read), marks the vice
// display list and loads it. Returns as above; 0 for a null or empty path,
// and kStlNoMemory when the name cannot be stored (then nothing changed).
int choose_vice_model(const char* path);

// Writes to `point` (three doubles) where the work stands, about which the
// free boxes of the basic models are found: on HEAD machines the centre of
// the top of the TABLE model's box, else (0, 0, 0); on TABLE machines that of
// the TABLE2 model, else `table_position` with `table_offset` added on the
// two axes that rotary 2 turns; on other machines that of the TABLE1 model
// (its region 0 when loaded), else `table_position`. A model's box is that of
// its loaded mesh, or, when it is not loaded, that of its file read for the
// purpose, so that the point does not depend on the table checks (a file
// that cannot be read, or holds no triangle, counts as no model, silently).
// Never fails.
void basic_model_reference_point(double* point);

// Loads the basic models, each file with BASIC MODEL OFFSET, around the point
// of basic_model_reference_point. One file: its free box around that point
// goes to entry 0 of the free boxes and its triangles to the 18 regions of
// `basic_regions`; several files: entry i holds file i whole with its own
// free box (a file that failed gets the unbounded box of no triangles).
// Every other entry and free box is emptied first. Returns as above.
int load_basic_models();

// Frees every entry of `basic_regions` and zeroes the free boxes. Never fails.
void free_basic_model_regions();

// Frees and zeroes every part mesh: TABLE, the TABLE1 regions (region count
// 0), TABLE2, the vices, the three heads and the basic models. Names and
// offsets stay. Never fails.
void free_machine_part_meshes();

// Installs as the machine reader services a record of this file that holds
// `others`' members (null: none) with the part model members replaced by
// load_machine_part_meshes_after_read and free_machine_part_meshes. The
// shell calls it at start-up with the other owners' services. Never fails.
void install_part_model_reader_services(const MachineReaderServices* others);
