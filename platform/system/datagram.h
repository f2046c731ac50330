// The datagram seam: real UDP, or a network in memory for tests.
#pragma once

#include <array>
#include <compare>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/bytes.h"
#include "platform/system/clock.h"

namespace marquent {

// In network order, as records and the wire hold it.
struct Ipv4Address {
    std::array<BYTE, 4> bytes{};

    static constexpr Ipv4Address FromNumber(DWORD number) {
        Ipv4Address address;
        WriteBigEndian(address.bytes, number);
        return address;
    }
    // Four decimal numbers of up to 255 with dots between them, and nothing else.
    static std::optional<Ipv4Address> Parse(std::string_view text);

    constexpr DWORD Number() const { return ReadBigEndian(bytes); }
    constexpr bool IsLoopback() const { return bytes[0] == 127; }
    std::string ToString() const;

    // NOLINTNEXTLINE(modernize-use-nullptr)
    auto operator<=>(const Ipv4Address&) const = default;
};
static_assert(Record<Ipv4Address> && sizeof(Ipv4Address) == 4);

inline constexpr Ipv4Address kLoopbackAddress{{127, 0, 0, 1}};

struct Endpoint {
    Ipv4Address address;  // 0.0.0.0: any of the station's
    WORD port = 0;        // 0: any free port

    // NOLINTNEXTLINE(modernize-use-nullptr)
    auto operator<=>(const Endpoint&) const = default;
};

struct ReceivedDatagram {
    size_t size;  // in the buffer
    Endpoint sender;
    size_t whole = 0;  // the datagram's own length, above `size` if it was cut to the buffer

    bool WasCut() const { return whole > size; }
};

// No call blocks except WaitReadable.
class DatagramSocket {
public:
    virtual ~DatagramSocket() = default;

    virtual Endpoint Local() const = 0;

    // False if the datagram could not leave. True says nothing about its arrival.
    virtual bool Send(const Endpoint& to, ConstBytes datagram) = 0;

    // Takes the oldest waiting datagram, cut to the buffer; nothing if none waits.
    virtual std::optional<ReceivedDatagram> Receive(Bytes buffer) = 0;

    // The function is called at every turn of the event loop at which a datagram waits, so it must
    // receive or switch itself off. Empty switches it off; neither costs a system call.
    virtual void SetOnReadable(std::function<void()> onReadable) = 0;

    // Waits, as WaitForIo does, until a datagram waits. It switches SetOnReadable's function off.
    bool WaitReadable(Duration limit);
};

struct StationAddress {
    Ipv4Address address;
    Ipv4Address mask;
};

inline constexpr StationAddress kLoopbackStation{kLoopbackAddress, {{255, 255, 255, 0}}};

class DatagramNetwork {
public:
    virtual ~DatagramNetwork() = default;

    // Null, with errno set, if the endpoint is taken or not allowed. A socket's queue has room for
    // several hundred datagrams.
    virtual std::unique_ptr<DatagramSocket> Open(const Endpoint& local) = 0;

    // This station's main interface.
    virtual StationAddress Station() const = 0;
};

enum class Reach {
    Anywhere,
    // Sends outside 127.0.0.0/8 fail, a socket opened on any address is bound to 127.0.0.1, and
    // the station is 127.0.0.1/24.
    LoopbackOnly,
};
std::unique_ptr<DatagramNetwork> MakeUdpNetwork(Reach reach);

// Datagrams arrive at once and in order; one for an endpoint that nobody has opened is lost. Any
// port may be opened. The station is 127.0.0.1/24.
std::unique_ptr<DatagramNetwork> MakeMemoryNetwork();

// The network that everything uses: UDP to anywhere unless another was set. Null restores that.
// Sockets that are open stay on the network they were opened on.
DatagramNetwork& CurrentNetwork();
void SetNetwork(std::unique_ptr<DatagramNetwork> network);

}  // namespace marquent
