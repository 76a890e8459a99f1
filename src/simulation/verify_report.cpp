// The verify report's file: name, save and template lookup; see
// verify_report.h.
#include "simulation/verify_report.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "host/messages.h"
#include "host/ui_language.h"
#include "platform/atomic_file.h"
#include "platform/file_open.h"
#include "platform/line_reader.h"
#include "platform/paths.h"
#include "platform/program_folder.h"
#include "simulation/verify_template.h"

namespace {

// Any other mode value, not just 2, takes the branch that builds the name from the NC path.
constexpr int32_t kNamingFixed = 1;
constexpr const char* kTemplateName = "verify_form.def";

// Copies the old report, when there is one, into the new file.
bool copy_old_report(const std::string& path, std::FILE* out) {
  std::FILE* in = open_file(path.c_str(), "rb");
  if (in == nullptr) return true;  // nothing to keep yet
  char buffer[65536];
  size_t n = 0;
  bool ok = true;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
    if (std::fwrite(buffer, 1, n, out) != n) ok = false;
  // fread returns 0 both at the end and on a read error. Only ferror tells them apart, and without
  // it a half-read old report would be saved in place of the whole one.
  if (std::ferror(in)) ok = false;
  std::fclose(in);
  return ok;
}

// Creates `folder` (one level) when it is missing. True when it exists now.
bool make_report_folder(const std::string& folder) {
  std::string resolved;
  if (resolve_file_path(folder, &resolved, nullptr) < 0) return false;
  std::error_code error;
  std::filesystem::create_directory(resolved, error);
  // create_directory returns false without an error when the folder already exists, so its result
  // is not used; the error code and the state on disk decide.
  return !error && std::filesystem::is_directory(resolved, error);
}

void show_write_protect(const std::string& path) {
  show_message(ui_text("書き込み禁止", "Write protect"), path.c_str());
}

}  // namespace

std::string verify_report_path(const std::string& nc_path, int32_t naming_mode,
                               const std::string& folder, const std::string& suffix) {
  std::string name;
  if (naming_mode == kNamingFixed) {
    name = join_dir_and_file_name(folder, "verify.");
  } else {
    name = nc_path;
    // Scans back from the end and stops at the first separator, so a dot in a folder name is left
    // alone. "C:\nc.1\O100.NC" with suffix "txt" gives "C:\nc.1\O100_verify.txt", and
    // "C:\nc.1\O100" gives the same.
    for (size_t i = name.size(); i-- > 0;) {
      if (name[i] == '.') {
        name.erase(i);
        break;
      }
      if (name[i] == '\\' || name[i] == '/') break;
    }
    name += "_verify.";
  }
  return name + suffix;
}

std::string find_verify_template() {
  std::FILE* here = open_file(kTemplateName, "r");
  if (here != nullptr) {
    std::fclose(here);
    return kTemplateName;
  }
  std::string folder = program_folder();
  if (folder.empty()) return "";
  std::string beside = folder + kTemplateName;
  std::FILE* there = open_file(beside.c_str(), "r");
  if (there == nullptr) return "";
  std::fclose(there);
  return beside;
}

int save_verify_report(const std::string& path, int32_t append, const std::string& folder,
                       const std::string& template_path, VerifyReportSources& sources) {
  AtomicFileWriter writer;
  // The conditions run left to right: the folder is created only after the first attempt has
  // failed, and the second attempt is made only when the folder then exists.
  if (begin_atomic_write(writer, path) != 1 &&
      (folder.empty() || !make_report_folder(folder) || begin_atomic_write(writer, path) != 1)) {
    show_write_protect(path);
    return -1;
  }
  // The old text has to go in before any new text, because the finished temporary file takes the
  // place of the whole report. A failed copy abandons the save, so the old report stays complete.
  if (append == 1 && !copy_old_report(path, writer.file)) {
    abandon_atomic_write(writer);
    show_write_protect(path);
    return -1;
  }
  LineReader reader;
  // An empty path and a template that does not open both lead to the fixed report; neither counts
  // as a failure.
  if (!template_path.empty() && open_line_reader(reader, template_path) == 1) {
    expand_verify_template(reader, writer.file, sources);
    close_line_reader(reader);
  } else {
    write_fixed_verify_report(writer.file, sources);
  }
  if (commit_atomic_write(writer) != 1) {
    show_write_protect(path);
    return -1;
  }
  return 1;
}
