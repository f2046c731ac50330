// The device store, DEVICES.INI: what the host knows about each device, in a section named by its
// address. Components reach it through typebase, linkbase, unitgate and knobs.
#pragma once

#include <optional>
#include <string>

#include "host/tarsik/net_address.h"

namespace marquent {

// What the store does not say is empty or 0.
struct DeviceRecord {
    NETADDRESS address;
    std::string title;
    std::string readCommunity;
    std::string writeCommunity;
    WORD timeOut = 0;       // seconds
    NETADDRESS attachedTo;  // the hub or switch that the device hangs on
};

// Names a record for as long as the store holds its address; never 0.
using DeviceKey = DWORD;
DeviceKey KeyOfDevice(const NETADDRESS& address);

std::optional<DeviceRecord> FindDevice(const NETADDRESS& address);
std::optional<DeviceRecord> FindDevice(DeviceKey key);

// Adds or updates a record. The file is private to the user, and is left whole on failure.
bool StoreDevice(const DeviceRecord& device);

// A connection to the store; above 0 when it is usable.
using DeviceConnection = LONG;

// What a connection can be in the middle of. Each is begun and ended in pairs, and may nest.
enum class DeviceUse { Connection, Device, Control, Lock };

DeviceConnection OpenDeviceConnection();
void CloseDeviceConnection(DeviceConnection connection);
bool IsDeviceConnectionOpen(DeviceConnection connection);
size_t OpenDeviceConnectionCount();

// False if the connection is not open.
bool BeginDeviceUse(DeviceConnection connection, DeviceUse use);
void EndDeviceUse(DeviceConnection connection, DeviceUse use);
bool IsInDeviceUse(DeviceConnection connection, DeviceUse use);

}  // namespace marquent
