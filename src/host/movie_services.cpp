// What a run asks of the movie recorder. This file owns the installed
// service record.
#include "host/movie_services.h"

#include "host/display_settings.h"
#include "host/run_stop_flags.h"

namespace {

const MovieServices* g_movie_services = nullptr;

}  // namespace

void install_movie_services(const MovieServices* services) { g_movie_services = services; }

void open_run_movie() {
  if (g_video_settings.recording_timing <= 0 || g_run_stop_flags.display_off.load() != 0) return;
  if (g_movie_services != nullptr && g_movie_services->open_movie_file != nullptr) g_movie_services->open_movie_file();
}

void close_run_movie() {
  if (g_movie_services != nullptr && g_movie_services->close_movie_file != nullptr) g_movie_services->close_movie_file();
}
