// The sound effects of the shell: the wave blocks and their players (see
// sound_effect_files.h).
#include "app/sound_effect_files.h"

#include <cstring>

#include "app/file_bytes.h"
#include "host/panel_sounds.h"
#include "host/settings_values.h"
#include "host/sound_effects.h"
#include "platform/audio_output.h"

// Holds the wave files in memory and plays them by file name. load_sound_effects fills the blocks
// through load_wav_file, block_of finds the block for a name, and play_wave_sound hands its bytes
// to the audio output. The play functions test the "SOUND" switch at each call, so switching it
// off also silences blocks that are already loaded.
SoundEffects g_sound_effects;

namespace {

const std::string* block_of(const char* name) {
  if (name == nullptr) return nullptr;
  // The index in the file name table is also the index of the block, so both must keep the same
  // order.
  for (int i = 0; i < kSoundEffectCount; ++i)
    if (std::strcmp(kSoundEffectFiles[i], name) == 0) return &g_sound_effects.blocks[i];
  return nullptr;
}

// Fits play_wave_sound to the callbacks of the view and panels, which pass only a name.
void play_asynchronously(const char* name) { play_wave_sound(name, 0); }

const SoundServices kSoundServices = {play_asynchronously, stop_wave_sounds};

}  // namespace

void load_sound_effects() {
  if (g_define_settings.sound == 0 || g_sound_effects.loaded == 1) return;
  // Files that were not found are not looked for again until free_sound_effects clears the flag.
  g_sound_effects.loaded = 1;
  for (int i = 0; i < kSoundEffectCount; ++i) load_wav_file(&g_sound_effects.blocks[i], kSoundEffectFiles[i]);
}

int load_wav_file(std::string* block, const char* name) {
  block->clear();
  const std::string file = name;
  const std::string& program = g_file_names.program_folder;
  const std::string places[] = {kWaveFolder + file, file, program + kWaveFolder + file, program + file};
  for (const std::string& path : places) {
    // Only 0 moves on to the next place; any other result ends the search.
    const int read = read_file_bytes(path, block);
    if (read == 1) return 1;
    if (read != 0) return 0;  // it opened but could not be read: the block stays empty
  }
  return 0;
}

void free_sound_effects() {
  // Swapping with a temporary string gives the memory back, whereas clear() may keep the capacity.
  for (std::string& block : g_sound_effects.blocks) std::string().swap(block);
  g_sound_effects.loaded = 0;
}

void play_wave_sound(const char* name, int32_t synchronous) {
  if (g_define_settings.sound == 0) return;
  const std::string* block = block_of(name);
  if (block == nullptr || block->empty()) {
    stop_wave_output();
    return;
  }
  play_wave_image(block->data(), block->size(), synchronous ? kWaveSynchronous : kWaveAsynchronous);
}

void play_named_system_sound(const char* name) {
  if (g_define_settings.sound == 0) return;
  if (name != nullptr && std::strcmp(name, kErrorSoundName) == 0) {
    stop_wave_output();
    return;
  }
  play_wave_sound(name, 0);
}

void play_alarm_sounds() {
  // This call only stops the sound that plays, so the alarm sound below starts at once.
  play_named_system_sound(kErrorSoundName);
  play_wave_sound(kSoundEffectFiles[kSoundAlarm], 0);
}

void stop_wave_sounds() { stop_wave_output(); }

void install_sound_effect_players() {
  install_sound_services(&kSoundServices);
  install_sound_file_player(play_asynchronously);
}
