// The interpreter's hook record as a run uses it: the dialect statements, the
// canned cycles, cutter radius compensation, the NURBS point lists and the
// interpreter's tool-vector solver. Stateless; the caller owns the record and
// installs it.
#pragma once

struct NcInterpreterHooks;

// Sets every member of `hooks` that the interpreter's own parts provide; the
// members that belong to the consumers (reset_consumer_values) and to the
// NC-communication plug-in are set to null. Never fails.
void fill_standard_nc_hooks(NcInterpreterHooks* hooks);
