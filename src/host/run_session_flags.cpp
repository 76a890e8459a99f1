// How the current run is watched. This file owns `g_run_session_flags`.
#include "host/run_session_flags.h"

RunSessionFlags g_run_session_flags;
