// The consumers' positions. This file owns `g_nc_consumer_positions`.
#include "nc/nc_consumer_positions.h"

NcConsumerPositions g_nc_consumer_positions;
