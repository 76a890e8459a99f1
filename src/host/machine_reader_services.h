// The services that the machine definition reader asks of the subsystems
// above it: the resets of run state it owns none of (the sequencer's
// tool-change steps, the run's over-stroke axis), the part model meshes, the
// view's rotation centre and the sync plug-in. This file owns the installed
// service record; the owners install theirs at start-up, until then every
// call does nothing.
#pragma once

// The owners' side of the services. Every member may be null: a null member
// does nothing.
struct MachineReaderServices {
  void (*reset_tool_change_sequence)();
  void (*clear_over_stroke_axis)();
  void (*free_machine_part_models)();
  void (*load_machine_models_after_read)();
  void (*compute_view_rotation_centre)();
  void (*send_machine_name_to_sync_plugin)(const char* name);
};

// Makes `services` the machine reader services; nullptr restores the
// defaults (every call does nothing). The record is used in place, not
// copied: it must stay alive and unchanged while installed.
void install_machine_reader_services(const MachineReaderServices* services);

// Resets the motion sequencer's tool-change sequence (its step index and
// remaining steps), as every machine definition read does first. Default:
// nothing. Never fails.
void reset_tool_change_sequence();

// Clears the over-stroke axis that the last run found (none). Default:
// nothing. Never fails.
void clear_over_stroke_axis();

// Frees every loaded part model mesh; the names and offsets stay. Called
// before a machine definition read replaces the names. Default: nothing.
// Never fails.
void free_machine_part_models();

// Loads the part models that the enabled checks need, after a machine
// definition read. Default: nothing. Never fails.
void load_machine_models_after_read();

// Recomputes the point about which the 3D view turns. The machine reader
// calls it after every line. Default: nothing. Never fails.
void compute_view_rotation_centre();

// Makes `receiver` the sync plug-in's side of
// send_machine_name_to_sync_plugin, taking precedence over the record's
// member; nullptr removes it. Called only while no machine definition is
// read. Never fails.
void install_sync_machine_name_receiver(void (*receiver)(const char* name));

// Hands the machine name (NUL-terminated bytes as in the file; null counts
// as empty) to the sync plug-in when one is loaded: the installed receiver,
// else the record's member. Default: nothing. Never fails.
void send_machine_name_to_sync_plugin(const char* name);
