// Dropped files: the uri-list names and the seven passes (see file_drop.h).
#include "app/file_drop.h"

#include "app/colour_table_apply.h"
#include "app/colour_values.h"
#include "app/command_line.h"
#include "app/command_table.h"
#include "app/cursors.h"
#include "app/macro_thread.h"
#include "app/plugin_tables.h"
#include "app/view_area_services.h"
#include "host/settings_values.h"
#include "host/shell_records.h"

// Turns a drop into menu commands: the uri-list text is decoded to names, then each pass scans the
// whole list and acts on the first name that fits it. The definition, work and NC passes store
// their name in g_file_names before they send the command. Definitions go first, then colours, the
// work, the NC program and the macro. The work mark links two passes: it is set once the work
// command has returned and still stands while the NC command is sent.
int32_t g_dropped_work_mark = 0;

namespace {

const FileDropServices* g_drop_services = nullptr;

int send_command(int32_t id) {
  // Set again before each command, whichever sender is used, because the name has already been
  // chosen.
  g_preset_file_request = 1;
  if (g_drop_services != nullptr && g_drop_services->send_command != nullptr)
    return g_drop_services->send_command(id, 0);
  return dispatch_command(id, 0);
}

int start_macro(const std::string& name) {
  if (g_drop_services != nullptr && g_drop_services->start_macro != nullptr) return g_drop_services->start_macro(name);
  return start_macro_thread(name);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Changes only a to z, so the bytes of multi-byte UTF-8 characters pass through and the locale
// plays no part.
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// True when `name` ends with `extension` (upper case), ignoring case.
bool has_extension(const std::string& name, std::string_view extension) {
  // Without this check the unsigned subtraction below would wrap for a name shorter than the
  // extension.
  if (name.size() < extension.size()) return false;
  const size_t start = name.size() - extension.size();
  for (size_t i = 0; i < extension.size(); ++i)
    if (ascii_upper(name[start + i]) != extension[i]) return false;
  return true;
}

bool has_any_extension(const std::string& name, std::initializer_list<std::string_view> extensions) {
  for (std::string_view e : extensions)
    if (has_extension(name, e)) return true;
  return false;
}

bool is_work_file(const std::string& name) {
  return has_any_extension(name, {".DME", ".DMF", ".DMEZ", ".DMFZ", ".STL"}) || choose_loader_for_file(name.c_str()) >= 0;
}

// Defined by exclusion: a name with no extension or an unknown one counts as an NC program, unless
// a work loader claims it.
bool is_nc_program(const std::string& name) {
  return !has_any_extension(name, {".TTL", ".CTL", ".MTL", ".CTC", ".MAC"}) && !is_work_file(name);
}

template <typename Test>
const std::string* first_name(const std::vector<std::string>& names, Test test) {
  // The pointer returned refers into `names`, so it holds only while that vector is unchanged.
  for (const std::string& name : names)
    if (test(name)) return &name;
  return nullptr;
}

// The definition file passes: the extension, the name it fills, the command.
struct DefinitionPass {
  // Must be upper case, since has_extension folds only the file name.
  std::string_view extension;
  std::string FileNames::*name;
  int32_t command;
};

// The table order is the sending order: dropping a.ctl and then b.mtl still sends 32783 before
// 32782.
const DefinitionPass kDefinitionPasses[] = {
    {".MTL", &FileNames::machine_definition, 32783},
    {".CTL", &FileNames::controller_definition, 32782},
    {".TTL", &FileNames::tool_table, 32781},
};

void colour_pass(const std::vector<std::string>& names) {
  const std::string* name = first_name(names, [](const std::string& n) { return has_extension(n, ".CTC"); });
  if (name == nullptr) return;
  if (read_color_file(*name) == 1) apply_colour_table();
  repaint_view_area();
  set_busy_cursor();
}

void work_pass(const std::vector<std::string>& names, int32_t control_down) {
  const std::string* name = first_name(names, is_work_file);
  if (name == nullptr) return;
  // Only the first work name counts: with Ctrl held, a.dme before b.stl loads a.dme as the work.
  // When the first is an STL, this branch returns in either case, so it never replaces the work.
  if (control_down && has_extension(*name, ".STL")) {
    if (g_work_exists_flag.load() == 0) return;
    g_file_names.basic_model = *name;
    send_command(32851);
    return;
  }
  g_file_names.work_file = *name;
  send_command(32784);
  g_dropped_work_mark = 1;
}

}  // namespace

void install_file_drop_services(const FileDropServices* services) { g_drop_services = services; }

std::string percent_decoded_bytes(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so a trailing "%4" is copied as it stands. For "%41"
    // the digits 4 and 1 give 4 * 16 + 1 = 65, the letter A.
    const int high = text[i] == '%' && i + 2 < text.size() ? hex_digit(text[i + 1]) : -1;
    const int low = high >= 0 ? hex_digit(text[i + 2]) : -1;
    if (low < 0) {
      bytes += text[i];
      continue;
    }
    bytes += static_cast<char>(high * 16 + low);
    // Together with the loop's own step this passes both digits, so decoded bytes are not scanned
    // again: "%2541" becomes "%41", not "A".
    i += 2;
  }
  return bytes;
}

std::vector<std::string> dropped_file_names(std::string_view uri_list) {
  std::vector<std::string> names;
  while (!uri_list.empty()) {
    const size_t end = uri_list.find('\n');
    std::string_view line = uri_list.substr(0, end);
    // A last line without a line feed gives npos; npos + 1 would wrap to 0 and the same line would
    // be read forever.
    uri_list = end == std::string_view::npos ? std::string_view() : uri_list.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() < 5 || line[0] == '#') continue;
    std::string scheme(line.substr(0, 5));
    for (char& c : scheme) c = ascii_upper(c);
    if (scheme != "FILE:") continue;
    std::string_view path = line.substr(5);
    if (path.substr(0, 2) == "//") {  // an authority: the host part goes
      // The search starts behind the two slashes: "//host/tmp/a" and "///tmp/a" both leave
      // "/tmp/a".
      const size_t slash = path.find('/', 2);
      if (slash == std::string_view::npos) continue;
      path = path.substr(slash);
    }
    // Decoding comes last, so an encoded slash or line feed cannot be taken for a separator.
    names.push_back(percent_decoded_bytes(path));
  }
  return names;
}

void handle_dropped_files(const std::vector<std::string>& dropped, int32_t control_down) {
  std::vector<std::string> names = dropped;
  // Shortcuts are resolved in the copy before any pass, so the target's extension decides which
  // pass takes it.
  for (std::string& name : names)
    if (has_extension(name, ".LNK")) resolve_shortcut_file(&name);
  for (const DefinitionPass& pass : kDefinitionPasses) {
    const std::string* name = first_name(names, [&pass](const std::string& n) { return has_extension(n, pass.extension); });
    if (name == nullptr) continue;
    g_file_names.*(pass.name) = *name;
    send_command(pass.command);
  }
  colour_pass(names);
  work_pass(names, control_down);
  if (const std::string* name = first_name(names, is_nc_program)) {
    g_file_names.nc_program = *name;
    send_command(32771);
  }
  if (const std::string* name = first_name(names, [](const std::string& n) { return has_extension(n, ".MAC"); }))
    start_macro(*name);
  g_dropped_work_mark = 0;
}
