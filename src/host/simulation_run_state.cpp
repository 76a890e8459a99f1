// The shared run-state flags. This file owns `g_simulation_run_state`.
#include "host/simulation_run_state.h"

SimulationRunState g_simulation_run_state;
