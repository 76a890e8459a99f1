// Pieces the run reports share: the output file opener and closer, the position texts
// and the report names made from the NC path. Stateless.
#include "simulation/run_report_files.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "host/messages.h"
#include "host/ui_language.h"
#include "machine/positions.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/nc_run_status.h"
#include "platform/numbers.h"
#include "platform/paths.h"

namespace {

// Reports go through an atomic save: opening it gives the stream, texts are written to that
// stream, and closing commits them to the target. The text builders turn a lack of memory into an
// empty string, which the writer counts as nothing to write, so no exception leaves them for that
// reason.
constexpr const char* kWriteProtectEnglish = "Write protect";
constexpr const char* kWriteProtectJapanese = "書き込み禁止";

// Success is judged by the error code and not by the returned bool, since create_directory also
// returns false without an error when the folder already exists.
bool create_folder(const char* folder) {
  std::string resolved;
  std::string error;
  if (resolve_file_path(folder, &resolved, &error) < 0) return false;
  std::error_code code;
  std::filesystem::create_directory(resolved, code);
  return !code;
}

}  // namespace

int open_output_file(AtomicFileWriter& save, int append, const char* path, const char* folder, int show_error) {
  // This comes before the path test, so a null path also ends a save that was in progress.
  abandon_atomic_write(save);
  if (!path) return -1;
  auto begin = [&] {
    try {
      const std::string target = path;
      // The target string can itself run out of memory; the handler turns that into a failure
      // code, so it takes the same retry and message route as a failed open.
      return append == 1 ? begin_atomic_append(save, target) : begin_atomic_write(save, target);
    } catch (const std::bad_alloc&) {
      return kAtomicWriteTempFailed;
    }
  };
  int begun = begin();
  // The folder is touched only after a first failure, and the second try is made only when the
  // folder is there.
  if (begun != 1 && folder && folder[0] && create_folder(folder)) begun = begin();
  if (begun != 1 && show_error == 1) show_message(ui_text(kWriteProtectJapanese, kWriteProtectEnglish), path);
  return begun == 1 ? 1 : -1;
}

int close_output_file(AtomicFileWriter& save) {
  if (!save.file) return 0;
  return commit_atomic_write(save) == 1 ? 1 : -1;
}

std::string format_nc_position_text() {
  try {
    const NcInputStack& stack = g_nc_input_stack;
    const int32_t depth = stack.call_depth.load();
    std::string text;
    // Depth counts from 1 while the levels count from 0, so depth 2 reads levels[1]. A depth
    // outside the array falls back to the main program's counter.
    if (depth > 0 && depth <= kMaxCallDepth) {
      const NcInputLevel& level = stack.levels[depth - 1];
      text = level.program_name;
      text += ':';
      text += std::to_string(level.line_counter.load());
    } else {
      text = std::to_string(g_nc_run_status.line_counter.load());
    }
    text += ':';
    text += g_nc_run_status.line;
    return text;
  } catch (const std::bad_alloc&) {
    return std::string();
  }
}

std::string format_step_position_text() {
  try {
    double tip[3];
    double axis[3];
    double machine[5];
    get_tool_pose(tip, axis);
    get_machine_position(machine);
    std::string text = "X" + format_double(tip[0], 6) + "Y" + format_double(tip[1], 6) + "Z" + format_double(tip[2], 6);
    text += g_controller_settings.rotary_letters[0];
    text += format_double(machine[3], 6);
    text += g_controller_settings.rotary_letters[1];
    text += format_double(machine[4], 6);
    return text;
  } catch (const std::bad_alloc&) {
    return std::string();
  }
}

std::string replace_nc_extension(const std::string& nc_path, const char* suffix) {
  try {
    const size_t separator = nc_path.find_last_of("\\/");
    const size_t dot = nc_path.find_last_of('.');
    // A dot inside a folder name is no extension: "C:\jobs.v2\part" has its last dot before the
    // last separator, so the suffix is appended to the whole path.
    const bool has_extension = dot != std::string::npos && (separator == std::string::npos || dot > separator);
    std::string name = has_extension ? nc_path.substr(0, dot) : nc_path;
    name += suffix ? suffix : "";
    return name;
  } catch (const std::bad_alloc&) {
    return std::string();
  }
}

int write_report_text(std::FILE* stream, const std::string& text) {
  if (!stream || text.empty()) return 0;
  // A partial write counts as an error, though part of the text may already be in the stream.
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() ? 1 : -1;
}
