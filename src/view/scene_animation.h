// The turning animation of the scene: while a real cut turns a LATHE table
// (or the program's lathe mode is on), the view window's timer 7 steps a
// counter from 0 to 35 and the scene adds 10 degrees per step to the angle of
// the spinning axis. This file owns `g_scene_animation`; the view window's
// timer writes it, the scene composition reads it.
#pragma once

#include <atomic>
#include <cstdint>

struct SceneAnimation {
  std::atomic<int32_t> counter{0};         // 0 to 35; 0 while timer 7 is stopped
  std::atomic<int32_t> spinning_axis{0};   // 3 rotary 1, 4 rotary 2, 0 by the machine definition
};

extern SceneAnimation g_scene_animation;

// The angle in degrees that the scene adds to rotary `rotary` (0 rotary 1,
// 1 rotary 2): 10 x counter for the spinning axis while the counter is above
// 0 (on a MIX machine always rotary 2; else the axis the record names, or by
// the machine definition rotary 1 when TABLE1 is LATHE and rotary 2
// otherwise), else 0.
double scene_animation_angle(int rotary);
