// What a run (the simulation worker and the NC check run) installs before it
// drives the interpreter: the interpreter's hook record (dialects, cycles,
// compensation, NURBS, the tool-vector solver, and the reset of the values
// the run keeps), the mesh tool cutter of the cutting kernel and the writer
// of the long rotary move warning. This file owns the installed hook record.
#pragma once

// Installs the run's services. Called on the user-interface thread while no
// run is active; calling it again changes nothing. Never fails.
void prepare_run_services();

// The interpreter reset's duty towards the run: the worker's over-stroke axis
// and layout values, the tilted-plane rotary override of the position update
// and the layout pots' statuses go back to their start.
// Never fails.
void reset_run_consumer_values();
