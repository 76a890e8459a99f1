// The angle by which the run's worker has turned the work about Z (degrees),
// read by the kinematics when they turn tool points with the work. This file
// owns `g_work_rotation_angle`; the worker sets it, everyone else reads it.
#pragma once

#include <atomic>

// Degrees; 0 while the work is not turned. The worker writes it while other
// threads may read it, hence an atomic.
extern std::atomic<double> g_work_rotation_angle;
