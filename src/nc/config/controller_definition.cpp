// The controller definition reader: reset, line loop, and the derivation at
// the end of a read, including the deletion of the WAIT M-CODE hand-shake
// files. Stateless; see the header for the owners of what it fills.
#include "nc/config/controller_definition.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "host/frame_services.h"
#include "host/messages.h"
#include "host/scene_dirty_flags.h"
#include "host/settings_values.h"
#include "nc/config/controller_file_state.h"
#include "nc/config/controller_keys.h"
#include "nc/config/controller_settings.h"
#include "nc/config/nc_program_store.h"
#include "nc/config/nc_records.h"
#include "nc/config/offset_memory.h"
#include "nc/config/plane_axes.h"
#include "nc/config/program_origin.h"
#include "platform/line_reader.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kControllerLineLimit = 1023;
constexpr const char* kDriveLetterCaption = "Drive letters are not supported.";

void reset_before_read() {
  reset_controller_settings();
  free_nc_text_replacements();
  free_nc_memory_programs();
  clear_offset_memories_for_read();
  g_work_offset_table.index_in_use = 1;
  g_work_offset_table.saved_index = 1;
  clear_modes_for_controller_read();
  NcModalState& modal = g_nc_modal_state;
  modal.plane_code = g_controller_settings.initial_plane;
  modal.tcp_mode = g_controller_settings.tool_centre_control;
  modal.cutting_state = g_controller_settings.cutting_state_at_reset;
  for (int axis = 0; axis < 3; axis++) {
    g_scaling_mirror_state.scale_effect[axis] = 1;
    g_scaling_mirror_state.axis_factors[axis] = 1.0;
  }
}

void report_drive_letter(const std::string& name) {
  if (has_drive_letter(name)) show_message(name.c_str(), kDriveLetterCaption);
}

// True when no component of `path` (an existing file) is a symbolic link.
bool reached_without_links(const std::string& path) {
  std::error_code error;
  fs::path real = fs::canonical(path, error);
  if (error) return false;
  fs::path plain = fs::absolute(path, error);
  if (error) return false;
  return real == plain.lexically_normal();
}

// Deletes the hand-shake file `name`, a plain name in the controller
// definition's folder, when it is a regular file that can be opened for
// reading and is reached without a symbolic link.
void delete_wait_file_in_memory(const std::string& name) {
  if (!is_plain_wait_file_name(name)) return;
  if (has_drive_letter(name)) {
    report_drive_letter(name);
    return;
  }
  std::string resolved;
  int found = resolve_file_path(path_drive_and_dir(g_file_names.controller_definition) + name, &resolved, nullptr);
  if (found != 1) return;
  struct stat status;
  if (lstat(resolved.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
  if (!reached_without_links(resolved)) return;
  int fd = open(resolved.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened;
  bool same_file = fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_ino == status.st_ino &&
                   opened.st_dev == status.st_dev;
  close(fd);
  if (same_file) unlink(resolved.c_str());
}

// As above; returns false when memory ran out (the file is then kept).
bool delete_wait_file(const std::string& name) {
  try {
    delete_wait_file_in_memory(name);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void build_axis_labels() {
  ControllerSettings& s = g_controller_settings;
  const char letters[kAxisLabelCount] = {s.char_letters[0], s.char_letters[1], s.char_letters[2],
                                         s.rotary_letters[0], s.rotary_letters[1]};
  for (int axis = 0; axis < kAxisLabelCount; axis++) {
    s.axis_labels[axis][0] = '\t';
    s.axis_labels[axis][1] = letters[axis];
    s.axis_labels[axis][2] = '\0';
  }
}

void set_rotary_reversed_flags() {
  ControllerSettings& s = g_controller_settings;
  for (int axis = 0; axis < 2; axis++) {
    char letter = s.rotary_letters[axis];
    bool named = letter >= 'A' && letter <= 'C';
    s.rotary_reversed[axis] = named ? s.rotary_letter_reversed[letter - 'A'] : 0;
  }
}

// The derivation at the end of every read. Returns false when memory ran out
// for a hand-shake file name (that file is kept; the rest is done).
bool derive_after_read() {
  ControllerSettings& s = g_controller_settings;
  bool deleted_all = true;
  for (const WaitMCodeEntry& entry : s.wait_m_codes) deleted_all = delete_wait_file(entry.file_name) && deleted_all;
  build_axis_labels();
  set_rotary_reversed_flags();
  derive_plane_axis_mapping();
  update_plane_axes();
  NcModalState& modal = g_nc_modal_state;
  modal.length_offset_axis = modal.default_length_axis;
  update_common_offset_frame();
  set_program_origin_from_work_offset();
  if (s.length_offset_type == kLengthOffsetFanucB) modal.length_offset_axis = modal.normal_axis;
  if (s.heidenhain_dialect) {
    s.eor = ' ';
    s.decimal_point_mode = kDecimalPointNormal;
  }
  mark_scene_display_list(kFramesDisplayList);
  return deleted_all;
}

int read_lines(LineReader& reader) {
  ControllerReadState state;
  char line[kControllerLineLimit + 1];
  bool out_of_memory = false;
  while (read_line_piece(reader, line, kControllerLineLimit) > 0) {
    if (read_controller_line(line, &state) < 0) out_of_memory = true;
  }
  if (line_reader_failed(reader)) return kControllerReadFailed;
  return out_of_memory ? kControllerReadNoMemory : 1;
}

}  // namespace

int read_controller_definition() {
  reset_before_read();
  record_controller_file_time();
  const std::string& name = g_file_names.controller_definition;
  LineReader reader;
  int code = kControllerReadNotOpened;
  if (open_line_reader(reader, name) < 0) {
    g_controller_file_state.file_state = kControllerFileMissing;
    report_drive_letter(name);
  } else {
    g_controller_file_state.file_state = kControllerFileRead;
    code = read_lines(reader);
    close_line_reader(reader);
  }
  if (!derive_after_read() && code == 1) code = kControllerReadNoMemory;
  return code;
}
