// linkbase: connections to the device store.
#pragma once

#include "host/devicestore/device_store.h"

namespace marquent {

// Above 0 on success.
DeviceConnection hOpenDeviceConn();
void vCloseDeviceConn(DeviceConnection connection);

// Brackets a use of the connection. False if it is not open.
bool bBeginDeviceConn(DeviceConnection connection);
void vEndDeviceConn(DeviceConnection connection);

// Holds a connection for a scope; tests false if it could not be opened.
class OwnedDeviceConn {
public:
    OwnedDeviceConn() : m_connection(hOpenDeviceConn()) {}
    OwnedDeviceConn(const OwnedDeviceConn&) = delete;
    OwnedDeviceConn& operator=(const OwnedDeviceConn&) = delete;
    ~OwnedDeviceConn() { vCloseDeviceConn(m_connection); }

    explicit operator bool() const { return m_connection > 0; }
    DeviceConnection Handle() const { return m_connection; }

private:
    DeviceConnection m_connection;
};

// Brackets a use for a scope; tests false if it could not be begun:
//     const DeviceUseScope access(connection, bBeginDeviceAccess, vEndDeviceAccess);
class DeviceUseScope {
public:
    DeviceUseScope(DeviceConnection connection, bool (*begin)(DeviceConnection),
                   void (*end)(DeviceConnection))
        : m_connection(connection), m_end(begin(connection) ? end : nullptr) {}
    DeviceUseScope(const DeviceUseScope&) = delete;
    DeviceUseScope& operator=(const DeviceUseScope&) = delete;
    ~DeviceUseScope() {
        if (m_end)
            m_end(m_connection);
    }

    explicit operator bool() const { return m_end != nullptr; }

private:
    DeviceConnection m_connection;
    void (*m_end)(DeviceConnection);
};

}  // namespace marquent
