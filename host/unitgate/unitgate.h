// unitgate: access to the device records of the store.
#pragma once

#include "host/devicestore/device_store.h"

namespace marquent {

// False if the connection is not open.
bool bBeginDeviceAccess(DeviceConnection connection);
void vEndDeviceAccess(DeviceConnection connection);

// 0 if the store does not know the device, or access has not been begun.
DeviceKey dwFindDeviceKey(DeviceConnection connection, const NETADDRESS& address);

}  // namespace marquent
