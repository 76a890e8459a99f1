// Macro files against a recording dispatcher: the file arguments (quotes,
// blanks, "$()" names, line ends), the command words and their order, the
// setters, the keys, a pending stop after an alarm or a failed command, the
// unattended end, and EXEC with a real program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <cstring>

#include "app/exit_codes.h"
#include "app/macro_arguments.h"
#include "app/macro_exec.h"
#include "app/macro_file.h"
#include "host/key_codes.h"
#include "host/settings_values.h"
#include "job_test_support.h"
#include "work_model/automatic_pitch.h"

namespace {

// Runs macro text end to end: run_macro puts it in a file, names that file in g_file_names and
// hands over to run_batch_file, while the services from JobTest only record what the macro asked
// for. A hook in g_job_hooks plays the effect of the real command. Records and hooks are cleared
// around each test but not between two run_macro calls, so a test that compares g_job_calls after
// a second run calls clear_job_records first or expects both runs in the list.
class MacroFileTest : public JobTest {
 protected:
  // Writes `text` as the macro file and runs it (not unattended unless
  // asked).
  MacroRunResult run_macro(const std::string& text, int32_t unattended = 0) {
    g_file_names.macro_file = folder_.write("job.mac", text);
    return run_batch_file(unattended);
  }
};

// The start index is the length of the command word, 9 for LOAD_WORK and 13 for SELECT_NCDATA, so
// parsing begins at the character right behind the word.
TEST_F(MacroFileTest, FileArgumentsKeepTheirNamesAndExpandTheFolders) {
  g_file_names.nc_folder = "C:\\NC\\";
  g_file_names.work_folder = "/works";
  struct Case {
    const char* line;
    size_t start;
    const char* name;
    int quoted;
  };
  const Case cases[] = {
      {"LOAD_WORK a b.dme", 9, "a b.dme", 0},
      {"LOAD_WORK \t\"q name.dme\" rest", 9, "q name.dme", 1},
      {"LOAD_WORK\"x.dme\"", 9, "", 0},  // no blank after the word: no argument
      {"LOAD_WORK ", 9, "", 0},
      {"SELECT_NCDATA $(ncdir)\\a.nc", 13, "C:\\NC\\a.nc", 0},
      {"SELECT_NCDATA $(workdir)/b.nc", 13, "/works/b.nc", 0},
      {"SELECT_NCDATA x$(other)y.nc", 13, "xy.nc", 0},
      {"SELECT_NCDATA x$(sixteen_letters_)y", 13, "x$(sixteen_letters_)y", 0},
      {"SELECT_NCDATA x$(open", 13, "x$(open", 0},
  };
  for (const Case& c : cases) {
    std::string name;
    // Starts at a value that is neither 0 nor 1, so a call that finds an argument but leaves the
    // flag unset fails the check below.
    int quoted = -1;
    const size_t end = take_batch_argument(c.line, c.start, &name, &quoted);
    EXPECT_EQ(name, c.name) << c.line;
    // A return of 0 means no argument was found, which must happen exactly in the cases that
    // expect an empty name.
    EXPECT_EQ(end == 0, std::string(c.name).empty()) << c.line;
    if (end != 0) {
      EXPECT_EQ(quoted, c.quoted) << c.line;
    }
  }
  std::string long_name;
  // 400 letters exceed the limit, so the name is cut to kMacroArgumentMax and not refused. The
  // null pointer shows that a caller may leave out the quoted flag.
  take_batch_argument("LOAD_WORK " + std::string(400, 'a'), 9, &long_name, nullptr);
  EXPECT_EQ(long_name.size(), kMacroArgumentMax);
}

// The hooks copy the names at the moment each command arrives, because later lines overwrite the
// same fields of g_file_names. Looking only after the run would show just the last name.
TEST_F(MacroFileTest, NamesOfTheLinesReachTheCommandsWhateverTheLineEnds) {
  std::vector<std::string> works, ncs, saves;
  g_job_hooks[32784] = [&](int64_t) { works.push_back(g_file_names.work_file); };
  g_job_hooks[32771] = [&](int64_t) { ncs.push_back(g_file_names.nc_program); };
  // The parameter carries the save format: ",b" gives 3, ",b2" gives 4, a .STL name without a
  // suffix gives 2, and a name without extension gets .DME and 1.
  g_job_hooks[32786] = [&](int64_t mode) { saves.push_back(g_file_names.save_file + " " + std::to_string(mode)); };
  g_file_names.nc_folder = "/nc";
  const MacroRunResult result = run_macro(
      "# a comment\r\n"
      "load_work first work.dme  \t\r\n"
      "LOAD_WORK \"second.dme\"   \r\n"
      "SELECT_NCDATA $(ncdir)/p.nc\n"
      "SAVE_WORK out.stl,b\n"
      "SAVE_WORK \"q b.stl\",b2\n"
      "SAVE_WORK plain\n"
      "SAVE_WORK text.STL\n"
      "SAVE_WORK\n"
      "NO_SUCH_WORD at all\n"
      "LOAD_WORK last.dme");
  // Neither the SAVE_WORK without a name nor the unknown word stops the macro, and the last line
  // is carried out although no line end follows it.
  EXPECT_EQ(result.ending, kMacroEndOfFile);
  EXPECT_EQ(works, (std::vector<std::string>{"first work.dme", "second.dme", "last.dme"}));
  EXPECT_EQ(ncs, std::vector<std::string>{"/nc/p.nc"});
  EXPECT_EQ(saves, (std::vector<std::string>{"out.stl 3", "q b.stl 4", "plain.DME 1", "text.STL 2"}));
  EXPECT_EQ(status_part(9), "Complete Macro");  // the finished flag, shown once
  EXPECT_EQ(g_batch_run_state.running.load(), 0);
  EXPECT_EQ(batch_macro_name(), folder_ / "job.mac");
  EXPECT_EQ(g_startup_request.work_given, 0);
}

// EXIT ends the program even in a run that is not unattended, and the SLEEP behind it is not
// reached.
TEST_F(MacroFileTest, CommandWordsSendTheirCommandsAndKeys) {
  run_macro(
      "VERIFY SILENT\nVERIFY\nKEY F5\nKEY A\nKEY M\nKEY z\nUNDO\nMINIMIZE_WINDOW\nRESTORE_WINDOW\n"
      "SLEEP 20\nSLEEP -5\nLOAD_TTL t.ttl\nSET_MACHINE_CHECK whatever\nEXIT\nSLEEP 1\n");
  // Not every line leaves a call: KEY A, KEY M and KEY z together give two main keys, 65 and 67,
  // and UNDO with the two window words gives only window 1 and 3. SLEEP -5 is raised to 0, and
  // SET_MACHINE_CHECK sends nothing.
  const Calls expected = {"cmd 32773 1", "cmd 32773 0", "view key " + std::to_string(kKeyF5),
                          "main key 65", "main key 67", "window 1", "window 3", "sleep 20", "sleep 0",
                          "cmd 32781 0", "end"};
  EXPECT_EQ(g_job_calls, expected);
  EXPECT_EQ(g_file_names.tool_table, "t.ttl");
}

// On the screen VERIFY SILENT uses mode 5 and VERIFY mode 1; minimised, both use 6. The hook has
// to read verify_mode during the command, since it is 0 again after the run.
TEST_F(MacroFileTest, VerifyModesFollowTheWindow) {
  std::vector<int32_t> modes;
  g_job_hooks[32773] = [&](int64_t) { modes.push_back(g_startup_request.verify_mode); };
  run_macro("VERIFY SILENT\nVERIFY\n");
  set_main_window_minimised(1);
  run_macro("VERIFY SILENT\nVERIFY\n");
  EXPECT_EQ(modes, (std::vector<int32_t>{5, 1, 6, 6}));
  EXPECT_EQ(g_job_calls.back(), "cmd 32773 1");  // minimised, VERIFY is silent too
  EXPECT_EQ(g_startup_request.verify_mode, 0);
}

TEST_F(MacroFileTest, SettersSetPitchesAndChecks) {
  PitchSettings& p = g_pitch_settings;
  // A single value fixes the work pitch and leaves the move pitch automatic; a second value after
  // the comma fixes the move pitch as well.
  run_macro("SET_PITCH 0.5\n");
  EXPECT_EQ(p.work_pitch_setting, 0.5);
  EXPECT_EQ(p.auto_work_pitch, 0);
  EXPECT_EQ(p.auto_move_pitch, 1);
  run_macro("SET_PITCH 0.5,0.2\n");
  EXPECT_EQ(p.work_pitch_setting, 0.5);
  EXPECT_EQ(p.move_pitch, 0.2);
  EXPECT_EQ(p.auto_move_pitch, 0);
  // Zero and negative pitches are ignored, so the 0.25 and 0.3 set just before them remain.
  run_macro("SET_MOVE_PITCH 0.3\nSET_WORK_PITCH 0.25\nSET_WORK_PITCH 0\nSET_MOVE_PITCH -1\n");
  EXPECT_EQ(p.move_pitch, 0.3);
  EXPECT_EQ(p.work_pitch_setting, 0.25);
  // The four letters stand for rapid, arbor, height and chip width in that order. YSNN therefore
  // stops on rapid, pauses on arbor and turns the other two off; g_stop_on_interference_flag must
  // follow the new modes.
  run_macro("SET_INTERFERENCE_CHECK YSNN\n");
  EXPECT_EQ(g_check_modes.rapid, kRapidCheckStop);
  EXPECT_EQ(g_check_modes.arbor, kArborCheckPause);
  EXPECT_EQ(g_check_modes.height, kCheckOff);
  EXPECT_EQ(g_check_modes.chip_width, kCheckOff);
  EXPECT_EQ(g_stop_on_interference_flag, 1);
  // A letter is read by its place: S pauses the rapid check, C selects the cut mode of the arbor
  // check, O the output mode of the height check, and Y stops on chip width. The extra tab before
  // the letters is skipped.
  run_macro("SET_INTERFERENCE_CHECK \tSCOY\n");
  EXPECT_EQ(g_check_modes.rapid, kRapidCheckPause);
  EXPECT_EQ(g_check_modes.arbor, kArborCheckCut);
  EXPECT_EQ(g_check_modes.height, kHeightCheckOutput);
  EXPECT_EQ(g_check_modes.chip_width, kChipWidthCheckStop);
  // A run is going: the setters are refused.
  g_simulation_run_state.run_mode = kRunModeRealCut;
  run_macro("SET_PITCH 2\nSET_INTERFERENCE_CHECK NNNN\n");
  g_simulation_run_state.run_mode = kRunModeIdle;
  EXPECT_EQ(p.work_pitch_setting, 0.25);
  EXPECT_EQ(g_check_modes.rapid, kRapidCheckPause);
}

TEST_F(MacroFileTest, DifferenceArgumentsSetTheSettings) {
  DifferenceSettings& d = g_difference_settings;
  // The sign selects the area and is not part of the margin, so -0.2 is stored as the minus area
  // with margin 0.2. A return of 0 is no sign of failure: this accepted text and the ignored one
  // below both give it.
  EXPECT_EQ(parse_difference_spec("-0.2h12K,0.05"), 0);
  EXPECT_EQ(d.area, kDifferenceAreaMinus);
  EXPECT_EQ(d.margin, 0.2);
  EXPECT_EQ(d.colour, 12);
  EXPECT_EQ(d.keep_same_colour, 0);
  EXPECT_EQ(d.emphasis, 0.05);
  // Without a comma part the emphasis falls back to 0, so the 0.05 of the previous call does not
  // linger.
  EXPECT_EQ(parse_difference_spec("+0.1NP more"), 1);
  EXPECT_EQ(d.area, kDifferenceAreaPlus);
  EXPECT_EQ(d.colour, kDifferenceColourPaint);
  EXPECT_EQ(d.keep_same_colour, 1);
  EXPECT_EQ(d.emphasis, 0.0);
  EXPECT_EQ(parse_difference_spec("+0.7 P"), 0);  // no h or n: ignored
  // The margin is still the 0.1 of the call before, which shows that an ignored text changes
  // nothing, not even the number it began with.
  EXPECT_EQ(d.margin, 0.1);
  // DIFF needs a basic model name.
  run_macro("DIFF +0.3h5\n");
  EXPECT_TRUE(g_job_calls.empty());
  g_file_names.basic_model = "ref.stl";
  run_macro("DIFF +0.3h5\n");
  EXPECT_EQ(g_job_calls, Calls{"cmd 32893 0"});
  EXPECT_EQ(d.colour, 5);
  EXPECT_EQ(g_startup_request.difference_request, 0);
}

// The hook leaves a stop pending while the cut command runs. The macro still waits for the run and
// then looks at the following line: CONTINUE lets it go on, anything else ends it with the alarm's
// exit code.
TEST_F(MacroFileTest, AnAlarmInACutEndsTheMacroUnlessContinueFollows) {
  g_job_hooks[32774] = [](int64_t) { mark_running_batch_to_stop(kBatchStopAfterAlarm); };
  MacroRunResult result = run_macro("CUT(REAL)\nSLEEP 10\nSLEEP 20\n");
  EXPECT_EQ(g_job_calls, (Calls{"cmd 32774 0", "wait"}));
  EXPECT_EQ(result.ending, kMacroStopped);
  EXPECT_EQ(result.exit_code, kExitAlarm);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(status_part(9).rfind("Break Macro:", 0), 0u) << status_part(9);
  EXPECT_EQ(g_startup_request.automatic_run, kAutoRunRealCut);

  clear_job_records();
  // clear_job_records has emptied the hooks too, so the alarm must be hooked again before the
  // second run.
  g_job_hooks[32774] = [](int64_t) { mark_running_batch_to_stop(kBatchStopAfterAlarm); };
  result = run_macro("CUT(REAL)\nCONTINUE\nSLEEP 20\n");
  EXPECT_EQ(g_job_calls, (Calls{"cmd 32774 0", "wait", "sleep 20"}));
  EXPECT_EQ(result.ending, kMacroEndOfFile);
  EXPECT_EQ(status_part(9), "Complete Macro");
}

TEST_F(MacroFileTest, CutLinesChooseTheirRunAndStateByTheWindow) {
  std::vector<int32_t> states;
  // One hook serves all three cut commands, so states lists the runs in the order of the macro
  // lines, whichever command each line chose.
  for (int32_t id : {32774, 32775, 32776})
    g_job_hooks[id] = [&states](int64_t) { states.push_back(g_startup_request.automatic_run); };
  run_macro("CUT(REAL)\nCUT(SKIP)\nCUT(RESULT)\nCUT(RESULT) SILENT\n");
  EXPECT_EQ(g_job_calls, (Calls{"cmd 32774 0", "wait", "cmd 32775 0", "wait", "cmd 32776 0", "wait",
                                "cmd 32776 0", "wait"}));
  EXPECT_EQ(states, (std::vector<int32_t>{kAutoRunRealCut, kAutoRunSkipCut, kAutoRunResultCut,
                                          kAutoRunLoggedResult}));
  clear_job_records();
  states.clear();
  for (int32_t id : {32774, 32775, 32776})
    g_job_hooks[id] = [&states](int64_t) { states.push_back(g_startup_request.automatic_run); };
  // Must come after clear_job_records, which puts the window back on the screen. Minimised,
  // CUT(REAL) and CUT(SKIP) both turn into command 32776 with the silent state.
  set_main_window_minimised(1);
  run_macro("CUT(REAL)\nCUT(SKIP)\n");
  EXPECT_EQ(g_job_calls, (Calls{"cmd 32776 0", "wait", "cmd 32776 0", "wait"}));
  EXPECT_EQ(states, (std::vector<int32_t>{kAutoRunSilent, kAutoRunSilent}));
}

// Each case runs twice: first with SLEEP directly behind the failing line, which must not be
// reached, then with CONTINUE between them, which lets the macro finish.
TEST_F(MacroFileTest, AFailedCommandEndsTheMacroWithItsCode) {
  struct Case {
    const char* what;
    int32_t id;
    void (*fail)();
    const char* macro;
    int exit_code;
  };
  const Case cases[] = {
      {"a missing work", 32784, [] { g_command_outcome.work_file_not_opened = 1; }, "LOAD_WORK w.dme\n",
       kExitMissingInput},
      {"an NC error", 32771, [] { g_nc_run_status.nc_error = kNcErrorZeroFeed; }, "SELECT_NCDATA p.nc\n",
       kExitNcError},
      {"an unwritable save", 32786, [] { g_command_outcome.output_not_written = 1; }, "SAVE_WORK o.stl,b\n",
       kExitOutputNotWritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_job_records();
    auto fail = c.fail;
    g_job_hooks[c.id] = [fail](int64_t) { fail(); };
    MacroRunResult result = run_macro(std::string(c.macro) + "SLEEP 5\n", 1);
    EXPECT_EQ(result.ending, kMacroStopped);
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_EQ(g_job_calls.back(), "end");  // unattended: the program ends
    // Two calls are the failed command and the end of the program, so the SLEEP was not carried
    // out.
    EXPECT_EQ(g_job_calls.size(), 2u);
    // The log repeats the macro line, so its closing line feed is cut off first: "LOAD_WORK w.dme"
    // followed by " - failed (exit code N)".
    const std::string record = std::string(c.macro, std::strlen(c.macro) - 1) + " - failed (exit code " +
                               std::to_string(c.exit_code) + ")\n";
    EXPECT_NE(TempFolder::read("zelmor.log").find(record), std::string::npos) << TempFolder::read("zelmor.log");
    clear_job_records();
    g_job_hooks[c.id] = [fail](int64_t) { fail(); };
    result = run_macro(std::string(c.macro) + "CONTINUE\nSLEEP 5\n", 1);
    EXPECT_EQ(result.ending, kMacroEndOfFile);
    // The first call differs from case to case and is taken from the record itself; what is
    // compared is that exactly the sleep and the end follow it.
    EXPECT_EQ(g_job_calls, (Calls{g_job_calls[0], "sleep 5", "end"}));
    g_nc_run_status.nc_error = 0;
  }
}

// Only the unattended argument adds the end of the program after the last line. It is added even
// when the macro file cannot be opened, so an unattended start does not stay open.
TEST_F(MacroFileTest, AnUnattendedMacroEndsTheProgramAtItsEnd) {
  MacroRunResult result = run_macro("SLEEP 1\n", 1);
  EXPECT_EQ(g_job_calls, (Calls{"sleep 1", "end"}));
  EXPECT_EQ(result.exit_code, kExitSuccess);
  clear_job_records();
  result = run_macro("SLEEP 1\n", 0);
  EXPECT_EQ(g_job_calls, (Calls{"sleep 1"}));
  clear_job_records();
  g_file_names.macro_file = "absent.mac";
  result = run_batch_file(1);
  EXPECT_EQ(result.ending, kMacroNotOpened);
  EXPECT_EQ(g_job_calls, (Calls{"end"}));
}

TEST_F(MacroFileTest, ExecSplitsWordsAndRunsTheProgramWithoutAShell) {
  // Quotes group a word and are removed, an empty pair gives an empty word, and a backslash is an
  // ordinary character, so Windows paths survive.
  EXPECT_EQ(split_exec_words(" printf \"%s\\n\" \"a b\" c"),
            (std::vector<std::string>{"printf", "%s\\n", "a b", "c"}));
  EXPECT_EQ(split_exec_words("C:\\bin\\x.exe \"\" y"), (std::vector<std::string>{"C:\\bin\\x.exe", "", "y"}));
  // The program's output goes to this process's standard output.
  std::fflush(stdout);
  // Keeps a second descriptor for the real standard output. The flush before it sends text already
  // buffered there and not into out.txt.
  const int saved = dup(1);
  const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(out, 0);
  dup2(out, 1);
  // printf repeats its format for each argument, so the output "a b\nc\n" proves that the quoted
  // words arrived as one argument. The exit status 3 of the second line is only logged, since the
  // third EXEC still runs.
  const MacroRunResult result =
      run_macro("EXEC printf \"%s\\n\" \"a b\" c\nEXEC sh -c \"exit 3\"\nEXEC no-such-program-here x\nSLEEP 1\n");
  std::fflush(stdout);
  // Standard output is restored before the checks, or their failure messages would end up in
  // out.txt.
  dup2(saved, 1);
  close(saved);
  close(out);
  EXPECT_EQ(TempFolder::read("out.txt"), "a b\nc\n");
  const std::string log = TempFolder::read("zelmor.log");
  EXPECT_NE(log.find("EXEC printf %s\\n a b c - exit status 0\n"), std::string::npos) << log;
  EXPECT_NE(log.find("EXEC sh -c exit 3 - exit status 3\n"), std::string::npos) << log;
  EXPECT_NE(log.find("EXEC no-such-program-here x - cannot start: "), std::string::npos) << log;
  // A program that cannot start ends the macro like a failed command.
  EXPECT_EQ(result.ending, kMacroStopped);
  EXPECT_EQ(result.exit_code, kExitUnusableCommand);
  // The SLEEP behind the failed start is not reached, and EXEC itself leaves no entry among the
  // recorded calls.
  EXPECT_TRUE(g_job_calls.empty());
  // The shell kills itself with signal 9, and a program ended by a signal reports 128 plus its
  // number, here 137.
  EXPECT_EQ(run_exec_command({"sh", "-c", "kill -9 $$"}), 128 + 9);
}

}  // namespace
