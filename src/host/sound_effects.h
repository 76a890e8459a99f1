// The sound effects that the view and the shell play ("paperoku.wav",
// "pi.wav", "workset.wav", ...), by file name, from memory and
// asynchronously. This file owns the installed player; the sound module
// installs it at start-up, until then every call does nothing.
#pragma once

// The player's side. Either member may be null: it does nothing.
struct SoundServices {
  void (*play)(const char* name);
  void (*stop)();
};

// Makes `services` the player; nullptr restores the default (silence). The
// record is used in place, not copied.
void install_sound_services(const SoundServices* services);

// Plays the wave `name` once, without waiting. Default: nothing.
void play_sound_effect(const char* name);

// Stops whatever sound plays. Default: nothing.
void stop_sound_effects();
