// The folder of the running program, where its own data files (templates,
// defaults) are looked up after the current folder. Stateless.
#pragma once

#include <string>

// Returns the folder of the running executable with a trailing '/', or ""
// when it cannot be found (then callers look in the current folder only).
std::string program_folder();
