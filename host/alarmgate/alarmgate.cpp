#include "host/alarmgate/alarmgate.h"

#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/text.h"
#include "platform/system/window.h"

namespace marquent {

void vRaiseThresholdAlarm(HWND source, const NETADDRESS& device, BYTE bySlot, BYTE byPort,
                          SHORT severity, SHORT threshold, SHORT value) {
    AppendToFile(PlatformFile(kAlarmLog),
                 Format("%s\t%s\t%d\t%d\t%d\t%d\t%d\t%s\n", TimeText(WallTime()).c_str(),
                        vNetAddrToText(device).c_str(), bySlot, byPort, severity, threshold, value,
                        EscapeControls(GetWindowText(source)).c_str()));
}

}  // namespace marquent
