// The sound file seam of the panels.
#include "host/panel_sounds.h"

#include <atomic>

namespace {
std::atomic<void (*)(const char*)> g_sound_file_player{nullptr};
}

// Loads the pointer once, so the player tested for null is the one called, even if it is replaced
// meanwhile.
void play_sound_file(const char* name) {
  void (*player)(const char*) = g_sound_file_player.load();
  if (player != nullptr) player(name);
}

void install_sound_file_player(void (*player)(const char*)) { g_sound_file_player.store(player); }
