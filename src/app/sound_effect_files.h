// The sound effects of the shell: the wave files read once into memory when
// "SOUND" is on, and the players that the view, the panels, the run monitor
// and the commands call by wave file name. This file owns
// `g_sound_effects`; the "SOUND" switch itself is the settings' own
// (`g_define_settings.sound`). User-interface thread.
#pragma once

#include <cstdint>
#include <string>

// The sounds, in the order their files are read.
enum SoundEffect : int32_t {
  kSoundToolChange,
  kSoundWorkSet,
  kSoundPick,
  kSoundBrush,
  kSoundBrushEnd,
  kSoundSpatula1,
  kSoundSpatula2,
  kSoundSpatulaEnd,
  kSoundGrinderEnd,
  kSoundPaperEnd,
  kSoundWeldingEnd,
  kSoundAlarm,
  kSoundEffectCount
};

inline constexpr const char* kSoundEffectFiles[kSoundEffectCount] = {
    "toolchg.wav", "workset.wav", "pi.wav",       "hake.wav",     "kanoku.wav",  "hera1.wav",
    "hera2.wav",   "heraoku.wav", "grindoff.wav", "paperoku.wav", "weldoku.wav", "pokin.wav"};

// The system's error sound by its name.
inline constexpr const char* kErrorSoundName = "SystemHand";

// The folder beside the start folder and the program folder that holds the
// wave files.
inline constexpr const char* kWaveFolder = "wav/";

struct SoundEffects {
  int32_t loaded = 0;                         // 1 once the files were read
  std::string blocks[kSoundEffectCount];      // each whole file; empty when not found
};

extern SoundEffects g_sound_effects;

// Reads every wave file of the table, in its order, when "SOUND" is on and
// the files were not read yet; the loaded flag is set first. A file not
// found leaves its block empty, without a message. Never fails.
void load_sound_effects();

// Finds the wave file `name` and reads it whole into *block. The first that
// opens of: "wav/" and the name (from the current folder), the name alone,
// the program folder with "wav/" and the name, the program folder with the
// name. Returns 1 when read; 0 when none opens or the read failed (*block
// is then empty). Nothing is reported.
int load_wav_file(std::string* block, const char* name);

// Empties every block and clears the loaded flag (at exit). Never fails.
void free_sound_effects();

// Plays the sound whose wave file is `name` (a name of the table) from
// memory, `synchronous` 1 waiting until it has played, 0 not. Only while
// "SOUND" is on; an empty block or a name not in the table only stops the
// sound that plays. Never fails.
void play_wave_sound(const char* name, int32_t synchronous);

// Plays the system's error sound (kErrorSoundName) or, for any other name,
// the wave `name` asynchronously. The desktop offers no named system
// sounds, so the error sound only stops what plays. Only while "SOUND" is
// on. Never fails.
void play_named_system_sound(const char* name);

// The sounds of an alarm: the error sound to its end, then the alarm sound
// without waiting. Only while "SOUND" is on. Never fails.
void play_alarm_sounds();

// Stops whatever sound plays. Never fails.
void stop_wave_sounds();

// Makes these players the sound services of the view and the panels
// (host/sound_effects.h, host/panel_sounds.h). Never fails.
void install_sound_effect_players();
