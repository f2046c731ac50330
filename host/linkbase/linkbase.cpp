/*
 * Opens, closes and brackets the use of device store connections by passing each call on to the
 * store; no state is held here.
 */
#include "host/linkbase/linkbase.h"

namespace marquent {

DeviceConnection hOpenDeviceConn() {
    return OpenDeviceConnection();
}

void vCloseDeviceConn(DeviceConnection connection) {
    CloseDeviceConnection(connection);
}

bool bBeginDeviceConn(DeviceConnection connection) {
    return BeginDeviceUse(connection, DeviceUse::Connection);
}

void vEndDeviceConn(DeviceConnection connection) {
    EndDeviceUse(connection, DeviceUse::Connection);
}

}  // namespace marquent
