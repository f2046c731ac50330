#include "host/typebase/typebase.h"

#include <algorithm>

#include "host/tarsik/tarsik.h"
#include "platform/system/profile.h"

namespace marquent {
namespace {

constexpr WORD kUsualTimeOut = 2;
// A request block holds its time-out as 16-bit milliseconds.
constexpr int kLongestTimeOut = UINT16_MAX / 1000;

DeviceRecord LockedRecord(DeviceConnection database, DeviceKey key) {
    if (!IsInDeviceUse(database, DeviceUse::Lock))
        return {};
    return FindDevice(key).value_or(DeviceRecord{});
}

}  // namespace

WORD iGetDefaultTimeout() {
    const int seconds = GetPrivateProfileInt(kHostSection, "DefaultTimeOut", 0, kHostProfile);
    return seconds > 0 ? static_cast<WORD>(std::min(seconds, kLongestTimeOut)) : kUsualTimeOut;
}

std::string vGetDefaultCommunity(CommunityKind kind) {
    const char* key =
        kind == CommunityKind::Write ? "DefaultWriteCommunity" : "DefaultReadCommunity";
    return GetPrivateProfileString(kHostSection, key, "", kHostProfile);
}

bool bGetCommunityByAddr(const NETADDRESS& address, CommunityKind kind, std::string& community,
                         WORD& timeOut) {
    const std::optional<DeviceRecord> stored = FindDevice(address);
    const DeviceRecord device = stored.value_or(DeviceRecord{});
    if (kind != CommunityKind::TimeOutOnly) {
        community = kind == CommunityKind::Write ? device.writeCommunity : device.readCommunity;
        if (community.empty())
            community = vGetDefaultCommunity(kind);
    }
    timeOut = device.timeOut ? device.timeOut : iGetDefaultTimeout();
    return stored.has_value();
}

void vGetCommunityByConn(DeviceConnection connection, const NETADDRESS& address, CommunityKind kind,
                         std::string& community) {
    if (WORD timeOut = 0; IsDeviceConnectionOpen(connection))
        bGetCommunityByAddr(address, kind, community, timeOut);
}

void vGetTimeoutByConn(DeviceConnection connection, const NETADDRESS& address, WORD& timeOut) {
    if (std::string community; IsDeviceConnectionOpen(connection))
        bGetCommunityByAddr(address, CommunityKind::TimeOutOnly, community, timeOut);
}

DeviceConnection hOpenDeviceDB() {
    return OpenDeviceConnection();
}

void vCloseDeviceDB(DeviceConnection database) {
    CloseDeviceConnection(database);
}

bool bLockDeviceDB(DeviceConnection database) {
    return BeginDeviceUse(database, DeviceUse::Lock);
}

void vUnlockDeviceDB(DeviceConnection database) {
    EndDeviceUse(database, DeviceUse::Lock);
}

void vGetDeviceField(DeviceConnection database, DeviceKey key, DeviceField field,
                     std::string& out) {
    const DeviceRecord device = LockedRecord(database, key);
    switch (field) {
    case DeviceField::Title:
        out = device.title;
        break;
    case DeviceField::ReadCommunity:
        out = device.readCommunity;
        break;
    case DeviceField::WriteCommunity:
        out = device.writeCommunity;
        break;
    default:
        out.clear();
    }
}

void vGetDeviceField(DeviceConnection database, DeviceKey key, DeviceField field, NETADDRESS& out) {
    out = field == DeviceField::Address ? LockedRecord(database, key).address : NETADDRESS{};
}

void vGetDeviceField(DeviceConnection database, DeviceKey key, DeviceField field, WORD& out) {
    out = field == DeviceField::TimeOut ? LockedRecord(database, key).timeOut : 0;
}

}  // namespace marquent
