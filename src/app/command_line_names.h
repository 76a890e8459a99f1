// The parts of the command line reader that handle names: plain file names
// classified by their endings, and the refusal message of an argument.
// Stateless; used by command_line.cpp and command_line_names.cpp only.
#pragma once

#include <string>
#include <string_view>

// Shows `message` about the command line and returns `code`.
int refuse_argument(const std::string& message, int code);

// Takes a plain (not switch) argument: a quoted name with an optional casting
// direction after its closing quote, or an unquoted one; classified by its
// ending into the settings, colour, definition, macro, work or NC name.
// Returns kExitSuccess or the refusal code.
int take_plain_name(const std::string& argument);

// The name of a switch value: a quoted one runs to its closing quote (the
// rest goes to *rest), an unquoted one to the first of `stops` (or the end).
std::string value_name(std::string_view value, std::string_view stops, std::string_view* rest);

// True when `name` ends with `ending`, compared without regard to ASCII case.
bool has_ending(std::string_view name, std::string_view ending);

// `name` with `ending` appended unless it ends with it already.
std::string with_ending(const std::string& name, const char* ending);

// The casting direction of a sign and an axis letter ("+Z" 3, "-X" -1), or
// 0 when `text` does not start with one.
int casting_direction(std::string_view text);
