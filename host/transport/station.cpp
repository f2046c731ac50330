#include "host/transport/station.h"

#include <algorithm>

#include "host/tarsik/tarsik.h"
#include "host/transport/bridge_entries.h"
#include "platform/system/message.h"
#include "platform/system/profile.h"
#include "platform/system/window.h"

namespace marquent::bridge {
namespace {

// How long a translator may leave a notification unanswered before it gets another.
constexpr Duration kReminderDelay = std::chrono::milliseconds(10);

// 0 if the setting is not a port.
WORD ReadPort(std::string_view key, WORD fallback) {
    const int32_t port = GetPrivateProfileInt(kHostSection, key, fallback, kHostProfile);
    return port > 0 && port <= UINT16_MAX ? static_cast<WORD>(port) : 0;
}

}  // namespace

std::shared_ptr<Station> Station::Open(const Protocol& protocol, HWND translator, WORD notification,
                                       bool trapsWanted) {
    static std::vector<std::weak_ptr<Station>> open;
    std::erase_if(open, [](const auto& station) { return station.expired(); });
    for (const auto& known : open) {
        auto station = known.lock();
        if (station->m_translator == translator && station->m_protocol == protocol)
            return station->Connect(trapsWanted) ? station : nullptr;
    }
    auto station = std::make_shared<Station>(protocol, translator, notification);
    if (!station->Connect(trapsWanted))
        return nullptr;
    open.push_back(station);
    return station;
}

bool Station::Connect(bool trapsWanted) {
    m_agentPort = ReadPort(m_protocol.agentPortKey, m_protocol.agentPort);
    m_trapPort = ReadPort(m_protocol.trapPortKey, m_protocol.trapPort);
    if (m_agentPort == 0 || m_trapPort == 0)
        return false;
    if (!m_answers)
        m_answers = CurrentNetwork().Open({});
    if (trapsWanted && !m_traps)
        m_traps = CurrentNetwork().Open({.port = m_trapPort});
    if (!m_answers || (trapsWanted && !m_traps))
        return false;
    Watch(true);
    return true;
}

bool Station::Send(Ipv4Address to, bool isTrap, ConstBytes datagram) {
    return m_answers->Send({to, isTrap ? m_trapPort : m_agentPort}, datagram);
}

std::optional<ReceivedDatagram> Station::Read(int channel, Bytes buffer) {
    m_reminder.Cancel();
    Watch(true);
    if (channel == kAnswerChannel)
        return m_answers->Receive(buffer);
    if (channel == kTrapChannel && m_traps)
        return m_traps->Receive(buffer);
    return std::nullopt;
}

void Station::Watch(bool watching) {
    for (DatagramSocket* socket : {m_answers.get(), m_traps.get()}) {
        if (socket)
            socket->SetOnReadable(watching ? [this] { Notify(); } : std::function<void()>());
    }
}

void Station::Notify() {
    Watch(false);
    if (!PostMessage(m_translator, m_notification))
        return;
    m_reminder = ScheduledCall(kReminderDelay, [this] {
        // If the notification is still queued, its successor replaces it.
        TakeMessage(m_translator, m_notification);
        Watch(true);
    });
}

int Stations::Open(const Protocol& protocol, HWND translator, WORD notification, int trapsWanted) {
    // A program that ended without closing its station must not keep the trap port.
    std::erase_if(m_users, [](const User& user) { return !IsWindow(user.station->Translator()); });
    if (!IsWindow(translator))
        return kFailed;
    auto station = Station::Open(protocol, translator, notification, trapsWanted != 0);
    if (!station)
        return kFailed;
    m_users.insert(m_users.begin(), {GetCurrentTask(), std::move(station)});
    return 0;
}

void Stations::Close() {
    const auto user = std::ranges::find(m_users, GetCurrentTask(), &User::task);
    if (user != m_users.end())
        m_users.erase(user);
}

Station* Stations::Find(HWND translator) const {
    const auto user = std::ranges::find_if(m_users, [&](const User& candidate) {
        return translator ? candidate.station->Translator() == translator
                          : candidate.task == GetCurrentTask();
    });
    return user == m_users.end() ? nullptr : user->station.get();
}

}  // namespace marquent::bridge
