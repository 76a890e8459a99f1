// The interpreter's hook record. This file owns the installed record.
#include "nc/nc_interpreter_hooks.h"

namespace {

const NcInterpreterHooks kNoHooks = {};
const NcInterpreterHooks* g_installed_hooks = &kNoHooks;

}  // namespace

// Null is swapped for the empty record here, so the pointer itself is never null and the functions
// below dereference it unchecked; only the single members need a null test.
void install_nc_interpreter_hooks(const NcInterpreterHooks* hooks) { g_installed_hooks = hooks ? hooks : &kNoHooks; }

const NcInterpreterHooks& nc_interpreter_hooks() { return *g_installed_hooks; }

int32_t offer_nc_dialect_word(const char* line, int32_t* position, int32_t stage) {
  if (!g_installed_hooks->scan_dialect_word) return 0;
  return g_installed_hooks->scan_dialect_word(line, position, stage);
}
