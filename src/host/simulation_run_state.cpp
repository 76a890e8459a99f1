// The shared run-state flags and the step result. This file owns
// `g_simulation_run_state` and `g_step_cut_state`.
#include "host/simulation_run_state.h"

SimulationRunState g_simulation_run_state;
std::atomic<int32_t> g_step_cut_state{kStepCutIdle};
