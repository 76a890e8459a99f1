// The stop and display flags of a run. This file owns `g_run_stop_flags`.
#include "host/run_stop_flags.h"

RunStopFlags g_run_stop_flags;
