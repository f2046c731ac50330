// alarmgate: the host's record of alarms, ALARMS.LOG in the platform directory.
#pragma once

#include "host/tarsik/net_address.h"

namespace marquent {

inline constexpr std::string_view kAlarmLog = "ALARMS.LOG";

enum AlarmSeverity : SHORT { kAlarmMinor = 2, kAlarmMajor = 3 };

// Appends a tab-separated line: time, address, slot, port, severity, threshold, value, and the
// title of the window that saw it.
void vRaiseThresholdAlarm(HWND source, const NETADDRESS& device, BYTE bySlot, BYTE byPort,
                          SHORT severity, SHORT threshold, SHORT value);

}  // namespace marquent
