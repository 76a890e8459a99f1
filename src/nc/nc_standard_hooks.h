// The interpreter's hook record as a run uses it: the dialect statements, the
// canned cycles, cutter radius compensation, the NURBS point lists, the
// interpreter's tool-vector solver and the NC-communication plug-in's seam.
// Stateless; the caller owns the record and installs it.
#pragma once

struct NcInterpreterHooks;

// Sets every member of `hooks` that the interpreter's own parts provide, and
// the NC-communication member to the host's seam (it passes the current line
// of the run status); the member that belongs to the consumers
// (reset_consumer_values) is set to null. Never fails.
void fill_standard_nc_hooks(NcInterpreterHooks* hooks);
