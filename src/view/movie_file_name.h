// The movie file's name and place: the fixed name or the NC program's title,
// in the movie folder or else the NC folder. Used by the movie recorder and
// shown by the movie settings dialog. No state.
#pragma once

#include <cstdint>
#include <string>

inline constexpr const char* kFixedMovieFileName = "ZELMOR.AVI";

// The movie file's name: "ZELMOR.AVI" for `name_mode` 0 or without an NC
// program; else the NC file's title (its name without the folder, at most
// 64 characters) with everything after its first "." replaced by "AVI", or
// ".AVI" appended when the title has no ".". Never fails.
std::string make_movie_file_name(int32_t name_mode);

// The movie file's path: make_movie_file_name of the "NAME MODE" setting in
// the movie folder "Target_VIDEOdir", or in the NC folder "Target_NCdir"
// when the movie folder is empty. Never fails ("" when memory runs out).
std::string make_movie_file_path();
