// The external editor (see external_editor.h). This file owns
// `g_editor_link_state` and the pending line notices.
#include "app/external_editor.h"

#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/plugin_loader.h"
#include "app/plugin_tables.h"
#include "app/profile_file.h"
#include "app/program_starter.h"
#include "app/settings_file.h"
#include "app/x11_client_windows.h"
#include "host/editor_link.h"
#include "host/progress.h"
#include "host/settings_reader_services.h"
#include "host/settings_values.h"
#include "host/simulation_run_state.h"
#include "nc/nc_run_status.h"
#include "platform/paths.h"

// Opens the NC program in an external editor and moves that editor to the line being worked on.
// Opening recognises the editor by its program name, prepares the window titles to expect, starts
// it and polls the desktop for its window. Line changes go to an entry of the editor plug-in when
// it offers one; otherwise a recognised editor is started again with the line in its options.
// Notices from the interpreter's thread are merely stored in atomics, and take effect when
// serve_editor_line_notices is called.
EditorLinkState g_editor_link_state;

namespace {

// The notices the interpreter's thread posts: the last line and whether a
// jump (rather than a move) is pending. A jump is never replaced by a move.
std::atomic<int32_t> g_notice_line{0};
// One slot, not a queue: several notices between two servings shrink to one, with the last line
// posted.
std::atomic<int32_t> g_notice_kind{0};  // 0 none, 1 move, 2 jump
std::atomic<int32_t> g_notice_extra{0};
constexpr int32_t kNoticeMove = 1;
constexpr int32_t kNoticeJump = 2;

const PluginSlot& editor_plugin() { return plugin_slot(kPluginEditor); }

bool editor_plugin_loaded() { return editor_plugin().library != nullptr; }

// Callers take a null result to mean that the plug-in route is not available for this entry and go
// on to the next way.
template <typename Entry>
Entry* editor_entry(int entry) {
  return plugin_entry<Entry>(editor_plugin(), entry);
}

std::string lower(std::string text) {
  // The cast matters for bytes above 127, such as those of UTF-8 names, because tolower is
  // undefined for negative values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The path's last characters are `name`, or the ones just before its last
// four are (a dot and a three-letter extension); case ignored.
bool name_at_end(const std::string& path, const std::string& name) {
  // Example: for the name "tool", both "/bin/Tool" and "/bin/tool.exe" match. The four skipped
  // characters are not looked at.
  const std::string p = lower(path), n = lower(name);
  if (p.size() >= n.size() && p.compare(p.size() - n.size(), n.size(), n) == 0) return true;
  return p.size() >= n.size() + 4 && p.compare(p.size() - 4 - n.size(), n.size(), n) == 0;
}

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

int64_t now_ms() {
  // The monotonic clock keeps the restart interval right when the system time is set.
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

std::string absolute_path(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // The normal form removes "." and ".." by text alone, without resolving symbolic links; on an
  // error the path is used as given.
  return error ? path : absolute.lexically_normal().string();
}

void set_titles(int32_t kind, const std::string& nc_path) {
  EditorLinkState& s = g_editor_link_state;
  const std::string file = path_file_name(nc_path);
  // Cleared first, because the window tests skip an empty title; a kind that sets none of them
  // therefore matches no window.
  for (std::string& title : s.titles) title.clear();
  if (kind == kEditorHidemaru) {
    // The closing blank is also the first character of the title suffix; match_editor_window
    // relies on it when it takes the size less one as the suffix position.
    s.titles[0] = nc_path + " ";
    s.titles[1] = file + " ";
  } else if (kind == kEditorTeraPad) {
    s.titles[0] = file + " - TeraPad";
    s.titles[1] = file + " * - TeraPad";
  } else if (kind == kEditorK2Editor) {
    s.titles[2] = file + "[" + path_drive_and_dir(nc_path) + "] - K2Editor";
    s.titles[0] = nc_path + " - K2Editor";
    s.titles[1] = file + " - K2Editor";
    // Built from the third title, which must be set before it.
    s.titles[3] = "[変更]" + s.titles[2];
  }
}

// Starts the editor again on the NC file with the line template, when the
// template names the line.
void restart_editor_at_line(int32_t line) {
  const std::string& option_template = g_editor_link.option_template;
  // Without "%2" a new start could not carry the line, so the editor is left alone.
  if (option_template.find("%2") == std::string::npos) return;
  std::vector<std::string> argv = {g_editor_link.program};
  for (std::string& word : expand_editor_option_template(option_template, g_editor_link_state.shown_file, line))
    argv.push_back(std::move(word));
  start_program(argv);
  // Read by move_external_editor_line, which spaces out restarts during a run.
  g_editor_link_state.last_restart_ms = now_ms();
}

// The title test of one window for the kinds 2 and 3: exactly one of the
// titles.
bool title_is_one_of(const std::string& title, const int* order, int count) {
  for (int i = 0; i < count; i++) {
    const std::string& wanted = g_editor_link_state.titles[order[i]];
    // The test for an empty title keeps untitled windows from matching an unused entry.
    if (!wanted.empty() && title == wanted) return true;
  }
  return false;
}

// The process start time of `pid` (clock ticks since boot), 0 unknown.
long long process_start_time(int32_t pid) {
  if (pid <= 0) return 0;
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The process name stands in parentheses and may itself hold blanks or parentheses, so counting
  // starts after the last ")".
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  long long value = 0;
  // Field 2 ends at that parenthesis and each blank opens the next one, so the number after the
  // 20th blank is field 22, the start time.
  int field = 2;
  for (size_t i = close + 1; i < text.size() && field < 22; i++) {
    if (text[i] == ' ') {
      field++;
      if (field == 22) value = std::atoll(text.c_str() + i + 1);
    }
  }
  return value;
}

// One look at the desktop's windows for the editor of `kind`. Returns the
// window, 0 none yet, or -1 when windows cannot be listed here.
int64_t look_for_editor_window(int32_t kind, const std::string& nc_path) {
  std::vector<ClientWindow> windows;
  // Kept apart from 0 so that the caller stops waiting at once instead of polling to the end.
  if (list_client_windows(&windows) < 0) return -1;
  if (kind == kEditorTeraPad || kind == kEditorK2Editor) {
    static const int kTeraPadOrder[] = {0, 1};
    static const int kK2EditorOrder[] = {2, 0, 1, 3};
    for (const ClientWindow& w : windows) {
      if (kind == kEditorTeraPad ? title_is_one_of(w.title, kTeraPadOrder, 2) : title_is_one_of(w.title, kK2EditorOrder, 4))
        return w.id;
    }
    return 0;
  }
  uint32_t best = 0, idle_frame = 0;
  long long best_start = -1;
  for (const ClientWindow& w : windows) {
    const int match = match_editor_window(w.title, nc_path);
    if (match == 1) idle_frame = w.id;
    if (match != 2) continue;
    const long long start = process_start_time(w.pid);
    // Among several matching windows the one of the youngest process wins. An unknown start time
    // counts as 0, which still beats the initial -1, and on a tie the first one listed stays.
    if (start > best_start) {
      best = w.id;
      best_start = start;
    }
  }
  return best != 0 && best == idle_frame ? 0 : best;
}

// Polls every 100 ms, at most kEditorWindowWaitMs, for the editor's window.
uint32_t wait_for_editor_window(int32_t kind, const std::string& nc_path) {
  // Blocks the calling thread while it waits. A return of 0 covers both a timeout and a desktop
  // whose windows cannot be listed.
  for (int waited = 0; waited < kEditorWindowWaitMs; waited += 100) {
    const int64_t window = look_for_editor_window(kind, nc_path);
    if (window < 0) return 0;
    if (window > 0) return static_cast<uint32_t>(window);
    const timespec pause = {0, 100 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  return 0;
}

void post_move(int32_t, int32_t line) {
  // The line is stored before the kind, so whoever takes the kind finds a line to go with it.
  g_notice_line.store(line);
  int32_t none = 0;
  // Succeeds only from "none": a pending jump stays a jump, though it now carries this newer line.
  g_notice_kind.compare_exchange_strong(none, kNoticeMove);
}

void post_jump(int32_t, int32_t line, int32_t extra) {
  g_notice_line.store(line);
  g_notice_extra.store(extra);
  // Stored last, after line and extra, because the kind is what announces the notice; it replaces
  // a pending move.
  g_notice_kind.store(kNoticeJump);
}

// Has static lifetime because install_editor_line_notices hands out its address.
const EditorServices kLineNotices = {post_move, post_jump};

}  // namespace

void reset_editor_link_state() {
  g_editor_link_state = EditorLinkState{};
  g_notice_line = 0;
  g_notice_kind = 0;
  g_notice_extra = 0;
}

int32_t choose_editor_macro_command() {
  const int32_t n = g_editor_link.macro_number;
  int32_t& id = g_editor_link_state.macro_command_id;
  // Examples: 0 gives 145, 16 gives 205, 31 gives 234, and 80 gives 283, the same id as -1. From
  // 81 on, the id chosen before stays.
  if (n == -1) id = 283;
  else if (n < 16) id = n + 145;
  else if (n < 31) id = n + 189;
  else if (n < 81) id = n + 203;
  return id;
}

std::string editor_macro_file_path() {
  const std::string& name = g_editor_link.macro_name;
  // A name with a separator is taken as a path of its own; any other is placed in the folder of
  // the editor program.
  if (name.find('\\') != std::string::npos || name.find('/') != std::string::npos) return name;
  const std::string& program = g_editor_link.program;
  const std::string low = lower(program);
  // The number of characters to cut from the end of the program path to leave its folder. The
  // default 9 fits a five-letter name with a four-character extension; the cases below handle the
  // eight-letter name without and with one (8 and 12) and the five-letter name alone (5).
  size_t cut = 9;
  if (ends_with(low, "hidemaru")) cut = 8;
  else if (low.size() >= 12 && low.compare(low.size() - 12, 8, "hidemaru") == 0) cut = 12;
  else if (ends_with(low, "maruo")) cut = 5;
  // Keeps the subtraction below from wrapping when the path is shorter than the cut.
  if (cut > program.size()) cut = program.size();
  return program.substr(0, program.size() - cut) + name;
}

// Returns 1 when written, 0 when this kind uses no macro file, and -1 when the file could not be
// opened or closed properly.
int write_editor_line_macro(int32_t editor_kind, int32_t line) {
  if (editor_kind != kEditorHidemaru) return 0;
  std::FILE* file = std::fopen(editor_macro_file_path().c_str(), "wb");
  if (!file) return -1;
  std::fprintf(file, "moveto 0,%d;\n", line > 0 ? line - 1 : 0);
  // Buffered text may reach the disk only at the close, so its result decides about success.
  return std::fclose(file) == 0 ? 1 : -1;
}

// Takes the plug-in and its settings entries out of use, then reads the option template again from
// the settings file, with "%1" when the key is absent.
void reset_editor_plugin_and_read_exec_option() {
  PluginSlot& editor = plugin_slot(kPluginEditor);
  unload_plugin_slot(&editor);
  install_editor_plugin_setting_entries(nullptr);
  ProfileFile profile;
  load_profile_file(&profile, g_file_names.settings_path);
  g_editor_link.option_template = read_profile_string(profile, kSectionExecEditor, "EXEC_OPTION", "%1", 255);
}

int32_t recognise_editor(const std::string& nc_path) {
  EditorLinkState& s = g_editor_link_state;
  const std::string& program = g_editor_link.program;
  int32_t kind = -1;  // -1: the kind stays
  if (name_at_end(program, "maruo")) {
    kind = kEditorHidemaru;
    s.editor_name = "Maruo";
    s.title_suffix = " - Maruo";
    // Eight characters cover this whole suffix; the other branch compares just the first three,
    // the dash with its blanks.
    s.suffix_match_count = 8;
  } else if (name_at_end(program, "hidemaru")) {
    kind = kEditorHidemaru;
    s.editor_name = "秀丸エディタ";
    s.title_suffix = " - 秀丸";
    s.suffix_match_count = 3;
  } else if (name_at_end(program, "terapad")) {
    kind = kEditorTeraPad;
  } else if (name_at_end(program, "K2editor")) {
    kind = kEditorK2Editor;
  } else if (name_at_end(program, "MIW")) {
    // Sets the quote mark but leaves the kind at -1, so the function returns early below.
    s.quote_at_end = 1;
  } else if (name_at_end(program, "notepad")) {
    kind = kEditorOther;
  }
  // An unrecognised program keeps the present kind, titles, template and plug-in.
  if (kind < 0) return g_editor_link.editor_kind.load();
  // An editor recognised by name is driven through restarts and its window, so a loaded plug-in is
  // given up. This comes before the template test below because it reads the template again.
  if (editor_plugin_loaded()) reset_editor_plugin_and_read_exec_option();
  g_editor_link.editor_kind = kind;
  set_titles(kind, nc_path);
  if (kind == kEditorOther) return kind;
  // A template of two characters, such as the default "%1", has no room for a line option; it is
  // replaced by one with "%2", which restart_editor_at_line needs.
  if (g_editor_link.option_template.size() == 2)
    g_editor_link.option_template = kind == kEditorTeraPad ? "/j=%2 %1" : "/j%2 %1";
  if (kind == kEditorHidemaru) {
    choose_editor_macro_command();
    write_editor_line_macro(kind, 1);
  }
  return kind;
}

std::vector<std::string> expand_editor_option_template(const std::string& option_template, const std::string& nc_path,
                                                       int32_t line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  for (size_t i = 0; i < option_template.size(); i++) {
    const char c = option_template[i];
    if (c == ' ' || c == '\t') {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
      continue;
    }
    // Set before the replacement, so "%1" with an empty path still yields an argument, an empty
    // one.
    in_word = true;
    // A "%" followed by anything else, or at the end, is copied as it stands.
    if (c == '%' && i + 1 < option_template.size() && (option_template[i + 1] == '1' || option_template[i + 1] == '2')) {
      word += option_template[i + 1] == '1' ? nc_path : std::to_string(line);
      i++;
      continue;
    }
    word += c;
  }
  if (in_word) words.push_back(word);
  return words;
}

int32_t editor_template_line() {
  const int32_t picked = g_editor_link_state.picked_line;
  // A picked line may be negative and counts by its size: -35 gives 35. With 0 the run's line
  // counter is used, raised to at least 1.
  if (picked != 0) return picked < 0 ? -picked : picked;
  const int32_t line = g_nc_run_status.line_counter.load();
  return line < 1 ? 1 : line;
}

// Returns 2 for a window that shows the NC file, 1 for one titled with the editor's name or its
// beginning, and 0 for others.
int match_editor_window(const std::string& title, const std::string& nc_path) {
  const EditorLinkState& s = g_editor_link_state;
  if (title.empty()) return 0;
  const bool idle = s.editor_name.compare(0, title.size(), title) == 0 && title.size() <= s.editor_name.size();
  size_t suffix_at = std::string::npos;
  if (title.compare(0, s.titles[0].size(), s.titles[0]) == 0 && !s.titles[0].empty()) {
    // Example: with the first title "/nc/a.nc " of nine characters, the suffix is expected at
    // index 8, where the blank before the dash stands.
    suffix_at = s.titles[0].size() - 1;
  } else if (!s.titles[1].empty() && title.compare(0, s.titles[1].size(), s.titles[1]) == 0) {
    suffix_at = s.titles[1].size() - 1;
  } else if (nc_path.size() >= 64 && !s.titles[1].empty()) {
    // A long path is shortened in the title: the file name (the second title
    // without its blank) stands right before the suffix.
    const size_t file = s.titles[1].size() - 1;
    const size_t suffix = s.title_suffix.size();
    // The size test comes first because the positions are unsigned and would wrap for a shorter
    // title.
    if (title.size() >= file + suffix && title.compare(title.size() - suffix - file, file, s.titles[1], 0, file) == 0)
      suffix_at = title.size() - suffix;
  }
  if (suffix_at != std::string::npos) {
    const size_t need = static_cast<size_t>(s.suffix_match_count);
    // A wrong suffix is not final; the title can still count as the idle editor below.
    if (title.compare(suffix_at, need, s.title_suffix, 0, need) == 0) return 2;
  }
  return idle ? 1 : 0;
}

int open_nc_file_in_editor() {
  EditorLinkState& s = g_editor_link_state;
  EditorLink& link = g_editor_link;
  if (g_file_names.nc_program.empty()) return 0;
  const std::string nc_path = absolute_path(g_file_names.nc_program);
  // The same file in a known window is just brought to the front, with no second start; upper and
  // lower case count as equal.
  if (s.window != 0 && lower(s.shown_file) == lower(nc_path)) {
    activate_client_window(s.window);
    return 2;
  }
  // Must precede the expansion of the template, since it may replace the template, and the entry
  // lookups below, since it may unload the plug-in.
  const int32_t kind = recognise_editor(nc_path);
  std::vector<std::string> argv = {link.program};
  for (std::string& word : expand_editor_option_template(link.option_template, nc_path, editor_template_line()))
    argv.push_back(std::move(word));
  const int started = start_program(argv);
  // Stays 0 until a window is found, so a failed start leaves the editor unlinked.
  link.linked = 0;
  const bool plugin_jumps = editor_entry<ZmEditorLineEntry>(kEditorJump) != nullptr;
  link.follows_jumps = plugin_jumps || (kind >= kEditorHidemaru && kind <= kEditorK2Editor) ? 1 : 0;
  s.shown_file = nc_path;
  if (ZmEditorFindWindowEntry* find_window = editor_entry<ZmEditorFindWindowEntry>(kEditorFindWindow)) {
    // The entry takes a writable buffer, so it gets a copy of the path.
    std::string path = nc_path;
    int found = 0;
    find_window(path.data(), &found);
    link.linked = found != 0 ? 1 : 0;
    return started < 0 ? -1 : 1;
  }
  s.window = 0;
  // The window is already 0 here, so the next call tries a start again although shown_file holds
  // this path.
  if (started < 0) return -1;
  // No titles are known for these kinds, so there is no window to wait for.
  if (kind <= kEditorOther || kind == kEditorPlugin) return 1;
  s.window = wait_for_editor_window(kind, nc_path);
  link.linked = s.window != 0 ? 1 : 0;
  // Also 1 when the wait ran out; link.linked tells whether the window was found.
  return 1;
}

void jump_external_editor_to_line(int32_t editor_kind, int32_t line, int32_t extra) {
  // This entry takes priority and receives the extra value, whereas the plain jump entry receives
  // the line.
  if (ZmEditorLineEntry* jump2 = editor_entry<ZmEditorLineEntry>(kEditorJump2)) {
    jump2(&extra);
    return;
  }
  if (ZmEditorLineEntry* jump = editor_entry<ZmEditorLineEntry>(kEditorJump)) {
    jump(&line);
    return;
  }
  if (editor_kind < kEditorHidemaru || editor_kind > kEditorK2Editor) return;
  // The line goes into the macro file first, so the file is up to date when the editor starts.
  write_editor_line_macro(editor_kind, line);
  restart_editor_at_line(line);
}

void move_external_editor_line(int32_t editor_kind, int32_t line) {
  if (editor_plugin_loaded()) {
    if (line == 1) {
      if (ZmEditorTopEntry* top = editor_entry<ZmEditorTopEntry>(kEditorTop)) return top(editor_kind, line);
    } else if (ZmEditorLineEntry* down2 = editor_entry<ZmEditorLineEntry>(kEditorDown2)) {
      // This entry is given the progress counter, not the line.
      int value = static_cast<int>(g_progress_counters.counter.load());
      return down2(&value);
    } else if (ZmEditorLineEntry* down = editor_entry<ZmEditorLineEntry>(kEditorDown)) {
      return down(&line);
    }
  }
  if (editor_kind < kEditorHidemaru || editor_kind > kEditorK2Editor) return;
  const bool running = g_simulation_run_state.run_mode.load() > kRunModeIdle;
  const int64_t last = g_editor_link_state.last_restart_ms;
  // During a run a move that comes too soon after the last restart is dropped, not stored; a later
  // move brings the editor up to date. A negative time means no restart yet, and jumps have no
  // such limit.
  if (running && last >= 0 && now_ms() - last < kEditorRestartIntervalMs) return;
  write_editor_line_macro(editor_kind, line);
  restart_editor_at_line(line);
}

void close_external_editor(int32_t editor_kind) {
  if (editor_plugin_loaded()) {
    if (ZmEditorExitEntry* exit_entry = editor_entry<ZmEditorExitEntry>(kEditorExit)) exit_entry(editor_kind);
    // With a plug-in loaded, closing is left to it, even when it has no exit entry.
    return;
  }
  EditorLinkState& s = g_editor_link_state;
  if (s.window == 0) return;
  if (editor_kind >= kEditorHidemaru && editor_kind <= kEditorK2Editor) close_client_window(s.window);
  // Forgotten for other kinds as well, so the next opening starts the editor anew.
  s.window = 0;
}

int open_file_in_editor(const std::string& program, const std::string& parameters) {
  std::vector<std::string> argv = {program};
  // The parameters form a single argument and are not split at blanks.
  if (!parameters.empty()) argv.push_back(parameters);
  return start_program(argv);
}

void install_editor_line_notices() { install_editor_services(&kLineNotices); }

void serve_editor_line_notices() {
  // Taking and clearing the kind in one step, before the line is read, means that a notice posted
  // from here on sets the kind again and is served by the next call.
  const int32_t kind = g_notice_kind.exchange(0);
  if (kind == 0) return;
  const int32_t line = g_notice_line.load();
  const int32_t editor_kind = g_editor_link.editor_kind.load();
  if (kind == kNoticeJump) {
    jump_external_editor_to_line(editor_kind, line, g_notice_extra.load());
  } else {
    move_external_editor_line(editor_kind, line);
  }
}
