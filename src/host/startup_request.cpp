// The start-up request of the command line. This file owns
// `g_startup_request`.
#include "host/startup_request.h"

StartupRequest g_startup_request;
