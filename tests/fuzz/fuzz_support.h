// What every fuzz target shares: one fresh temporary folder per process that
// is the current folder and is emptied before each input (every file name a
// target writes or reads resolves inside it), the globals put back to their
// start values before each input so that a kept reproducer reproduces, the
// services of the shell silenced (messages counted, no editor, no document
// opened, no started program), the work-memory budget set, input splitting
// and the fixed definition files the targets run against. Owned by the fuzz
// targets; each target calls begin_fuzz_input() first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The work-memory budget of every fuzz input: 1 GB.
inline constexpr uint64_t kFuzzWorkMemoryBudget = 1024ull * 1024ull * 1024ull;

// The line that separates the files of one input ("\n@@@@\n"); a target that
// reads several files takes the parts in order (missing parts are empty).
inline constexpr const char* kFuzzPartSeparator = "\n@@@@\n";

// Makes (once) and empties the temporary folder, enters it, resets every
// global that a target touches and installs the silent services. Never fails;
// aborts the process when the folder cannot be made (the input could not be
// tried at all).
void begin_fuzz_input();

// Releases what an input made of the work (the work models and the basic
// model), for the targets that load works: libFuzzer runs an input a second
// time, for a leak check, whenever its allocations and releases do not
// balance, which a work kept to the next input never does. Never fails.
void end_fuzz_input();

// The messages shown since begin_fuzz_input(), as "caption | text".
const std::vector<std::string>& fuzz_messages();

// Splits `data` at kFuzzPartSeparator into exactly `count` parts (the last
// part takes the rest, missing parts are empty).
std::vector<std::string> split_fuzz_input(const uint8_t* data, size_t size, int count);

// Writes `bytes` to `name` in the current (temporary) folder. Returns the
// name.
std::string write_fuzz_file(const std::string& name, const std::string& bytes);

// The controller definition, machine definitions and tool table that the NC
// targets run against, as file contents.
extern const char* const kFuzzControllerText;
extern const char* const kFuzzMachineText;
extern const char* const kFuzzFiveAxisMachineText;
extern const char* const kFuzzToolTableText;

// Reads `controller` (text of a controller definition), `machine` and the
// fixed tool table through their readers, as the start-up does, and makes a
// 10 x 10 x 5 box work at pitch 2 the current work, with a move pitch of 2.
// Returns false when the work could not be made (the input is then passed
// over).
bool set_up_fuzz_machine(const std::string& controller, const std::string& machine);

// Runs `program` as "main.nc" through the run monitor and the worker thread
// to the end of the program (cut mode, log mode: no run waits for a user),
// with at most 400 moves and 300 steps (as the move lengths over the move
// pitch count them: 600 mm of path): a longer program ends the run at the
// move that exceeds either. Never fails.
void run_fuzz_program(const std::string& program);
