// Writing the verify report of the selected NC program after a check run:
// the report's name and folder from the settings, the template
// "verify_form.def" (or the fixed report), the save through a temporary file,
// and opening the result in the shell. Stateless; the figures come from the
// check run, the cycle-time totals and the offset table.
#pragma once

#include <cstdint>
#include <string>

struct VerifyReportSources;

// The report's path for NC program `nc_path` under "NAMING MODE(VERIFY)"
// `naming_mode` (1 FIXED: "verify." in `folder`; 2 AUTO: the NC path with
// its extension replaced by "_verify."), with `suffix` appended.
std::string verify_report_path(const std::string& nc_path, int32_t naming_mode,
                               const std::string& folder, const std::string& suffix);

// Writes the report of `sources` to `path`: created new, or, with `append` 1,
// the old report followed by the new text. The text is expanded from
// `template_path` when that file opens, else the fixed report is written.
// The report is saved through a temporary file beside it; when its folder is
// missing and `folder` is not empty, that folder is created (one level) and
// the save tried once more.
// Returns 1 when the report was saved; -1 when it could not be (the message
// "Write protect" with the path as caption was shown, and any old report is
// left as it was).
int save_verify_report(const std::string& path, int32_t append, const std::string& folder,
                       const std::string& template_path, VerifyReportSources& sources);

// Finds "verify_form.def": in the current folder, else in the program's own
// folder. Returns its path, or "" when neither has it.
std::string find_verify_template();
