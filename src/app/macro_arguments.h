// The argument readers of macro lines: the file argument with its quotes and
// its "$(ncdir)" and "$(workdir)" names, the EXEC command line split into
// words, the four letters of SET_INTERFERENCE_CHECK and the difference
// argument of DIFF. Stateless apart from the records the last two write
// (`g_check_modes`, `g_difference_settings`).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The longest file argument and the longest "$(name)" name that is removed.
inline constexpr size_t kMacroArgumentMax = 255;
inline constexpr size_t kMacroNameMax = 15;
// The longest EXEC command line.
inline constexpr size_t kMacroExecLineMax = 1023;

// Reads the file argument of `line` that starts at `start` (the character
// after the command word). It must begin with a blank or a tab; blanks and
// tabs are skipped; a name in double quotes runs to the closing quote (or the
// line's end without one), an unquoted one is the rest of the line. The name
// is cut to kMacroArgumentMax characters, then expanded with
// expand_batch_path_macros into *out. Returns 0 when there is no argument (or
// it is empty; *out is then empty); else the position after the closing
// quote of a quoted argument or the position of the line's end. *quoted (when
// not null) is set to 1 for a quoted argument, else 0.
size_t take_batch_argument(const std::string& line, size_t start, std::string* out, int* quoted);

// Copies `in` to *out with "$(ncdir)" replaced by the NC folder
// ("Target_NCdir") and "$(workdir)" by the work folder ("Target_DMEdir"),
// both without a trailing separator, and every other "$(name)" with a name
// of at most kMacroNameMax characters removed; a longer name or one without
// its ")" stays as it is. Never fails.
void expand_batch_path_macros(const std::string& in, std::string* out);

// Splits an EXEC command line into words at blanks and tabs; double quotes
// group (and are removed), a backslash is an ordinary character. The line is
// cut to kMacroExecLineMax characters first. Returns the words (none for an
// empty line).
std::vector<std::string> split_exec_words(const std::string& line);

// SET_INTERFERENCE_CHECK: after leading blanks and tabs, four letters (upper
// case) set the rapid-move check (N 0, Y 1, S 2), the arbor check (N 0, O 1,
// C 2, Y 3, S 4), the effective-length check and the chip-width check (N 0,
// O 1, Y 2, S 3); a missing or other letter gives 0. The stop-on-interference
// flag is recomputed. Never fails.
void parse_interference_check_letters(const char* text);

// DIFF: an optional '+' (area 1) or '-' (area -1), the margin, the first of
// the letters h, n, H, N (required, skipped), then P (paint) or a pen number
// of one or two digits, an optional K (keep same colour stored 0, else 1),
// an optional ',' and the offset (0 without it). Without the letter h or n
// the settings are left as they were. Returns 1 when text follows what was
// read, else 0.
int parse_difference_spec(const char* text);
