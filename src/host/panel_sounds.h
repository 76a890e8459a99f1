// The seam through which the panels play a sound file ("toolchg.wav")
// asynchronously, until the sound player exists. This file owns the
// installed player; the shell installs one, the panels call it.
#pragma once

// Plays the sound file `name` without waiting, through the installed player;
// with none installed nothing happens. Never fails.
void play_sound_file(const char* name);

// Installs `player` (null: none). Called on the user-interface thread.
void install_sound_file_player(void (*player)(const char* name));
