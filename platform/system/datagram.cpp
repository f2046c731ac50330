/*
 * Parses and prints IPv4 addresses, turns the readable callback into a blocking wait, and holds
 * the network in use.
 */
#include "platform/system/datagram.h"

#include "platform/system/event_loop.h"
#include "platform/system/internal.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

struct ChosenNetwork {
    std::unique_ptr<DatagramNetwork> network;
};

}  // namespace

std::optional<Ipv4Address> Ipv4Address::Parse(std::string_view text) {
    const std::vector<std::string_view> numbers = Split(text, '.');
    Ipv4Address address;
    if (numbers.size() != address.bytes.size())
        return std::nullopt;
    for (size_t i = 0; i < numbers.size(); ++i) {
        const std::optional<std::int64_t> number = ParseInteger(numbers[i]);
        // The sign is tested apart from the value, because "-0" would parse as 0 and -5 is also
        // below the limit.
        if (!number || numbers[i].starts_with('-') || *number > UINT8_MAX)
            return std::nullopt;
        address.bytes[i] = static_cast<BYTE>(*number);
    }
    return address;
}

std::string Ipv4Address::ToString() const {
    return Format("%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
}

bool DatagramSocket::WaitReadable(Duration limit) {
    bool readable = false;
    SetOnReadable([&] { readable = true; });
    WaitForIo([&] { return readable; }, limit);
    // The callback refers to a local variable, so it must be gone before this returns.
    SetOnReadable({});
    return readable;
}

DatagramNetwork& CurrentNetwork() {
    std::unique_ptr<DatagramNetwork>& network = detail::Instance<ChosenNetwork>().network;
    // UDP is made on first use, and again after SetNetwork was given null.
    if (!network)
        network = MakeUdpNetwork(Reach::Anywhere);
    return *network;
}

void SetNetwork(std::unique_ptr<DatagramNetwork> network) {
    // The previous network is destroyed here, so a reference from CurrentNetwork must not be kept
    // across this call.
    detail::Instance<ChosenNetwork>().network = std::move(network);
}

}  // namespace marquent
