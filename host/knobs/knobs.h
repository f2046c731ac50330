// knobs: access to the store's control table, which says what hangs on what.
#pragma once

#include "host/devicestore/device_store.h"

namespace marquent {

// False if the connection is not open.
bool bBeginControlAccess(DeviceConnection connection);
void vEndControlAccess(DeviceConnection connection);

// Whether the store records `address` as attached to the device with this key. False if access
// has not been begun.
bool bIsAttachedDevice(DeviceConnection connection, const NETADDRESS& address, DeviceKey key);

}  // namespace marquent
