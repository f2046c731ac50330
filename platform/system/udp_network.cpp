// The datagram seam on real UDP.
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <bit>
#include <cstring>

#include "platform/system/datagram.h"
#include "platform/system/descriptor.h"
#include "platform/system/event_loop.h"

namespace marquent {
namespace {

// The kernel charges some 2 KiB for each datagram, and caps what it grants.
constexpr int kReceiveQueueBytes = 1 << 20;

sockaddr_in ToSocketAddress(const Endpoint& endpoint) {
    return {AF_INET, htons(endpoint.port), std::bit_cast<in_addr>(endpoint.address)};
}

Endpoint ToEndpoint(const sockaddr_in& address) {
    return {std::bit_cast<Ipv4Address>(address.sin_addr), ntohs(address.sin_port)};
}

Ipv4Address AddressOf(const sockaddr* address) {
    return ToEndpoint(std::bit_cast<sockaddr_in>(*address)).address;
}

class UdpSocket final : public DatagramSocket {
public:
    UdpSocket(Descriptor socket, const Endpoint& local, Reach reach)
        : m_socket(std::move(socket)), m_local(local), m_reach(reach) {}

    Endpoint Local() const override { return m_local; }

    bool Send(const Endpoint& to, ConstBytes datagram) override {
        if (m_reach == Reach::LoopbackOnly && !to.address.IsLoopback())
            return false;
        const sockaddr_in address = ToSocketAddress(to);
        return ::sendto(m_socket.Get(), datagram.data(), datagram.size(), 0,
                        reinterpret_cast<const sockaddr*>(&address), sizeof address) >= 0;
    }

    std::optional<ReceivedDatagram> Receive(Bytes buffer) override {
        sockaddr_in sender{};
        socklen_t length = sizeof sender;
        // With MSG_TRUNC the result is the datagram's own length, even when it was cut.
        const ssize_t whole = ::recvfrom(m_socket.Get(), buffer.data(), buffer.size(), MSG_TRUNC,
                                         reinterpret_cast<sockaddr*>(&sender), &length);
        if (whole < 0)
            return std::nullopt;
        const auto wholeSize = static_cast<size_t>(whole);
        return ReceivedDatagram{std::min(wholeSize, buffer.size()), ToEndpoint(sender), wholeSize};
    }

    void SetOnReadable(std::function<void()> onReadable) override {
        m_watch =
            onReadable ? DescriptorWatch(m_socket.Get(), std::move(onReadable)) : DescriptorWatch();
    }

private:
    Descriptor m_socket;
    DescriptorWatch m_watch;
    Endpoint m_local;
    Reach m_reach;
};

class UdpNetwork final : public DatagramNetwork {
public:
    explicit UdpNetwork(Reach reach) : m_reach(reach) {}

    std::unique_ptr<DatagramSocket> Open(const Endpoint& local) override {
        Descriptor socket(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        sockaddr_in address = ToSocketAddress(Reachable(local));
        socklen_t length = sizeof address;
        if (!socket || ::bind(socket.Get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(socket.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return nullptr;
        ::setsockopt(socket.Get(), SOL_SOCKET, SO_RCVBUF, &kReceiveQueueBytes,
                     sizeof kReceiveQueueBytes);
        return std::make_unique<UdpSocket>(std::move(socket), ToEndpoint(address), m_reach);
    }

    StationAddress Station() const override {
        ifaddrs* first = nullptr;
        if (m_reach == Reach::LoopbackOnly || ::getifaddrs(&first) != 0)
            return kLoopbackStation;
        const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> list(first, ::freeifaddrs);
        for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
            const bool usable = (entry->ifa_flags & IFF_UP) && !(entry->ifa_flags & IFF_LOOPBACK);
            if (usable && entry->ifa_addr && entry->ifa_netmask &&
                entry->ifa_addr->sa_family == AF_INET)
                return {AddressOf(entry->ifa_addr), AddressOf(entry->ifa_netmask)};
        }
        return kLoopbackStation;
    }

private:
    // Kept to loopback, "any of the station's addresses" is the station's own: nothing from
    // another machine can reach the socket.
    Endpoint Reachable(Endpoint local) const {
        if (m_reach == Reach::LoopbackOnly && local.address == Ipv4Address{})
            local.address = kLoopbackAddress;
        return local;
    }

    Reach m_reach;
};

}  // namespace

std::unique_ptr<DatagramNetwork> MakeUdpNetwork(Reach reach) {
    return std::make_unique<UdpNetwork>(reach);
}

}  // namespace marquent
