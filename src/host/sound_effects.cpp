// The installed sound player (see sound_effects.h).
#include "host/sound_effects.h"

#include <atomic>

namespace {

// Forwards sound requests to the installed record.
std::atomic<const SoundServices*> g_sound_services{nullptr};

}  // namespace

void install_sound_services(const SoundServices* services) { g_sound_services = services; }

void play_sound_effect(const char* name) {
  // Loaded once, so the tests and the call use the same record even if another is installed
  // meanwhile.
  const SoundServices* s = g_sound_services;
  if (s && s->play && name) s->play(name);
}

void stop_sound_effects() {
  const SoundServices* s = g_sound_services;
  if (s && s->stop) s->stop();
}
