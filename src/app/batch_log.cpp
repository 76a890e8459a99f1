// The run log and the output file opener. This file owns the run log
// stream; it installs itself as the run log writer while the log is open.
#include "app/batch_log.h"

#include <errno.h>
#include <sys/stat.h>

#include <ctime>

#include "app/text_encoding.h"
#include "host/messages.h"
#include "host/run_log.h"
#include "host/settings_values.h"
#include "host/ui_language.h"
#include "platform/file_open.h"
#include "platform/paths.h"

namespace {

std::FILE* g_batch_log = nullptr;

constexpr const char* kFullWidthColon = "\xEF\xBC\x9A";

// Creates the last level of `folder` ('\' read as '/'); its parent must exist.
void create_one_folder_level(const std::string& folder) {
  // Backslashes become '/' and trailing separators are dropped, so "out\logs\" is made as
  // "out/logs"; a lone "/" is kept.
  std::string path = folder;
  for (char& c : path)
    if (c == '\\') c = '/';
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // The result is not looked at: whether the folder was made, existed or could not be made shows
  // in the caller's second open.
  mkdir(path.c_str(), 0777);
}

// Only ENOENT leads to a second try, so a refused or locked file fails at once and creates no
// folder. Clearing errno first keeps an older ENOENT from being taken for this open's.
std::FILE* open_creating_folder(const std::string& path, const char* mode, const std::string& folder) {
  errno = 0;
  std::FILE* file = open_file(path.c_str(), mode);
  if (file || errno != ENOENT || folder.empty()) return file;
  create_one_folder_level(folder);
  return open_file(path.c_str(), mode);
}

}  // namespace

int open_batch_log() {
  // A second call while the log is open keeps the stream and its writer.
  if (g_batch_log) return 1;
  const std::string& folder = g_output_file_settings.log_folder;
  std::string path = folder.empty() ? std::string(kBatchLogFileName) : join_dir_and_file_name(folder, kBatchLogFileName);
  g_batch_log = open_creating_folder(path, "ab", folder);
  if (!g_batch_log) return 0;
  install_run_log_writer(write_batch_log_text);
  return 1;
}

void write_batch_log_line(const char* text) {
  if (!g_batch_log) return;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::fprintf(g_batch_log, "%04d/%02d/%02d %02d:%02d:%02d%s", local.tm_year + 1900, local.tm_mon + 1,
               local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, kFullWidthColon);
  std::string name = text_to_utf8(text ? text : "");
  // The cast matters: where char is signed, the bytes of multi-byte UTF-8 characters are negative
  // and would all turn into '?'.
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  std::fputs(name.c_str(), g_batch_log);
  // Flushed after each write, so the text already written outlasts a run that ends abruptly.
  std::fflush(g_batch_log);
}

void write_batch_log_text(const char* text) {
  if (!g_batch_log || !text) return;
  std::fputs(text, g_batch_log);
  std::fflush(g_batch_log);
}

void close_batch_log() {
  if (!g_batch_log) return;
  // The writer is removed before fclose, since until the pointer is reset write_batch_log_text
  // would still take the closed stream for an open one.
  install_run_log_writer(nullptr);
  std::fclose(g_batch_log);
  g_batch_log = nullptr;
}

bool batch_log_is_open() { return g_batch_log != nullptr; }

std::FILE* open_output_file(int append, const std::string& path, const std::string& folder, int report) {
  std::FILE* file = open_creating_folder(path, append ? "ab" : "wb", folder);
  if (!file && report == 1) show_message(ui_text("書き込み保護されています", "Write protect"), path.c_str());
  return file;
}
