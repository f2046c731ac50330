// typebase, the host's device database: communities, time-outs and titles.
#pragma once

#include <string>

#include "host/devicestore/device_store.h"

namespace marquent {

enum class CommunityKind : WORD { Read = 1, Write = 2, TimeOutOnly = 3 };

// The settings DefaultTimeOut (seconds, at most the 65 that a request can wait),
// DefaultReadCommunity and DefaultWriteCommunity.
WORD iGetDefaultTimeout();
std::string vGetDefaultCommunity(CommunityKind kind = CommunityKind::Read);

// Gives the device's community (untouched for TimeOutOnly) and time-out, with the defaults for
// whatever the store does not say. Returns whether the store knows the device.
bool bGetCommunityByAddr(const NETADDRESS& address, CommunityKind kind, std::string& community,
                         WORD& timeOut);

// The same over a connection; they leave their outputs alone if it is not open.
void vGetCommunityByConn(DeviceConnection connection, const NETADDRESS& address, CommunityKind kind,
                         std::string& community);
void vGetTimeoutByConn(DeviceConnection connection, const NETADDRESS& address, WORD& timeOut);

// Above 0 on success.
DeviceConnection hOpenDeviceDB();
void vCloseDeviceDB(DeviceConnection database);
bool bLockDeviceDB(DeviceConnection database);
void vUnlockDeviceDB(DeviceConnection database);

enum class DeviceField : WORD {
    Title = 20,           // std::string
    ReadCommunity = 21,   // std::string
    WriteCommunity = 22,  // std::string
    Address = 25,         // NETADDRESS
    TimeOut = 26,         // WORD
};

// Reads one field as stored, without defaults. The output is emptied if the database is not locked,
// the key names no record, or the field is of another type.
void vGetDeviceField(DeviceConnection database, DeviceKey key, DeviceField field, std::string& out);
void vGetDeviceField(DeviceConnection database, DeviceKey key, DeviceField field, NETADDRESS& out);
void vGetDeviceField(DeviceConnection database, DeviceKey key, DeviceField field, WORD& out);

}  // namespace marquent
