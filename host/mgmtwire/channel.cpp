/*
 * Sends an encoded SNMP request to an agent and waits for the matching answer, with retries.
 * Sessions own one channel together, and a request borrows it unless it is already waiting. The
 * caller fills in the request before the exchange and reads the answer after a result of 0.
 */
#include "host/mgmtwire/channel.h"

#include "host/mgmtwire/mgmtwire.h"
#include "host/tarsik/tarsik.h"
#include "host/transport/station.h"
#include "platform/system/profile.h"

namespace marquent::mgmtwire {
namespace {

constexpr size_t kLargestDatagram = 65507;
// How long a wait goes on before it looks at the stop condition again.
constexpr auto kStopCheckInterval = std::chrono::milliseconds(250);

// Weak, so that the channel and its socket go away with their last owner.
std::weak_ptr<Channel> sharedChannel;

std::function<bool()>& StopCondition() {
    static std::function<bool()> stop;
    return stop;
}

bool StopRequested() {
    // An empty function is tested first, since calling it would throw.
    return StopCondition() && StopCondition()();
}

}  // namespace

void SetStopCondition(std::function<bool()> stop) {
    StopCondition() = std::move(stop);
}

std::shared_ptr<Channel> Channel::ForSession() {
    std::shared_ptr<Channel> channel = sharedChannel.lock();
    if (channel)
        channel->ReadPort();
    else
        sharedChannel = channel = std::make_shared<Channel>();
    return channel;
}

std::shared_ptr<Channel> Channel::ForRequest() {
    const std::shared_ptr<Channel> channel = sharedChannel.lock();
    // A wait turns the event loop, which may start another request; that one needs its own message
    // storage and buffers.
    return channel && !channel->m_waiting ? channel : std::make_shared<Channel>();
}

Channel::Channel() : m_sent(kLargestDatagram), m_received(kLargestDatagram) {
    ReadPort();
}

void Channel::ReadPort() {
    const int32_t port = GetPrivateProfileInt(kHostSection, bridge::kIp.agentPortKey,
                                              bridge::kIp.agentPort, kHostProfile);
    // Port 0 marks an unusable setting, such as 70000, and makes an exchange return kUnreachable.
    m_port = port > 0 && port <= UINT16_MAX ? static_cast<WORD>(port) : 0;
}

int Channel::Exchange(Ipv4Address agent, Duration timeout, unsigned retries) {
    // One id serves all tries, so a late answer to the first still counts during the second.
    request.requestId = dwGetRequestId();
    const ConstBytes datagram = snmp::Encode(request, m_sent);
    if (datagram.empty())
        return wireresult::kBufferOverflow;
    if (!m_socket)
        m_socket = CurrentNetwork().Open({});

    // The first try is not a retry: with 2 retries and a timeout of 3 seconds, silence lasts about
    // 9 seconds.
    for (unsigned attempt = 0; attempt <= retries; ++attempt) {
        if (StopRequested())
            return wireresult::kStopped;
        if (!m_socket || m_port == 0 || !m_socket->Send({agent, m_port}, datagram))
            return wireresult::kUnreachable;
        m_waiting = true;
        const bool answered = AwaitAnswer(After(timeout));
        m_waiting = false;
        if (answered)
            return 0;
    }
    return StopRequested() ? wireresult::kStopped : wireresult::kTimeout;
}

// The sender is not compared: an agent may answer from another of its addresses.
bool Channel::AwaitAnswer(Instant deadline) {
    // Unrelated or undecodable datagrams are dropped without moving the deadline.
    for (Instant now = Now(); now < deadline && !StopRequested(); now = Now()) {
        if (!m_socket->WaitReadable(std::min<Duration>(deadline - now, kStopCheckInterval)))
            continue;
        const auto received = m_socket->Receive(m_received);
        if (received && snmp::Decode(ConstBytes(m_received).first(received->size), answer) &&
            answer.type == snmp::PduType::GetResponse && answer.requestId == request.requestId)
            return true;
    }
    return false;
}

}  // namespace marquent::mgmtwire
