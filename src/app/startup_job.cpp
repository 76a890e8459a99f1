// The start-up job (see startup_job.h).
#include "app/startup_job.h"

#include <atomic>
#include <cstdint>

#include "app/batch_log.h"
#include "app/command_outcome.h"
#include "app/command_table.h"
#include "app/exit_codes.h"
#include "app/job_services.h"
#include "app/macro_file.h"
#include "app/run_control.h"
#include "app/work_command_records.h"
#include "host/run_watch_flags.h"
#include "host/settings_values.h"
#include "host/startup_request.h"
#include "nc/nc_run_status.h"
#include "work_files/stl/stl_import_transform.h"

namespace {

// Carries out the requests of the command line by sending the program's own commands in a fixed
// order, and keeps an exit code for the outcome. run_startup_steps follows one path: a macro, a
// single work operation, or loading the work and NC program followed by verify, cut and save. The
// steps share g_startup_request and clear its fields once they are served, so no later step
// repeats them. Results come back through g_command_outcome and g_nc_run_status.
int g_job_exit_code = kExitSuccess;
std::atomic<int32_t> g_job_running{0};

void fail(int code) {
  // The first failure wins: a missing input followed by an unwritten output still ends with
  // kExitMissingInput.
  if (g_job_exit_code == kExitSuccess) g_job_exit_code = code;
}

int32_t nc_error() { return g_nc_run_status.nc_error.load(); }

// A command whose work is not built yet fails the job as a request the
// program cannot carry out.
int send(int32_t id, int64_t parameter) {
  // Clearing the outcome first makes its flags describe this command alone. A caller must
  // therefore test them before it sends the next one.
  clear_command_outcome();
  const int result = job_send_command(id, parameter);
  if (result == kCommandNotThereYet || result == kCommandDefault) fail(kExitUnusableCommand);
  return result;
}

void clear_import_adjustments() {
  job_run_on_ui_thread([](void*) { g_stl_import_transform.adjust = 0; }, nullptr);
}

void end_program() {
  job_end_program();
  clear_import_adjustments();
}

// Loads the work of the command line; false when its named file could not
// be opened.
bool load_work() {
  const bool named = !g_file_names.work_file.empty();
  send(32784, 0);
  // The flag counts as a missing input only when the command line named a work file.
  if (named && g_command_outcome.work_file_not_opened.load()) {
    fail(kExitMissingInput);
    return false;
  }
  return true;
}

void save(int32_t mode) {
  send(32786, mode);
  if (g_command_outcome.output_not_written.load()) fail(kExitOutputNotWritten);
}

void note_nc_error() {
  const int32_t error = nc_error();
  // Only positive error numbers fail the job, and a missing program is reported as missing input,
  // not as an NC error.
  if (error > 0) fail(error == kNcErrorProgramMissing ? kExitMissingInput : kExitNcError);
}

// The command line's move vector and rotation become the values the move
// and rotate commands take when they run without their dialog.
void preset_work_operation_values() {
  job_run_on_ui_thread(
      [](void*) {
        const StartupRequest& r = g_startup_request;
        WorkEditSettings& s = g_work_edit_settings;
        // Move comes before rotate, as in run_work_operation, so the values set here belong to the
        // command that is sent.
        if (r.move_request) {
          for (int k = 0; k < 3; k++) s.move_vector[k] = r.move_delta[k];
        } else if (r.rotate_request) {
          s.rotate_axis = r.rotate_axis;
          s.rotate_angle = r.rotate_angle;
        }
      },
      nullptr);
}

// The work operations: only the first requested one is carried out.
bool run_work_operation() {
  StartupRequest& r = g_startup_request;
  int32_t id = 0;
  int64_t parameter = 0;
  if (r.move_request) {
    id = 32827;
    parameter = r.move_request;
  } else if (r.rotate_request) {
    id = 32826;
    parameter = r.rotate_request;
  } else if (r.paint_request) {
    id = r.paint_request == kPaintStrip ? 32790 : 32789;
  } else if (r.peel_pen) {
    id = 32820;
    parameter = r.peel_pen;
  } else if (r.difference_request) {
    id = 32893;
  } else {
    return false;
  }
  // Returns true after a failed load as well: the request was taken and the program is ending, so
  // run_startup_steps must not go on to its other steps.
  if (!load_work()) {
    end_program();
    return true;
  }
  r.work_given = 0;
  preset_work_operation_values();
  send(id, parameter);
  // Only the request that was served is cleared, found again by its command id.
  if (id == 32827) r.move_request = 0;
  else if (id == 32826) r.rotate_request = 0;
  else if (id == 32789 || id == 32790) r.paint_request = 0;
  else if (id == 32820) r.peel_pen = 0;
  else r.difference_request = 0;
  if (r.save_mode != kSaveNone) {
    save(r.save_mode);
    r.save_mode = kSaveNone;
  }
  end_program();
  return true;
}

void write_verify_report(int32_t silent) {
  // The report is skipped for any NC error other than 0.
  if (nc_error() == 0) send(32773, silent);
}

void note_run_result() {
  const int code = last_run_exit_code();
  if (code != kExitSuccess) fail(code);
}

// Cut states 2 to 4: the program stays open.
void interactive_cut(int32_t state) {
  StartupRequest& r = g_startup_request;
  // The command ids follow the order of the states: kAutoRunRealCut sends 32774 and the state
  // after it 32775.
  send(32774 + (state - kAutoRunRealCut), 0);
  // Verify and save work on the result of the cut, so the run has to finish first.
  job_wait_for_run();
  if (r.verify_mode > 0) {
    write_verify_report(r.no_result_files ? 1 : 0);
    r.verify_mode = 0;
    r.verify_after_cut = 0;
  }
  if (r.save_mode != kSaveNone) {
    save(r.save_mode);
    r.save_mode = kSaveNone;
  }
  // The program stays open, so the one-time options of the command line are reset and do not carry
  // over into later work.
  r.no_result_files = 0;
  clear_import_adjustments();
}

// Cut states 5 and 6: the logged run, then the program ends.
void logged_cut() {
  StartupRequest& r = g_startup_request;
  send(32776, 0);
  job_wait_for_run();
  // Noted before the report and the save, so a failed run sets the exit code ahead of a failure in
  // either of them.
  note_run_result();
  if (r.verify_mode > 0) {
    write_verify_report(1);
    r.verify_mode = 0;
    r.verify_after_cut = 0;
  }
  if (r.save_mode != kSaveNone) {
    save(r.save_mode);
    r.save_mode = kSaveNone;
  }
  // The log is closed only after verify and save are done, and before the program is told to end.
  if (batch_log_is_open()) {
    write_batch_log_text("\n");
    close_batch_log();
  }
  end_program();
}

// The job's steps.
int run_startup_steps() {
  StartupRequest& r = g_startup_request;
  if (r.macro_given) {
    // Cleared before the macro runs, so the request is already used up while the macro is working.
    r.macro_given = 0;
    const int32_t unattended = 1;  // named on the command line
    const MacroRunResult result = run_batch_file(unattended);
    if (result.exit_code != kExitSuccess) fail(result.exit_code);
    clear_import_adjustments();
    return 0;
  }
  if (run_work_operation()) return 0;
  const int32_t state = r.automatic_run;
  if (r.work_given) {
    const bool named = !g_file_names.work_file.empty();
    send(32784, 0);
    if (named && g_command_outcome.work_file_not_opened.load()) {
      fail(kExitMissingInput);
      // Only the logged states, above 4, end here. With a lower state the exit code is kept and
      // the job goes on to the NC program.
      if (state > 4) {
        end_program();
        return 0;
      }
    }
  }
  if (r.nc_given) {
    int32_t id = 32772;
    // Saving without a work file or a cut sends 32772 even when select_only is set. Otherwise
    // select_only or no automatic run sends 32771, and a cut state without select_only sends
    // 32772.
    if (!r.work_given && r.save_mode != kSaveNone && state == kAutoRunNone) id = 32772;
    else if (r.select_only || state == kAutoRunNone) id = 32771;
    send(id, 0);
    note_nc_error();
    // An NC error ends the job only for a state or verify mode of 5 and up. With state 2 and
    // verify mode 1 the steps go on.
    if ((state > 4 || r.verify_mode > 4) && nc_error() > 0) {
      end_program();
      return 0;
    }
  }
  r.work_given = 0;
  r.nc_given = 0;
  // With verify_after_cut set, verify_mode stays above 0 and the cut functions write the report
  // after the run. Otherwise it is written here and verify_mode is cleared, so they do not write a
  // second one.
  if (r.verify_mode > 0 && !r.verify_after_cut) {
    const bool silent = state >= 5 || r.verify_mode >= 5 || r.no_result_files;
    write_verify_report(silent ? 1 : 0);
    if (g_command_outcome.output_not_written.load()) fail(kExitOutputNotWritten);
    // Verify alone with a mode above 4 ends the program here, before any save is reached. A logged
    // state also ends here on an NC error, without cutting.
    if ((state == kAutoRunNone && r.verify_mode > 4) || (state > 4 && nc_error() > 0)) {
      r.verify_mode = 0;
      end_program();
      return 0;
    }
    r.verify_mode = 0;
  }
  if (state >= kAutoRunRealCut && state <= kAutoRunResultCut) {
    interactive_cut(state);
    return 0;
  }
  if (state == kAutoRunLoggedResult || state == kAutoRunSilent) {
    logged_cut();
    return 0;
  }
  // With nothing to cut or save the program stays open, whereas a save without a cut ends it
  // below.
  if (r.save_mode == kSaveNone) {
    r.no_result_files = 0;
    clear_import_adjustments();
    return 0;
  }
  save(r.save_mode);
  r.save_mode = kSaveNone;
  end_program();
  return 0;
}

}  // namespace

int run_startup_actions() {
  g_job_running = 1;
  // The returned value carries no outcome; failures are read through startup_job_exit_code.
  run_startup_steps();
  g_job_running = 0;
  return 0;
}

int startup_job_running() { return g_job_running.load(); }

int startup_job_exit_code() { return g_job_exit_code; }

void reset_startup_job() { g_job_exit_code = kExitSuccess; }
