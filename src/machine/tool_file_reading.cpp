// Line reading with the length cut and the file-name helpers of the tool
// file readers. Stateless.
#include "machine/tool_file_reading.h"

#include "host/messages.h"
#include "machine/machine_definition.h"
#include "platform/paths.h"

int read_cut_line(LineReader& reader, char* buffer, int limit) {
  int count = read_line_piece(reader, buffer, limit);
  // Also guards the `count - 1` index below against a zero or negative count.
  if (count <= 0) return -1;
  if (buffer[count - 1] == '\n') return count;
  char rest[256];
  int more;
  // Drains the overlong line in pieces up to its '\n' or the end of the file, so that the next
  // call starts on a fresh line and not in the middle of this one.
  while ((more = read_line_piece(reader, rest, 255)) > 0) {
    if (rest[more - 1] == '\n') break;
  }
  return count;
}

std::string complete_arbor_file_name(const std::string& name, const std::string& tool_table_name) {
  // Even a relative folder in the name counts as a folder and stops the completion.
  if (name.find_first_of("\\/") != std::string::npos) return name;
  return path_drive_and_dir(tool_table_name) + name;
}

int report_drive_letter_name(const std::string& name) {
  if (!has_drive_letter(name)) return 0;
  show_message(name.c_str(), kDriveLetterCaption);
  return 1;
}
