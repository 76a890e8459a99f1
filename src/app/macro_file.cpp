// The macro runner (see macro_file.h).
#include "app/macro_file.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/batch_log.h"
#include "app/command_outcome.h"
#include "app/command_table.h"
#include "app/exit_codes.h"
#include "app/job_services.h"
#include "app/macro_arguments.h"
#include "app/macro_exec.h"
#include "app/menu_states.h"
#include "app/run_control.h"
#include "app/shell_view.h"
#include "app/window_texts.h"
#include "app/work_command_records.h"
#include "host/batch_run_state.h"
#include "host/key_codes.h"
#include "host/run_idle_wait.h"
#include "host/run_stop_flags.h"
#include "host/run_watch_flags.h"
#include "host/settings_values.h"
#include "host/shell_records.h"
#include "host/startup_request.h"
#include "nc/nc_run_status.h"
#include "platform/line_reader.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "work_model/automatic_pitch.h"

namespace {

// Runs a macro file line by line: run_batch_file reads and trims each line, interpret_macro_line
// finds its command word, and a small function per command sets the shared request records and
// sends a window command. Records are changed on the user-interface thread before the command is
// sent, and one-shot requests are mostly taken back once it has run. A failed command leaves an
// exit code that acts like a pending stop: the next line must be CONTINUE or the macro ends. EXIT,
// a stop and the file's end each leave their own ending in the result.
enum MacroWord {
  kWordLoadWork, kWordSaveWork, kWordSelectNc, kWordSelectBasic, kWordLoadTtl, kWordLoadCtl, kWordLoadMtl,
  kWordVerifySilent, kWordVerify, kWordSetCheck, kWordSetWorkPitch, kWordSetMovePitch, kWordSetPitch,
  kWordCutReal, kWordCutSkip, kWordCutResult, kWordDiff, kWordKey, kWordUndo, kWordMinimise, kWordMaximise,
  kWordRestore, kWordSleep, kWordSaveImage, kWordExec, kWordExit, kWordContinue, kWordSetMachineCheck,
  kWordNone
};

// In the order they are tried; the first whose letters begin the line wins.
const char* const kWords[] = {
    "LOAD_WORK", "SAVE_WORK", "SELECT_NCDATA", "SELECT_BASIC_MODEL", "LOAD_TTL", "LOAD_CTL", "LOAD_MTL",
    "VERIFY SILENT", "VERIFY", "SET_INTERFERENCE_CHECK", "SET_WORK_PITCH", "SET_MOVE_PITCH", "SET_PITCH",
    "CUT(REAL)", "CUT(SKIP)", "CUT(RESULT)", "DIFF", "KEY", "UNDO", "MINIMIZE_WINDOW", "MAXIMIZE_WINDOW",
    "RESTORE_WINDOW", "SLEEP", "SAVE_IMAGE", "EXEC", "EXIT", "CONTINUE", "SET_MACHINE_CHECK",
};

// Only the line is converted to upper case, so `word` must already be in upper case.
bool starts_with_word(const std::string& line, const char* word) {
  const size_t n = std::strlen(word);
  if (line.size() < n) return false;
  for (size_t k = 0; k < n; k++)
    if (std::toupper(static_cast<unsigned char>(line[k])) != word[k]) return false;
  return true;
}

MacroWord find_word(const std::string& line) {
  // The index into kWords is also the enum value, so both lists must keep the same order. A word
  // that begins another must come later: with VERIFY ahead of VERIFY SILENT, the silent form would
  // never be found.
  for (int w = 0; w < kWordNone; w++)
    if (starts_with_word(line, kWords[w])) return static_cast<MacroWord>(w);
  return kWordNone;
}

bool ends_with_no_case(const std::string& text, const char* tail) {
  const size_t n = std::strlen(tail);
  if (text.size() < n) return false;
  for (size_t k = 0; k < n; k++)
    if (std::toupper(static_cast<unsigned char>(text[text.size() - n + k])) !=
        std::toupper(static_cast<unsigned char>(tail[k])))
      return false;
  return true;
}

// The character `offset` places after the command word, or '\0'.
const char* after_word(const std::string& line, size_t word_length, size_t offset) {
  const size_t p = word_length + offset;
  // An offset past the end gives the terminator: KEY alone with offset 1 asks for position 4 of a
  // line of 3 characters and reads as empty text.
  return p <= line.size() ? line.c_str() + p : line.c_str() + line.size();
}

bool minimised() { return main_window_minimised() != 0; }

// Runs `f` on the user-interface thread and waits for it.
template <typename F>
void on_ui_thread(F f) {
  // Passes the address of a local object. That works only because job_run_on_ui_thread returns
  // after the work has run; the same holds for the locals the callers capture by reference.
  job_run_on_ui_thread([](void* context) { (*static_cast<F*>(context))(); }, &f);
}

void refresh_status_bar() {
  if (!minimised()) on_ui_thread([] { update_status_bar_parts(); });
}

int send(int32_t id, int64_t parameter) {
  // Clears what an earlier command reported, so the outcome flags read afterwards belong to this
  // one.
  clear_command_outcome();
  return job_send_command(id, parameter);
}

// The code a failed command leaves: a command that is not there yet is a
// macro the program cannot use.
int failure_of(int result, int fallback) {
  return result == kCommandNotThereYet || result == kCommandDefault ? kExitUnusableCommand : fallback;
}

int load_work(const std::string& line, size_t length) {
  std::string name;
  const bool given = take_batch_argument(line, length, &name, nullptr) != 0;
  on_ui_thread([&] {
    if (given) g_file_names.work_file = name;
    // Set even without a name, in which case the stored work file name stays in use. The flag
    // covers this one command and is cleared right after it.
    g_startup_request.work_given = 1;
  });
  const int result = send(32784, 0);
  on_ui_thread([] { g_startup_request.work_given = 0; });
  if (result != kCommandHandled) return failure_of(result, kExitMissingInput);
  // A handled command may still have failed to open its file; that is reported through the outcome
  // flag, not the result.
  return g_command_outcome.work_file_not_opened.load() ? kExitMissingInput : kExitSuccess;
}

// SAVE_WORK's name and mode: ",b" and ",b2" choose the binary STL forms,
// ".STL" the text form, anything else a .DME file (".DME" added unless the
// name has a work file extension).
int32_t save_name_and_mode(std::string* name, const std::string& option) {
  std::string& n = *name;
  // After a quoted name the option stands behind the closing quote; otherwise it is the tail of
  // the name itself.
  const std::string tail = option.empty() ? n : option;
  int32_t mode = kSaveDme;
  if (ends_with_no_case(tail, ",b2")) mode = kSaveStlBinaryBigEndian;
  else if (ends_with_no_case(tail, ",b")) mode = kSaveStlBinary;
  if (mode != kSaveDme) {
    // Only an unquoted name still carries the option: part.stl,b2 loses three characters and
    // becomes part.stl, while ,b takes two.
    if (option.empty()) n.resize(n.size() - (mode == kSaveStlBinary ? 2 : 3));
    return mode;
  }
  if (ends_with_no_case(n, ".STL")) return kSaveStlText;
  if (!ends_with_no_case(n, ".DME") && !ends_with_no_case(n, ".DMF") && !ends_with_no_case(n, ".DMEZ") &&
      !ends_with_no_case(n, ".DMFZ"))
    n += ".DME";
  return kSaveDme;
}

int save_work(const std::string& line, size_t length) {
  std::string name;
  int quoted = 0;
  const size_t end = take_batch_argument(line, length, &name, &quoted);
  // A line without a name saves nothing and does not count as a failure.
  if (end == 0) return kExitSuccess;
  const std::string option = quoted ? line.substr(end) : std::string();
  const int32_t mode = save_name_and_mode(&name, option);
  on_ui_thread([&] { g_file_names.save_file = name; });
  const int result = send(32786, mode);
  if (result != kCommandHandled) return failure_of(result, kExitOutputNotWritten);
  return g_command_outcome.output_not_written.load() ? kExitOutputNotWritten : kExitSuccess;
}

int select_nc(const std::string& line, size_t length) {
  std::string name;
  const bool given = take_batch_argument(line, length, &name, nullptr) != 0;
  on_ui_thread([&] {
    if (given) g_file_names.nc_program = name;
    g_startup_request.nc_given = 1;
  });
  const int result = send(32771, 0);
  on_ui_thread([] { g_startup_request.nc_given = 0; });
  if (result != kCommandHandled) return failure_of(result, kExitMissingInput);
  // The command's result does not tell whether the program was good, so the NC error is read too.
  // A missing program counts as missing input, other positive values as an NC error, and zero or
  // less as success.
  const int32_t error = g_nc_run_status.nc_error.load();
  if (error == kNcErrorProgramMissing) return kExitMissingInput;
  return error > 0 ? kExitNcError : kExitSuccess;
}

void select_basic_model(const std::string& line, size_t length) {
  std::string name;
  take_batch_argument(line, length, &name, nullptr);
  on_ui_thread([&] {
    // A basic model is accepted only while a work exists; otherwise the line has no effect.
    if (!g_work_exists_flag.load()) return;
    // An empty name is stored as well, which clears the model and makes later DIFF lines do
    // nothing.
    g_file_names.basic_model = name;
    std::string title = path_file_name(name);
    if (title.size() > 63) title.resize(63);
    g_file_names.basic_model_title = title;
    update_status_bar_parts();
    if (!name.empty()) enable_work_menu_items(0);
  });
}

int load_definition(const std::string& line, size_t length, int32_t id) {
  std::string name;
  const bool given = take_batch_argument(line, length, &name, nullptr) != 0;
  on_ui_thread([&] {
    if (given && id == 32781) g_file_names.tool_table = name;
    if (given && id == 32782) g_file_names.controller_definition = name;
    if (given && id == 32783) g_file_names.machine_definition = name;
    // Set whether or not a name was given; without one, the stored file name for this command is
    // left as it was.
    g_preset_file_request = 1;
  });
  const int result = send(id, 0);
  return result == kCommandHandled ? kExitSuccess : failure_of(result, kExitMissingInput);
}

void verify(bool silent) {
  int32_t mode, flag;
  if (silent) {
    mode = minimised() ? 6 : 5;
    flag = 1;
  } else {
    // Minimised, both forms of VERIFY end up the same, with mode 6 and flag 1. With the window
    // shown, the silent form uses mode 5 and flag 1, the plain one mode 1 and flag 0.
    mode = minimised() ? 6 : 1;
    flag = minimised() ? 1 : 0;
  }
  on_ui_thread([&] { g_startup_request.verify_mode = mode; });
  send(32773, flag);
  on_ui_thread([] { g_startup_request.verify_mode = 0; });
}

// A pitch must be a positive finite number; anything else is refused.
bool usable_pitch(double value) { return std::isfinite(value) && value > 0.0; }

void set_pitches(const std::string& line, size_t length, MacroWord word) {
  int used = 0;
  const char* text = after_word(line, length, 1);
  const double first = parse_double_prefix(text, &used);
  double second = 0.0;
  int second_used = 0;
  // The second pitch must follow the first directly after a comma: in 0.5,0.2 the first number
  // uses three characters and the comma is text[3].
  if (word == kWordSetPitch && used > 0 && text[used] == ',') second = parse_double_prefix(text + used + 1, &second_used);
  // A line without a number changes nothing.
  if (used == 0) return;
  on_ui_thread([&] {
    if (run_busy()) return;  // the run reads the pitches
    PitchSettings& p = g_pitch_settings;
    if (word == kWordSetMovePitch) {
      if (!usable_pitch(first)) return;
      p.move_pitch = first;
      p.auto_move_pitch = 0;
      return;
    }
    if (!usable_pitch(first)) return;
    p.work_pitch_setting = first;
    // An existing work keeps the pitch it has; only the setting takes the new value.
    if (!g_work_exists_flag.load()) p.work_pitch = first;
    p.auto_work_pitch = 0;
    if (word != kWordSetPitch) return;
    if (second_used > 0 && usable_pitch(second)) {
      p.move_pitch = second;
      p.auto_move_pitch = 0;
    } else {
      // Without a usable second number the move pitch follows the work pitch in force. With no
      // work, a pitch of 0.4 and a factor of 0.5 give 0.2; with a work, its existing pitch is
      // multiplied instead. The work pitch must therefore be settled before this step.
      p.auto_move_pitch = 1;
      p.move_pitch = p.move_pitch_factor * p.work_pitch;
    }
  });
}

void set_checks(const std::string& line, size_t length) {
  const std::string letters(after_word(line, length, 0));
  on_ui_thread([&] {
    // Ignored during a run, like the pitches.
    if (!run_busy()) parse_interference_check_letters(letters.c_str());
  });
}

// The three cut lines. Minimised, every cut is a silent logged run of mode 3
// without result files, interference list or display.
void cut(const std::string& line, size_t length, MacroWord word) {
  // These starting values are those of CUT(REAL); the other two forms replace them.
  int32_t state = kAutoRunRealCut;
  int32_t id = 32774;
  if (word == kWordCutSkip) {
    state = kAutoRunSkipCut;
    id = 32775;
  } else if (word == kWordCutResult) {
    std::string option(after_word(line, length, 1));
    // Five letters are enough, so SILENT is recognised by its beginning, in upper or lower case.
    const bool silent = option.size() >= 5 && starts_with_word(option, "SILEN");
    state = silent ? kAutoRunLoggedResult : kAutoRunResultCut;
    id = 32776;
  }
  const bool hidden = minimised();
  // Comes after the choice above and overrides it, so a minimised window treats all three cut
  // lines alike.
  if (hidden) {
    state = kAutoRunSilent;
    id = 32776;
  }
  on_ui_thread([&] {
    g_startup_request.automatic_run = state;
    if (hidden) {
      // Both flags must be set before the command starts the run.
      g_run_watch_flags.no_result_files = 1;
      g_startup_request.no_interference_list = 1;
    }
  });
  send(id, 0);
  // The command can return while the cut is still going on. Waiting here keeps the flags set for
  // the whole run and lets the next macro line see its finished result.
  job_wait_for_run();
  if (hidden) {
    on_ui_thread([] {
      g_run_watch_flags.no_result_files = 0;
      g_startup_request.no_interference_list = 0;
    });
  }
  on_ui_thread([] {
    // A run that left the log open gets its record ended here; with a closed log there is nothing
    // to do.
    if (!batch_log_is_open()) return;
    write_batch_log_text("\n");
    close_batch_log();
  });
}

void diff(const std::string& line, size_t length) {
  // The search begins behind the command word. Without a sign the difference settings stay as they
  // are and the comparison uses them unchanged.
  const size_t sign = line.find_first_of("+-", length);
  bool basic_model = false;
  on_ui_thread([&] {
    // Read on the user-interface thread into a local, which is valid here because on_ui_thread
    // waits.
    basic_model = !g_file_names.basic_model.empty();
    if (!basic_model) return;
    if (sign != std::string::npos) parse_difference_spec(line.c_str() + sign);
    g_startup_request.difference_request = 1;
  });
  if (!basic_model) return;
  send(32893, 0);
  on_ui_thread([] { g_startup_request.difference_request = 0; });
}

void key(const std::string& line, size_t length) {
  const char* text = after_word(line, length, 1);
  const char c = text[0];
  // These letters and an empty argument are ignored, so a macro cannot press them.
  if (c == '\0' || c == 'M' || c == 'Z' || c == 'm' || c == 'z') return;
  if (c == 'F' && text[1] >= '1' && text[1] <= '9') {
    // F3 gives kKeyF1 + 2 and goes to the 3D view. An F without a digit from 1 to 9 is sent to the
    // main window as the plain letter.
    job_press_view_key(kKeyF1 + (text[1] - '1'));
    return;
  }
  // The cast keeps bytes above 127 from becoming negative key codes.
  job_press_main_window_key(static_cast<unsigned char>(c));
}

int save_image(const std::string& line, size_t length) {
  std::string name;
  const bool given = take_batch_argument(line, length, &name, nullptr) != 0;
  on_ui_thread([&] {
    // Without a name the previous base name is used again.
    if (given) g_work_command_names.image_base_name = name;
    g_preset_file_request = 1;
  });
  const int result = send(32889, 0);
  if (result != kCommandHandled) return failure_of(result, kExitOutputNotWritten);
  return g_command_outcome.output_not_written.load() ? kExitOutputNotWritten : kExitSuccess;
}

// A program that cannot be started is a failure of the macro.
int exec(const std::string& line, size_t length) {
  const char* text = after_word(line, length, 0);
  // EXEC must be followed by a blank or a tab; otherwise the line is passed over without a
  // failure.
  if (*text != ' ' && *text != '\t') return kExitSuccess;
  std::string expanded;
  // Names are expanded before the words are split, so a folder with a blank in its path falls into
  // two words unless the macro line puts it in quotes.
  expand_batch_path_macros(text, &expanded);
  // The program's own exit status does not fail the macro: a program that ends with 3 still counts
  // as success here, and its status is found in the run log.
  return job_exec_program(split_exec_words(expanded)) == kExecNotStarted ? kExitUnusableCommand : kExitSuccess;
}

// A failed line goes to the run log with the exit code it leaves.
void log_failed_line(const std::string& line, int code) {
  on_ui_thread([&] {
    // An open log is left open, so the failure joins the record being written.
    const bool was_open = batch_log_is_open();
    if (!was_open) open_batch_log();
    write_batch_log_line(line.c_str());
    write_batch_log_text((" - failed (exit code " + std::to_string(code) + ")\n").c_str());
    if (!was_open) close_batch_log();
  });
}

// The stop pending of the last run as an exit code.
int pending_stop_exit_code() {
  // The last run's own code is the more exact one; the kind of stop decides only when that run
  // reports success.
  const int code = last_run_exit_code();
  if (code != kExitSuccess) return code;
  return g_batch_run_state.stop_pending.load() == kBatchStopAfterAbort ? kExitAborted : kExitAlarm;
}

}  // namespace

