// The sound output on SDL2's audio (see audio_output.h): one device, opened
// again only when a wave of another format comes, fed through SDL's queue.
#include "platform/audio_output.h"

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <climits>
#include <mutex>

namespace {

// Sample frames per device buffer: short, so a sound starts at once.
constexpr Uint16 kDeviceBufferFrames = 512;
// How often a synchronous play looks whether the queue has drained.
constexpr Uint32 kDrainPollMs = 5;

std::mutex g_audio_mutex;
int g_audio_state = 0;  // 0 not started, 1 started, -1 cannot start (until closed)
SDL_AudioDeviceID g_device = 0;
SDL_AudioSpec g_device_spec{};

// SDL's audio brings its event subsystem, which would take SIGINT and
// SIGTERM; the program keeps its own handlers.
bool start_audio() {
  if (g_audio_state == 0) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    g_audio_state = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? 1 : -1;
  }
  return g_audio_state == 1;
}

bool same_format(const SDL_AudioSpec& a, const SDL_AudioSpec& b) {
  return a.freq == b.freq && a.format == b.format && a.channels == b.channels;
}

void close_device() {
  if (g_device != 0) SDL_CloseAudioDevice(g_device);
  g_device = 0;
}

// Opens the device in the format of `wave`, or keeps the open one when its
// format is that already. Returns false when no device opens.
bool open_device_for(const SDL_AudioSpec& wave) {
  if (g_device != 0 && same_format(g_device_spec, wave)) return true;
  close_device();
  SDL_AudioSpec wanted{};
  wanted.freq = wave.freq;
  wanted.format = wave.format;
  wanted.channels = wave.channels;
  wanted.samples = kDeviceBufferFrames;
  SDL_AudioSpec obtained{};
  g_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (g_device == 0) return false;
  g_device_spec = wanted;
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

// Waits until the queued samples have left the queue and the device has
// played its last buffer.
void wait_until_played() {
  while (SDL_GetQueuedAudioSize(g_device) > 0) SDL_Delay(kDrainPollMs);
  const int freq = g_device_spec.freq > 0 ? g_device_spec.freq : 1;
  SDL_Delay(static_cast<Uint32>(kDeviceBufferFrames * 1000 / freq + 1));
}

}  // namespace

int play_wave_image(const void* bytes, std::size_t size, int mode) {
  std::lock_guard<std::mutex> lock(g_audio_mutex);
  if (g_device != 0) SDL_ClearQueuedAudio(g_device);
  if (bytes == nullptr || size == 0) return 0;
  if (size > static_cast<std::size_t>(INT_MAX) || !start_audio()) return -1;
  SDL_RWops* source = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (source == nullptr) return -1;
  SDL_AudioSpec wave{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(source, 1, &wave, &samples, &length) == nullptr) return -1;
  int result = -1;
  if (open_device_for(wave) && SDL_QueueAudio(g_device, samples, length) == 0) {
    result = 1;
    if (mode == kWaveSynchronous) wait_until_played();
  }
  SDL_FreeWAV(samples);
  return result;
}

void stop_wave_output() {
  std::lock_guard<std::mutex> lock(g_audio_mutex);
  if (g_device != 0) SDL_ClearQueuedAudio(g_device);
}

void close_wave_output() {
  std::lock_guard<std::mutex> lock(g_audio_mutex);
  close_device();
  if (g_audio_state == 1) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_audio_state = 0;
}
