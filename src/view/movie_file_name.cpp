// The movie file's name and place (see movie_file_name.h).
#include "view/movie_file_name.h"

#include "host/display_settings.h"
#include "host/settings_values.h"
#include "platform/paths.h"

// Derives the movie's name from the NC program's path alone and joins it to a folder chosen at
// each call, so changed settings count from the next call on.
std::string make_movie_file_name(int32_t name_mode) {
  const std::string& path = g_file_names.nc_program;
  if (name_mode == 0 || path.empty()) return kFixedMovieFileName;
  const size_t slash = path.find_last_of('/');
  std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
  if (title.size() > 64) title.resize(64);
  // The first dot decides: "part.v2.nc" gives "part.AVI". The cut to 64 comes earlier, so a dot
  // beyond it is lost and ".AVI" is appended.
  const size_t dot = title.find('.');
  if (dot == std::string::npos) return title + ".AVI";
  return title.substr(0, dot + 1) + "AVI";
}

std::string make_movie_file_path() {
  const VideoSettings& video = g_video_settings;
  const std::string& folder = video.folder.empty() ? g_file_names.nc_folder : video.folder;
  return join_dir_and_file_name(folder, make_movie_file_name(video.name_after_nc));
}
