#pragma once

#include <memory>

#include "host/codec/message.h"
#include "platform/system/datagram.h"

namespace marquent::mgmtwire {

// A socket, and the storage for one exchange at a time.
class Channel {
public:
    // The one that the sessions share, for as long as any of them lives. Reads the port anew.
    static std::shared_ptr<Channel> ForSession();
    // The same, or one of its own for a request without a session or during another's wait.
    static std::shared_ptr<Channel> ForRequest();

    Channel();

    // Sends `request` under a new id until `answer` holds its answer. Returns 0 or a wireresult.
    int Exchange(Ipv4Address agent, Duration timeout, unsigned retries);

    snmp::Message request;
    snmp::Message answer;

private:
    void ReadPort();
    bool AwaitAnswer(Instant deadline);

    WORD m_port = 0;
    std::unique_ptr<DatagramSocket> m_socket;
    std::vector<BYTE> m_sent;
    std::vector<BYTE> m_received;
    bool m_waiting = false;
};

}  // namespace marquent::mgmtwire
