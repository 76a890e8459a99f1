// The interpreter's records. This file owns their globals; the start values
// are the member initialisers in the header.
#include "nc/config/nc_records.h"

NcModalState g_nc_modal_state;
NcMove g_nc_move;
NcMoveFinished g_nc_move_finished;
ProgramOrigin g_program_origin;
TiltedPlaneState g_tilted_plane_state;
CoordinateRotationList g_coordinate_rotation_list;
ScalingMirrorState g_scaling_mirror_state;

void clear_modes_for_controller_read() {
  g_nc_modal_state.polar_interpolation = 0;
  g_nc_modal_state.cylindrical_interpolation = 0;
  g_nc_modal_state.osp_coordinate_conversion = 0;
  for (double& centre : g_scaling_mirror_state.scaling_centres) centre = 0.0;
}

void reset_nc_records() {
  g_nc_modal_state = NcModalState{};
  g_nc_move = NcMove{};
  g_nc_move_finished = NcMoveFinished{};
  g_program_origin = ProgramOrigin{};
  g_tilted_plane_state = TiltedPlaneState{};
  g_coordinate_rotation_list = CoordinateRotationList{};
  g_scaling_mirror_state = ScalingMirrorState{};
}
