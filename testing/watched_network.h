// For a test of where a program's requests go.
#pragma once

#include <memory>
#include <vector>

#include "platform/system/datagram.h"

namespace marquent {

// Wraps a network, a memory network unless told otherwise, and notes the destination of every
// datagram that leaves one of its sockets, whether or not anyone is there.
class WatchedNetwork final : public DatagramNetwork {
public:
    explicit WatchedNetwork(std::shared_ptr<std::vector<Ipv4Address>> sent,
                            std::unique_ptr<DatagramNetwork> inner = MakeMemoryNetwork());

    std::unique_ptr<DatagramSocket> Open(const Endpoint& local) override;
    StationAddress Station() const override { return m_inner->Station(); }

private:
    std::unique_ptr<DatagramNetwork> m_inner;
    std::shared_ptr<std::vector<Ipv4Address>> m_sent;
};

}  // namespace marquent
