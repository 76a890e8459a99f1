// The running program's folder; see program_folder.h.
#include "platform/program_folder.h"

#include <filesystem>
#include <system_error>

// Follows the kernel's link to the running executable and keeps the parent folder, adding '/'
// unless it already ends in one, as the root does.
std::string program_folder() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || exe.empty()) return "";
  std::string folder = exe.parent_path().string();
  if (folder.empty()) return "";
  if (folder.back() != '/') folder += '/';
  return folder;
}
