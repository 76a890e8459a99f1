// The turning animation's record and the angle it adds.
#include "view/scene_animation.h"

#include "machine/machine_definition.h"

// Turns the shared step counter into extra degrees for one rotary axis; off a MIX machine, counter
// 9 with spinning axis 3 gives rotary 0 90 degrees and rotary 1 none.
SceneAnimation g_scene_animation;

double scene_animation_angle(int rotary) {
  int32_t n = g_scene_animation.counter.load();
  if (n <= 0) return 0.0;
  const MachineDefinition& m = g_machine_definition;
  int spinning = 1;
  if (m.rotary_type == kRotaryMix) spinning = 1;
  else if (g_scene_animation.spinning_axis.load() == 3) spinning = 0;
  else if (g_scene_animation.spinning_axis.load() == 0 && m.table1_type == kTableLathe) spinning = 0;
  return rotary == spinning ? 10.0 * n : 0.0;
}
