// The work rotation angle. This file owns `g_work_rotation_angle`.
#include "host/work_rotation.h"

std::atomic<double> g_work_rotation_angle{0.0};