int32_t interpret_macro_line(const std::string& line, int* failure_code) {
  // Blank lines, comments and unknown words are passed over. kMacroEndOfFile means only that the
  // macro goes on, since the caller tests for kMacroExited alone.
  if (line.empty() || line[0] == '#') return kMacroEndOfFile;
  const MacroWord word = find_word(line);
  if (word == kWordNone) return kMacroEndOfFile;
  const size_t length = std::strlen(kWords[word]);
  int failure = kExitSuccess;
  switch (word) {
    case kWordLoadWork: failure = load_work(line, length); break;
    case kWordSaveWork: failure = save_work(line, length); break;
    case kWordSelectNc: failure = select_nc(line, length); break;
    case kWordSelectBasic: select_basic_model(line, length); break;
    case kWordLoadTtl: failure = load_definition(line, length, 32781); break;
    case kWordLoadCtl: failure = load_definition(line, length, 32782); break;
    case kWordLoadMtl: failure = load_definition(line, length, 32783); break;
    case kWordVerifySilent: verify(true); break;
    case kWordVerify: verify(false); break;
    case kWordSetCheck: set_checks(line, length); break;
    case kWordSetWorkPitch:
    case kWordSetMovePitch:
    case kWordSetPitch: set_pitches(line, length, word); break;
    case kWordCutReal:
    case kWordCutSkip:
    case kWordCutResult: cut(line, length, word); break;
    case kWordDiff: diff(line, length); break;
    case kWordKey: key(line, length); break;
    // Undo is the C key of the main window.
    case kWordUndo: job_press_main_window_key('C'); break;
    case kWordMinimise: job_window_command(kWindowMinimise); break;
    case kWordMaximise: job_window_command(kWindowMaximise); break;
    case kWordRestore: job_window_command(kWindowRestore); break;
    case kWordSleep: {
      const int32_t ms = parse_int_prefix(after_word(line, length, 0), nullptr);
      // A missing or negative time becomes 0, which does not sleep.
      job_sleep(ms > 0 ? ms : 0);
      break;
    }
    case kWordSaveImage: failure = save_image(line, length); break;
    case kWordExec: failure = exec(line, length); break;
    case kWordExit:
      refresh_status_bar();
      job_end_program();
      // Returns before the failure code is touched, so EXIT cannot leave a failure.
      return kMacroExited;
    // CONTINUE has nothing left to do here: run_batch_file has already cleared the stop before
    // handing over the line.
    case kWordContinue:
    case kWordSetMachineCheck:
    case kWordNone: break;
  }
  // Written only on failure, so success does not overwrite a code the caller already holds.
  if (failure != kExitSuccess && failure_code != nullptr) *failure_code = failure;
  return kMacroEndOfFile;
}

