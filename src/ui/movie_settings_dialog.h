// The movie settings dialog: the four frame timings, the movie file name
// mode and the keep-dialog flag, with the movie file's name shown (the name
// rule is the movie recorder's, view/movie_file_name.h). One dialog instance
// per opening.
#pragma once

#include <cstdint>
#include <string>

#include "host/display_settings.h"
#include "ui/dialog_logic.h"
#include "view/movie_file_name.h"

inline constexpr int32_t kMovieSettingsTemplate = 284;
inline constexpr int32_t kMovieTimingBoxes[4] = {1404, 1405, 1406, 1408};  // tool, axis, block, update
inline constexpr int32_t kMovieNameLabel = 1410;
inline constexpr int32_t kMovieAutoNameBox = 1411;
inline constexpr int32_t kMovieKeepDialogBox = 1412;

class MovieSettingsDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override;
  std::vector<ControlText> english_texts() const override;
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

 private:
  void show(DialogModel* model) const;
  VideoSettings working_;
};
