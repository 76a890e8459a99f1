// The verify command's report writing: gathers what the report shows from
// the check run's figures, the cycle-time totals, the work offset table, the
// settings, the machine and controller definitions, and saves and opens it.
// Stateless.
#pragma once

#include <cstdint>

// Writes the verify report of the program `g_file_names.nc_program` from the
// figures of the last check run: the path from "NAMING MODE(VERIFY)",
// "Target_VERIFYdir" and "VERIFY SUFFIX", the template "verify_form.def" (or
// the fixed report), appended under "CREATE MODE(VERIFY)" APPEND. Unless
// `silent` is nonzero the saved report is opened in the shell.
// Returns 1 when the report was saved; -1 when it could not be (the "Write
// protect" message was shown, nothing was opened and any old report is left
// as it was).
int write_verify_report(int32_t silent);
