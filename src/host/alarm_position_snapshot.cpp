// The alarm position snapshot. This file owns `g_alarm_position_snapshot`.
#include "host/alarm_position_snapshot.h"

AlarmPositionSnapshot g_alarm_position_snapshot;
