#include "host/devicestore/device_store.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/system/profile.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

constexpr std::string_view kStoreFile = "DEVICES.INI";

struct Connections {
    std::map<DeviceConnection, std::map<DeviceUse, int>> open;
    DeviceConnection last = 0;
};

Connections& TheConnections() {
    static auto& connections = *new Connections;
    return connections;
}

// Null if the connection is not open.
int* UseCount(DeviceConnection connection, DeviceUse use) {
    const auto found = TheConnections().open.find(connection);
    return found != TheConnections().open.end() ? &found->second[use] : nullptr;
}

}  // namespace

DeviceKey KeyOfDevice(const NETADDRESS& address) {
    if (address.kind != NetAddrKind::Ipx)
        return std::max<DeviceKey>(address.Ip().Number(), 1);
    // A hash, placed among the reserved IP addresses, which no device has.
    constexpr DeviceKey kReservedAddresses = 0xF0000000;
    DeviceKey hash = 0;
    for (const BYTE byte : address.Address())
        hash = hash * 257 + byte;
    return kReservedAddresses | hash;
}

std::optional<DeviceRecord> FindDevice(const NETADDRESS& address) {
    const std::shared_ptr<const IniFile> store = LoadProfile(kStoreFile);
    const std::string section = vNetAddrToText(address);
    if (!store->HasSection(section))
        return std::nullopt;
    const auto field = [&](std::string_view key) {
        return std::string(store->Find(section, key).value_or(""));
    };
    DeviceRecord device{address, field("Title"), field("ReadCommunity"), field("WriteCommunity")};
    device.timeOut = static_cast<WORD>(std::clamp(LeadingInteger(field("TimeOut")), 0, UINT16_MAX));
    iTextToNetAddr(device.attachedTo, field("AttachedTo"));
    return device;
}

std::optional<DeviceRecord> FindDevice(DeviceKey key) {
    const std::shared_ptr<const IniFile> store = LoadProfile(kStoreFile);
    for (const std::string& section : store->Sections()) {
        if (NETADDRESS address; iTextToNetAddr(address, section) && KeyOfDevice(address) == key)
            return FindDevice(address);
    }
    return std::nullopt;
}

bool StoreDevice(const DeviceRecord& device) {
    if (bIsNullNetAddr(device.address))
        return false;
    const std::vector<IniFile::Entry> entries{
        {"Title", device.title},
        {"ReadCommunity", device.readCommunity},
        {"WriteCommunity", device.writeCommunity},
        {"TimeOut", device.timeOut ? std::to_string(device.timeOut) : ""},
        {"AttachedTo", bIsNullNetAddr(device.attachedTo) ? "" : vNetAddrToText(device.attachedTo)},
    };
    return WritePrivateProfileEntries(vNetAddrToText(device.address), entries, kStoreFile,
                                      FileAccess::OwnerOnly);
}

DeviceConnection OpenDeviceConnection() {
    Connections& connections = TheConnections();
    connections.last = connections.last == INT32_MAX ? 1 : connections.last + 1;
    return connections.open.try_emplace(connections.last).second ? connections.last : 0;
}

void CloseDeviceConnection(DeviceConnection connection) {
    TheConnections().open.erase(connection);
}

bool IsDeviceConnectionOpen(DeviceConnection connection) {
    return TheConnections().open.contains(connection);
}

size_t OpenDeviceConnectionCount() {
    return TheConnections().open.size();
}

bool BeginDeviceUse(DeviceConnection connection, DeviceUse use) {
    int* count = UseCount(connection, use);
    if (count)
        ++*count;
    return count != nullptr;
}

void EndDeviceUse(DeviceConnection connection, DeviceUse use) {
    if (IsInDeviceUse(connection, use))
        --*UseCount(connection, use);
}

bool IsInDeviceUse(DeviceConnection connection, DeviceUse use) {
    const int* count = UseCount(connection, use);
    return count && *count > 0;
}

}  // namespace marquent
