// Starting programs with posix_spawnp and reaping them (see
// program_starter.h). This file owns the list of started children.
#include "app/program_starter.h"

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <new>

#include "host/run_log.h"

// Each start first collects the children that have already ended, then spawns the new one and
// keeps its process id in g_started_children until a later waitpid collects it. Waiting with a
// time limit just repeats that collecting step. The list has no lock, so these functions must all
// be called on one thread.
extern char** environ;

namespace {

std::vector<pid_t> g_started_children;

void log_line(const std::string& text) { write_run_log((text + "\n").c_str()); }

}  // namespace

int start_program(const std::vector<std::string>& argv) {
  reap_started_programs();
  if (argv.empty() || argv[0].empty()) return -1;
  std::vector<char*> pointers;
  try {
    for (const std::string& word : argv) pointers.push_back(const_cast<char*>(word.c_str()));
    pointers.push_back(nullptr);
    // Room for the new id is reserved before the spawn, so the push_back after it cannot throw and
    // leave a running child that is never reaped.
    g_started_children.reserve(g_started_children.size() + 1);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  pid_t child = 0;
  // posix_spawnp returns the error number itself, so errno is not consulted.
  const int error = posix_spawnp(&child, argv[0].c_str(), nullptr, nullptr, pointers.data(), environ);
  if (error != 0) {
    log_line("EXEC " + argv[0] + " failed: " + std::strerror(error));
    return -1;
  }
  log_line("EXEC " + argv[0]);
  g_started_children.push_back(child);
  return static_cast<int>(child);
}

int reap_started_programs() {
  size_t kept = 0;
  for (pid_t child : g_started_children) {
    int status = 0;
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == 0) {
      // Compacts the list in place: with ids 5, 6 and 7 and 6 ended, 7 moves to index 1 and the
      // resize cuts the list to two. An id for which waitpid fails is dropped as well, without a
      // log line.
      g_started_children[kept++] = child;
      continue;
    }
    if (ended == child && WIFEXITED(status))
      log_line("EXEC process " + std::to_string(child) + " exited with " + std::to_string(WEXITSTATUS(status)));
    else if (ended == child && WIFSIGNALED(status))
      log_line("EXEC process " + std::to_string(child) + " ended by signal " + std::to_string(WTERMSIG(status)));
  }
  g_started_children.resize(kept);
  return static_cast<int>(kept);
}

int wait_for_started_programs(int timeout_ms) {
  for (int waited = 0;; waited += 10) {
    const int running = reap_started_programs();
    // The test comes before the pause, so a timeout of 0 makes one pass, and 25 makes passes at 0,
    // 10, 20 and 30.
    if (running == 0 || waited >= timeout_ms) return running;
    const timespec pause = {0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}
