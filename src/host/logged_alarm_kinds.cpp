// The logged alarm kinds of the current pause. This file owns
// `g_logged_alarm_kinds`.
#include "host/logged_alarm_kinds.h"

LoggedAlarmKinds g_logged_alarm_kinds;

void clear_logged_alarm_kinds() {
  for (auto& kind : g_logged_alarm_kinds.kinds) kind.store(0);
  for (auto& pair : g_logged_alarm_kinds.structure_pairs) pair.store(0);
}

void clear_alarm_stop_kind() { g_logged_alarm_kinds.stop_kind.store(kStopKindNone); }
