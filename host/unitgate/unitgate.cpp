#include "host/unitgate/unitgate.h"

namespace marquent {

bool bBeginDeviceAccess(DeviceConnection connection) {
    return BeginDeviceUse(connection, DeviceUse::Device);
}

void vEndDeviceAccess(DeviceConnection connection) {
    EndDeviceUse(connection, DeviceUse::Device);
}

DeviceKey dwFindDeviceKey(DeviceConnection connection, const NETADDRESS& address) {
    const bool known = IsInDeviceUse(connection, DeviceUse::Device) && FindDevice(address);
    return known ? KeyOfDevice(address) : 0;
}

}  // namespace marquent