MacroRunResult run_batch_file(int32_t unattended) {
  MacroRunResult result;
  BatchRunState& batch = g_batch_run_state;
  if (g_startup_request.work_given) {
    // Copied before the command runs, so the test below uses the name that was asked for.
    const std::string work = g_file_names.work_file;
    clear_command_outcome();
    job_send_command(32784, 0);
    // With an empty name, a work that was not opened does not end the macro.
    if (!work.empty() && g_command_outcome.work_file_not_opened.load()) {
      result.ending = kMacroWorkMissing;
      result.exit_code = kExitMissingInput;
      job_end_program();
      return result;
    }
    g_startup_request.work_given = 0;
  }
  LineReader reader;
  if (open_line_reader(reader, g_file_names.macro_file) != 1) {
    result.ending = kMacroNotOpened;
    result.exit_code = kExitMissingInput;
    if (unattended) job_end_program();
    return result;
  }
  set_batch_macro_name(g_file_names.macro_file);
  // The records are reset before `running` is set, so a stop left by an earlier macro cannot end
  // this one at its first line.
  batch.stop_pending = kBatchGoesOn;
  batch.finished = 0;
  batch.unattended = unattended ? 1 : 0;
  batch.running = 1;
  int failure = kExitSuccess;  // a failed command acts as a pending stop
  std::vector<char> buffer(kMacroLineMax + 1);
  for (;;) {
    const int got = read_line_piece(reader, buffer.data(), kMacroLineMax);
    if (got < 0) break;
    std::string line(buffer.data(), static_cast<size_t>(got));
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
    } else {  // an overlong line: its rest is dropped
      // A piece that fills the buffer without a line end has more to come. Reading goes on until a
      // shorter piece, a line end or the end of the file; a last line without a line end stops at
      // once.
      for (int rest = got; rest == kMacroLineMax && buffer[rest - 1] != '\n';)
        rest = read_line_piece(reader, buffer.data(), kMacroLineMax);
    }
    const size_t nul = line.find('\0');
    // Text behind a zero byte is dropped, so the commands that read C strings and those that read
    // the whole string see the same line.
    if (nul != std::string::npos) line.resize(nul);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    // Checked before the line is run, so the line directly after the failure decides: even a blank
    // line or a comment there ends the macro.
    if (batch.stop_pending.load() > 0 || failure != kExitSuccess) {
      if (!starts_with_word(line, "CONTINUE")) {
        result.ending = kMacroStopped;
        // A failed command's code takes precedence over that of a pending stop.
        result.exit_code = failure != kExitSuccess ? failure : pending_stop_exit_code();
        break;
      }
      batch.stop_pending = kBatchGoesOn;
      // Cleared together with the stop; if either stayed set, the next line would end the macro
      // again.
      failure = kExitSuccess;
    }
    refresh_status_bar();
    const int failed_before = failure;
    if (interpret_macro_line(line, &failure) == kMacroExited) {
      result.ending = kMacroExited;
      break;
    }
    if (failure != kExitSuccess && failed_before == kExitSuccess) log_failed_line(line, failure);
  }
  close_line_reader(reader);
  // A failure or stop on the last line has no following line to notice it, so it is caught here.
  if (result.ending == kMacroEndOfFile && (batch.stop_pending.load() > 0 || failure != kExitSuccess)) {
    result.ending = kMacroStopped;
    result.exit_code = failure != kExitSuccess ? failure : pending_stop_exit_code();
  }
  // Stays 0 after a stop, so `finished` marks only a macro that reached its end or EXIT.
  if (batch.stop_pending.load() == 0 && result.ending != kMacroStopped) batch.finished = 1;
  batch.running = 0;
  batch.unattended = 0;
  refresh_status_bar();
  // EXIT has already asked for the program's end, so it is not requested twice.
  if (unattended && result.ending != kMacroExited) job_end_program();
  return result;
}
