// SDL's disk audio driver for one test: the sound output is started afresh
// on the "disk" driver writing to `file`, and at the end closed again with
// the audio variables of the environment as they were. Also the test's way
// to make waves and raw samples with sox.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/audio_output.h"

class DiskAudioDriver {
 public:
  explicit DiskAudioDriver(const std::string& file) {
    for (int i = 0; i < 2; ++i) {
      const char* old = getenv(kNames[i]);
      if (old != nullptr) saved_[i] = old;
    }
    close_wave_output();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  }
  ~DiskAudioDriver() {
    close_wave_output();
    for (int i = 0; i < 2; ++i) {
      if (saved_[i]) setenv(kNames[i], saved_[i]->c_str(), 1);
      else unsetenv(kNames[i]);
    }
  }
  DiskAudioDriver(const DiskAudioDriver&) = delete;
  DiskAudioDriver& operator=(const DiskAudioDriver&) = delete;

 private:
  static constexpr const char* kNames[2] = {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE"};
  std::optional<std::string> saved_[2];
};

// True when sox runs here.
inline bool sox_present() { return std::system("sox --version >/dev/null 2>&1") == 0; }

// Runs `command` and returns what it printed (binary), or "" when it failed.
inline std::string command_output(const std::string& command) {
  std::string out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  return pclose(pipe) == 0 ? out : std::string();
}
