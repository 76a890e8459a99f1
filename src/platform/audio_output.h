// The sound output: plays a RIFF wave image held in memory through SDL2's
// audio, one sound at a time, on a device opened in the wave's own format.
// This file owns the SDL audio subsystem and the one open device; any thread
// may call, the calls are serialised. Without an audio device nothing plays
// and nothing is reported.
#pragma once

#include <cstddef>

// How play_wave_image returns.
inline constexpr int kWaveAsynchronous = 0;  // at once; the sound goes on playing
inline constexpr int kWaveSynchronous = 1;   // when the sound has been played

// Plays the wave file image `bytes` of `size` bytes (a whole RIFF file as it
// stands on disk). Whatever played before stops first. The device is opened
// in the wave's sample rate, sample format and channel count with no changes
// allowed, so the samples reach the driver byte for byte.
// Returns 1 when the sound was handed to the device; 0 when `bytes` is null
// or empty (only the stop is done); -1 when the image is not a wave SDL can
// read or no audio device opens (nothing plays).
int play_wave_image(const void* bytes, std::size_t size, int mode);

// Stops whatever sound plays (its rest is dropped). Never fails.
void stop_wave_output();

// Closes the device and shuts the audio subsystem down (at exit; tests that
// change the audio driver between cases). The next play starts it again.
// Never fails.
void close_wave_output();
