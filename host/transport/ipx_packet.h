// IPX packets as they are carried in UDP datagrams, after RFC 1234.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace marquent::ipx {

// Four bytes of network, six of node.
using Address = std::array<uint8_t, 10>;

// RFC 1420.
constexpr uint16_t kSnmpSocket = 0x900F;
constexpr uint16_t kTrapSocket = 0x9010;

struct NetworkWord {
    uint8_t high = 0;
    uint8_t low = 0;

    static constexpr NetworkWord Of(size_t word) {
        return {static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
    }
    uint16_t Get() const { return static_cast<uint16_t>(high << 8 | low); }
};

struct Socket {
    Address address{};
    NetworkWord number;
};

struct Header {
    static constexpr uint16_t kNoChecksum = 0xFFFF;
    static constexpr uint8_t kPacketExchange = 4;

    NetworkWord checksum = NetworkWord::Of(kNoChecksum);
    NetworkWord length;  // this header included
    uint8_t hops = 0;
    uint8_t type = kPacketExchange;
    Socket destination;
    Socket source;
};
static_assert(sizeof(Header) == 30);

struct Packet {
    Socket destination;
    Socket source;
    std::span<const uint8_t> payload;
};

inline std::vector<uint8_t> Wrap(const Packet& packet) {
    std::vector<uint8_t> datagram(sizeof(Header) + packet.payload.size());
    const Header header{.length = NetworkWord::Of(datagram.size()),
                        .destination = packet.destination,
                        .source = packet.source};
    std::memcpy(datagram.data(), &header, sizeof header);
    std::ranges::copy(packet.payload, datagram.data() + sizeof header);
    return datagram;
}

// The payload points into `datagram`. Nothing if that holds no whole packet; with `cut`, a packet
// of which the datagram holds only the start gives that start.
inline std::optional<Packet> Unwrap(std::span<const uint8_t> datagram, bool cut = false) {
    Header header;
    if (datagram.size() < sizeof header)
        return std::nullopt;
    std::memcpy(&header, datagram.data(), sizeof header);
    const size_t length = header.length.Get();
    if (header.checksum.Get() != Header::kNoChecksum || length < sizeof header ||
        (length > datagram.size() && !cut))
        return std::nullopt;
    return Packet{header.destination, header.source,
                  datagram.first(std::min(length, datagram.size())).subspan(sizeof header)};
}

}  // namespace marquent::ipx
