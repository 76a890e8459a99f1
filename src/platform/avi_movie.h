// AVI movie files written through FFmpeg's libraries: frames of 24-bit
// pixels (bottom row first, BGR, rows padded to a stride) go out as MS Video
// 1 key frames, or uncompressed BGR24 when that encoder is missing or a side
// is not a multiple of 4. Each AviMovie is owned by whoever opened it.
#pragma once

#include <cstdint>

struct AviMovie;  // opaque; made by open_avi_movie

// Codecs of a movie.
inline constexpr int32_t kAviMovieVideo1 = 1;  // MS Video 1 ("msvideo1"), RGB555 input
inline constexpr int32_t kAviMovieRawBgr = 0;  // uncompressed BGR24

// Makes the AVI file `path` (an existing file is replaced) for frames of
// `width` x `height` pixels at `frames_per_second` (1 or more). Returns the
// movie, or nullptr when the sizes are not positive, the file cannot be made
// or FFmpeg refuses a step (`*reason`, when given, then names it; a static
// text). No file is left behind on failure.
AviMovie* open_avi_movie(const char* path, int32_t width, int32_t height, int32_t frames_per_second,
                         const char** reason);

// kAviMovieVideo1 or kAviMovieRawBgr.
int32_t avi_movie_codec(const AviMovie* movie);

// Writes one key frame from `pixels`: the movie's height rows of `stride`
// bytes (at least width × 3), bottom row first, three bytes B, G, R per
// pixel. Returns 1, or 0 when the encoder or the file refuses it (the movie
// stays open).
int write_avi_movie_frame(AviMovie* movie, const uint8_t* pixels, int32_t stride);

// Finishes the file (its index and the frame count in the headers) and frees
// the movie; nullptr does nothing. Returns 1, or 0 when the file could not
// be finished.
int close_avi_movie(AviMovie* movie);
