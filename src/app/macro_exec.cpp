// EXEC by posix_spawnp and waitpid (see macro_exec.h).
#include "app/macro_exec.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/batch_log.h"

// Runs one program for a macro and writes one log record around it: the words before the start,
// the outcome after the end. spawn_words starts the program, wait_for_exit blocks until it is
// gone, and both put their reason into the note that completes the record.
extern char** environ;

namespace {

// Starts the program; returns its process id, or -1 with errno's reason in
// *reason.
pid_t spawn_words(const std::vector<std::string>& words, std::string* reason) {
  // argv needs writable characters; the copies stay unchanged while argv points into them.
  std::vector<std::string> copies(words);
  std::vector<char*> argv;
  for (std::string& w : copies) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  std::fflush(nullptr);  // what this process printed comes before the program's output
  // The error comes back as the return value, so it is not read from errno.
  const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    *reason = std::strerror(error);
    return -1;
  }
  return pid;
}

int wait_for_exit(pid_t pid, std::string* note) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // A signal handled by this process interrupts the wait without ending the child, so it waits
    // again.
    if (errno != EINTR) {
      *note = " - lost: " + std::string(std::strerror(errno));
      return kExecNotStarted;
    }
  }
  if (WIFSIGNALED(status)) {
    *note = " - signal " + std::to_string(WTERMSIG(status));
    // Signal 9 gives 137, for example.
    return 128 + WTERMSIG(status);
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : kExecNotStarted;
  *note = " - exit status " + std::to_string(code);
  return code;
}

}  // namespace

int run_exec_command(const std::vector<std::string>& words) {
  std::string record = "EXEC";
  for (const std::string& w : words) record += " " + w;
  // A log the caller had open stays open.
  const bool was_open = batch_log_is_open();
  if (!was_open) open_batch_log();
  write_batch_log_line(record.c_str());
  int result = kExecNotStarted;
  std::string note = " - cannot start: no program";
  if (!words.empty()) {
    std::string reason;
    const pid_t pid = spawn_words(words, &reason);
    if (pid < 0) note = " - cannot start: " + reason;
    else result = wait_for_exit(pid, &note);
  }
  write_batch_log_text((note + "\n").c_str());
  if (!was_open) close_batch_log();
  return result;
}
