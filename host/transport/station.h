#pragma once

#include <memory>
#include <vector>

#include "platform/system/datagram.h"
#include "platform/system/event_loop.h"
#include "platform/system/module.h"

namespace marquent::bridge {

// The UDP ports of a protocol: the keys of the host's settings that name them, and their defaults.
struct Protocol {
    std::string_view agentPortKey;
    WORD agentPort;
    std::string_view trapPortKey;
    WORD trapPort;

    bool operator==(const Protocol&) const = default;
};
inline constexpr Protocol kIp{"SnmpPort", 161, "TrapPort", 162};
inline constexpr Protocol kIpx{"IpxPort", 213, "IpxTrapPort", 213};

// One translator's sockets for one protocol.
//
// Datagrams stay in their socket until the translator reads them, so a notification that it ignores
// loses nothing. While a notification is out the sockets are not watched, so nothing spins.
class Station {
public:
    // The bridges of one protocol share a translator's station, and with it the trap port. Null if
    // a port's setting is wrong or a socket cannot be opened.
    static std::shared_ptr<Station> Open(const Protocol& protocol, HWND translator,
                                         WORD notification, bool trapsWanted);

    Station(const Protocol& protocol, HWND translator, WORD notification)
        : m_protocol(protocol), m_translator(translator), m_notification(notification) {}
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    HWND Translator() const { return m_translator; }

    bool Send(Ipv4Address to, bool isTrap, ConstBytes datagram);
    std::optional<ReceivedDatagram> Read(int channel, Bytes buffer);

private:
    bool Connect(bool trapsWanted);
    void Watch(bool watching);
    void Notify();

    Protocol m_protocol;
    HWND m_translator;
    WORD m_notification;
    WORD m_agentPort = 0;
    WORD m_trapPort = 0;
    std::unique_ptr<DatagramSocket> m_answers;
    std::unique_ptr<DatagramSocket> m_traps;
    ScheduledCall m_reminder;
};

// The stations that the tasks have opened through one bridge module.
class Stations {
public:
    // These two are a bridge's init and de-init entries.
    int Open(const Protocol& protocol, HWND translator, WORD notification, int trapsWanted);
    void Close();

    // Null if there is none. No window stands for the current task's station.
    Station* Find(HWND translator) const;

private:
    struct User {
        HTASK task;
        std::shared_ptr<Station> station;
    };
    std::vector<User> m_users;  // newest first
};

}  // namespace marquent::bridge
