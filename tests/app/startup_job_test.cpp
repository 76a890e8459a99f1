// The start-up job against a recording dispatcher: which commands the
// command line's requests send, in which order, when the program ends, and
// the exit code a failed step or a run leaves.
#include <gtest/gtest.h>

#include "app/exit_codes.h"
#include "app/work_command_records.h"
#include "host/run_watch_flags.h"
#include "job_test_support.h"
#include "simulation/run_monitor.h"

namespace {

// Feeds made-up command-line requests to run_startup_actions and checks what it sends. A test
// fills g_startup_request, runs the job, then compares g_job_calls, a list of texts such as "cmd
// 32786 3" (command and argument), "wait" and "end", and in the table tests also
// startup_job_exit_code. Code placed in g_job_hooks under a command number stands in for that
// command's effect, such as an error it leaves in a global record. Request, records and hooks are
// globals, so a table test clears them before it arranges the next row.
class StartupJobTest : public JobTest {};

// The whole call list is compared, so a command too many, one missing or a changed order fails the
// row. The lambdas capture nothing, which is what lets them convert to the plain function pointer
// in Case.
TEST_F(StartupJobTest, TheCommandLineRequestsSendTheirCommandsInOrder) {
  struct Case {
    const char* what;
    void (*request)(StartupRequest& r);
    Calls calls;
  };
  const Case cases[] = {
      {"only an NC program: selected, the program stays open",
       [](StartupRequest& r) { r.nc_given = 1; },
       {"cmd 32771 0"}},
      {"X6: the optimum work, the silent cut, the end",
       [](StartupRequest& r) {
         r.nc_given = 1;
         // A silent run selects with 32772 instead of the 32771 of the row above. "wait" has to
         // stand between the cut and "end", or the program would close while the cut was still
         // running.
         r.automatic_run = kAutoRunSilent;
       },
       {"cmd 32772 0", "cmd 32776 0", "wait", "end"}},
      {"VA with X4: the report follows the cut",
       [](StartupRequest& r) {
         r.nc_given = 1;
         r.automatic_run = kAutoRunResultCut;
         r.verify_mode = 1;
         // The report 32773 comes only after "wait", when there is a finished cut to report on. No
         // "end" is expected here: this request leaves the program open.
         r.verify_after_cut = 1;
       },
       {"cmd 32772 0", "cmd 32776 0", "wait", "cmd 32773 0"}},
      {"a work and a save name without NC: loaded, saved, the end",
       [](StartupRequest& r) {
         r.work_given = 1;
         // The save mode travels as the argument of 32786: 3 for kSaveStlBinary here, 1 for
         // kSaveDme in the next row. Nothing is cut, so there is no "wait".
         r.save_mode = kSaveStlBinary;
       },
       {"cmd 32784 0", "cmd 32786 3", "end"}},
      {"an NC program and a save name without a work: the optimum work is saved",
       [](StartupRequest& r) {
         r.nc_given = 1;
         r.save_mode = kSaveDme;
       },
       {"cmd 32772 0", "cmd 32786 1", "end"}},
      {"move, rotate and paint: only the move",
       [](StartupRequest& r) {
         // Three edits are requested at once and one is sent. The rows from here on fix the
         // precedence: move, rotate, paint, peel, difference. The save is no edit and still
         // follows.
         r.move_request = 1;
         r.rotate_request = 1;
         r.paint_request = kPaintAll;
         r.save_mode = kSaveStlBinary;
       },
       {"cmd 32784 0", "cmd 32827 1", "cmd 32786 3", "end"}},
      {"rotate and peel: only the rotation",
       [](StartupRequest& r) {
         r.rotate_request = 1;
         r.peel_pen = 3;
       },
       {"cmd 32784 0", "cmd 32826 1", "end"}},
      {"strip paint before peel and difference",
       [](StartupRequest& r) {
         r.paint_request = kPaintStrip;
         // kPeelAllPens is set although no peel may be sent, so the row fails if the peel
         // overtakes the strip paint. The next row drops the paint, and the same value then goes
         // out as argument 16 of 32820.
         r.peel_pen = kPeelAllPens;
         r.difference_request = 1;
       },
       {"cmd 32784 0", "cmd 32790 0", "end"}},
      {"peel before the difference",
       [](StartupRequest& r) {
         r.peel_pen = kPeelAllPens;
         r.difference_request = 1;
       },
       {"cmd 32784 0", "cmd 32820 16", "end"}},
      {"the difference alone", [](StartupRequest& r) { r.difference_request = 1; },
       {"cmd 32784 0", "cmd 32893 0", "end"}},
      {"a silent report without a cut: the program ends after it",
       [](StartupRequest& r) {
         r.nc_given = 1;
         // Verify mode 5 sends the report with argument 1 and then ends the program, while mode 1
         // after a cut sent argument 0 and stayed open.
         r.verify_mode = 5;
       },
       {"cmd 32771 0", "cmd 32773 1", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_startup_request = StartupRequest{};
    clear_job_records();
    c.request(g_startup_request);
    // The return value stays 0 on these successful rows; the exit code of the process is asked for
    // separately below.
    EXPECT_EQ(run_startup_actions(), 0);
    EXPECT_EQ(g_job_calls, c.calls);
    EXPECT_EQ(startup_job_exit_code(), kExitSuccess);
    // The job uses up the work and save requests, so that a later pass does not load or save a
    // second time.
    EXPECT_EQ(g_startup_request.work_given, 0);
    EXPECT_EQ(g_startup_request.save_mode, kSaveNone);
  }
}

// -XM and -XR: the commands run without their dialog on the values of the
// command line, which the job hands over before it sends them.
TEST_F(StartupJobTest, TheMoveAndTheRotationTakeTheCommandLineValues) {
  // Static storage lets the hooks write to the string without capturing it.
  static std::string seen;
  // The hook reads the settings at the moment the command arrives. Values handed over after the
  // command was sent would not show up in the text.
  g_job_hooks[32827] = [](int64_t) {
    const double* v = g_work_edit_settings.move_vector;
    seen = std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]);
  };
  g_job_hooks[32826] = [](int64_t) {
    seen = std::to_string(g_work_edit_settings.rotate_axis) + " " + std::to_string(g_work_edit_settings.rotate_angle);
  };
  g_startup_request.move_request = 1;
  g_startup_request.move_delta[0] = 10;
  // Element 1 is left alone and must arrive as 0. std::to_string prints six decimals, hence
  // "-2.500000".
  g_startup_request.move_delta[2] = -2.5;
  run_startup_actions();
  EXPECT_EQ(seen, "10.000000 0.000000 -2.500000");
  // Without this reset the move request could still be standing, and a move takes precedence over
  // a rotation.
  g_startup_request = StartupRequest{};
  g_startup_request.rotate_request = 1;
  g_startup_request.rotate_axis = 1;
  g_startup_request.rotate_angle = 90;
  run_startup_actions();
  EXPECT_EQ(seen, "1 90.000000");
}

TEST_F(StartupJobTest, TheSilentRunClosesTheRunLogAfterItsLineEnd) {
  g_startup_request.nc_given = 1;
  g_startup_request.automatic_run = kAutoRunSilent;
  g_file_names.nc_program = "part.nc";
  // The cut command opens the log with the record head; the run writes its alarm text.
  g_job_hooks[32776] = [](int64_t) {
    // The hook leaves the log open on purpose: closing it is the job's part, checked after the
    // run.
    open_batch_log();
    write_batch_log_line("part.nc");
    write_batch_log_text("(6) - alarm");
  };
  run_startup_actions();
  EXPECT_FALSE(batch_log_is_open());
  const std::string log = TempFolder::read("zelmor.log");
  ASSERT_GT(log.size(), 1u);
  // "(6) - alarm" has 11 characters and the hook passes no newline with it, so the twelfth must be
  // the line end added before the log was closed.
  EXPECT_EQ(log.substr(log.size() - 12), "(6) - alarm\n") << log;
}

// Each hook leaves the mark of a failure in the record the job looks at after that command. The
// expected list shows where the job breaks off, and the exit code shows which failure it saw.
TEST_F(StartupJobTest, FailuresAndRunEndsGiveTheExitCodes) {
  struct Case {
    const char* what;
    void (*arrange)();
    int exit_code;
    Calls calls;
  };
  const Case cases[] = {
      {"a missing work in a silent run ends after the load",
       [] {
         g_startup_request.work_given = 1;
         g_startup_request.nc_given = 1;
         g_startup_request.automatic_run = kAutoRunSilent;
         g_file_names.work_file = "absent.dme";
         // The load is the first step, so neither the NC selection nor the cut may follow it, only
         // "end".
         g_job_hooks[32784] = [](int64_t) { g_command_outcome.work_file_not_opened = 1; };
       },
       kExitMissingInput, {"cmd 32784 0", "end"}},
      {"an NC error found by the selection ends a silent run",
       [] {
         g_startup_request.nc_given = 1;
         g_startup_request.automatic_run = kAutoRunSilent;
         g_job_hooks[32772] = [](int64_t) { g_nc_run_status.nc_error = kNcErrorArcRadius; };
       },
       kExitNcError, {"cmd 32772 0", "end"}},
      {"a missing NC program",
       [] {
         g_startup_request.nc_given = 1;
         g_startup_request.automatic_run = kAutoRunSilent;
         // Same field and same break-off point as the row above; only the error value differs, and
         // it alone turns the exit code into kExitMissingInput.
         g_job_hooks[32772] = [](int64_t) { g_nc_run_status.nc_error = kNcErrorProgramMissing; };
       },
       kExitMissingInput, {"cmd 32772 0", "end"}},
      {"a run that ended at an alarm",
       [] {
         g_startup_request.nc_given = 1;
         g_startup_request.automatic_run = kAutoRunSilent;
         // An alarm during the cut does not shorten the list: the job still waits for the run and
         // ends normally, and only the exit code tells the difference.
         g_job_hooks[32776] = [](int64_t) { g_run_monitor_state.last_alarm_code = 6; };
       },
       kExitAlarm, {"cmd 32772 0", "cmd 32776 0", "wait", "end"}},
      {"an aborted run",
       [] {
         g_startup_request.nc_given = 1;
         g_startup_request.automatic_run = kAutoRunSilent;
         g_job_hooks[32776] = [](int64_t) { g_run_monitor_state.last_run_aborted = 1; };
       },
       kExitAborted, {"cmd 32772 0", "cmd 32776 0", "wait", "end"}},
      {"a save that could not be written",
       [] {
         g_startup_request.work_given = 1;
         g_startup_request.save_mode = kSaveStlBinary;
         // The save is the last step before "end", so the calls equal those of a successful save
         // and the exit code alone reports the failure.
         g_job_hooks[32786] = [](int64_t) { g_command_outcome.output_not_written = 1; };
       },
       kExitOutputNotWritten, {"cmd 32784 0", "cmd 32786 3", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing comes before arrange(), which would otherwise lose its settings. Nothing may
    // survive from an earlier row: an NC error left by a 32772 hook, for example, would stop the
    // later rows before their cut.
    g_startup_request = StartupRequest{};
    g_file_names.work_file.clear();
    clear_job_records();
    c.arrange();
    run_startup_actions();
    EXPECT_EQ(g_job_calls, c.calls);
    EXPECT_EQ(startup_job_exit_code(), c.exit_code);
  }
}

}  // namespace
