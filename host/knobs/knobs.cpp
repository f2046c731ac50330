/*
 * Answers from the device store whether one device hangs on another, but only while the connection
 * is in control use.
 */
#include "host/knobs/knobs.h"

namespace marquent {

bool bBeginControlAccess(DeviceConnection connection) {
    return BeginDeviceUse(connection, DeviceUse::Control);
}

void vEndControlAccess(DeviceConnection connection) {
    EndDeviceUse(connection, DeviceUse::Control);
}

bool bIsAttachedDevice(DeviceConnection connection, const NETADDRESS& address, DeviceKey key) {
    if (!IsInDeviceUse(connection, DeviceUse::Control))
        return false;
    const std::optional<DeviceRecord> device = FindDevice(address);
    // A device attached to nothing is ruled out before a key is formed.
    return device && !bIsNullNetAddr(device->attachedTo) && KeyOfDevice(device->attachedTo) == key;
}

}  // namespace marquent
