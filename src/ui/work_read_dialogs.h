// The work read settings dialogs that the load-work command shows before a
// file is read: the STL form (template 282: coordinates, scaling, mirroring,
// grid point logic) and the coordinate-only form (288) for .DME and .DMF
// files. They edit "IMPORT COORDINATE", the scaling and mirroring of
// g_stl_import_transform with its adjust flag, and "STL AXIS".
#pragma once

#include <cstdint>
#include <memory>

#include "ui/dialog_logic.h"

inline constexpr int32_t kStlReadSettingsTemplate = 282;
inline constexpr int32_t kCoordinateReadSettingsTemplate = 288;

// The STL form (282), or the coordinate-only form of 288 for a .DMF file
// (`height_map` true): the scaling, mirroring and grid logic keep their
// values there, and OK sets the adjust flag from all of them.
class StlReadSettingsDialogLogic : public DialogLogic {
 public:
  explicit StlReadSettingsDialogLogic(bool height_map = false) : height_map_(height_map) {}

  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Setting to read STL"; }
  std::vector<ControlText> english_texts() const override;
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

 private:
  void show_enabled(DialogModel* model);
  void show_choices(DialogModel* model);

  bool height_map_;
  int32_t coordinate_ = 0;
  int32_t scale_on_[3] = {0, 0, 0};
  int32_t mirror_on_[3] = {0, 0, 0};
  int32_t grid_logic_ = 0;
};

// The coordinate-only form of 288 for a .DME file: OK stores the choice
// and sets the adjust flag to 1 for work coordinates, 0 for machine
// coordinates.
class DmeReadSettingsDialogLogic : public DialogLogic {
 public:
  void build_template(DialogModel* model) override;
  const char* english_caption() const override { return "Setting to read DMF"; }
  std::vector<ControlText> english_texts() const override;
  void load(DialogModel* model) override;
  void clicked(DialogModel* model, int32_t id) override;
  int32_t accept(DialogModel* model) override;

 private:
  int32_t coordinate_ = 0;
};

// The logic of template 288 for the file the load command is reading
// (g_work_command_names.reading_kind): the .DME form for kWorkKindDme, else
// the .DMF form.
std::unique_ptr<DialogLogic> make_coordinate_read_settings_logic();
