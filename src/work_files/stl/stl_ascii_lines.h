// The line grammar of ASCII STL files: which keyword a line holds and how the
// three numbers after "facet" and "vertex" are found. Shared by the facet
// count and the facet reader. Pure functions: this file owns no state.
#pragma once

// ASCII STL is read in chunks of at most this many characters per line (a
// longer line arrives in several chunks, each looked at as a line).
inline constexpr int kStlAsciiLineMaxChars = 255;

// The keywords that mean something; every other line is ignored.
enum class StlLineKeyword {
  kOther,
  kFacet,     // "facet": a new facet; its normal follows
  kOuter,     // "outer": the facet's vertex counter restarts
  kVertex,    // "vertex": the facet's next vertex follows
  kEndLoop,   // "endloop" or "end loop"
  kEndFacet,  // "endfacet" or "end facet"
  kEndSolid,  // "endsolid" or "end solid": reading stops
};

// Tells which keyword the NUL-terminated `line` holds. The keyword starts at
// the line's first character that is one of e, f, s, o, v (either case) and is
// compared without regard to case, as a prefix of the rest of the line.
// Sets *keyword_start (when not null) to the index of that character, or to
// the line's length when there is none. A null `line` is kOther.
StlLineKeyword classify_stl_line(const char* line, int* keyword_start);

// Reads the three numbers of a "facet" or "vertex" line into `out`, looking
// for the first from index `from` on (the keyword's start + 6; an index past
// the line's end counts as its end). A number starts at the next character of
// "1234567890-.\n" (so '+' and other characters are passed over) and is read
// as a decimal number, locale-independently; the next one is looked for after
// the next blank or tab. A line end (or the string's end) found instead of a
// number reads as 0, and so do the numbers after it.
// Returns 1; -1 when one of the three is not a finite number: text "nan" or
// "inf" (any case) passed over where a number is looked for, or a value too
// large for a double. `out` is written in both cases.
int scan_stl_numbers(const char* line, int from, double* out);
