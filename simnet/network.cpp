/*
 * Runs simulated devices behind loopback sockets. Descriptions go through the parser to the
 * loader, while the address maps point at devices owned by a list. Once Serve has set the port,
 * each interface has a socket whose callback receives a datagram, has the device answer it, passes
 * the answer through the faults and sends it now or later. The receive buffer and the decoded
 * request are shared by all interfaces, so one datagram is dealt with before the next is read.
 */
#include "simnet/network.h"

#include <cerrno>
#include <cstring>

#include "platform/system/files.h"
#include "platform/system/text.h"
#include "simnet/literals.h"

namespace marquent::simnet {
namespace {

namespace fs = std::filesystem;

// A network holds its chosen port on this address, so that no other network can choose the same.
constexpr Ipv4Address kClaimAddress{{127, 255, 255, 254}};

// A path that is not a folder, even one that does not exist, comes back as it is, and the caller's
// read reports the failure. A folder that cannot be listed yields no entries and so ends in the
// Error below.
std::vector<fs::path> FilesOf(const fs::path& fileOrFolder) {
    std::error_code error;
    if (!fs::is_directory(fileOrFolder, error))
        return {fileOrFolder};
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fileOrFolder, error)) {
        if (entry.path().extension() == ".net")
            files.push_back(entry.path());
    }
    if (files.empty())
        throw Error(fileOrFolder.string() + " holds no .net file");
    // Directory iteration has no specified order. Sorting makes the files load in the same order
    // each time, which matters where one file uses what another defines.
    std::ranges::sort(files);
    return files;
}

std::unique_ptr<DatagramSocket> OpenSocket(const Endpoint& local) {
    auto socket = CurrentNetwork().Open(local);
    if (!socket) {
        // The reason is taken first, because the calls that build the message may change errno.
        const char* reason = std::strerror(errno);
        throw Error(Format("cannot listen on %s port %u: %s", local.address.ToString().c_str(),
                           local.port, reason));
    }
    return socket;
}

}  // namespace

void Network::Load(std::string_view text) {
    m_loader.Load(ParseScript(text, "text"));
}

// All files are read and parsed before the loader sees a statement, so an unreadable file or a
// syntax error in the last one leaves the network as it was.
void Network::LoadPath(const fs::path& fileOrFolder) {
    std::vector<Statement> statements;
    for (const fs::path& file : FilesOf(fileOrFolder)) {
        const auto text = ReadFile(file.string());
        if (!text)
            throw Error("cannot read " + file.string());
        std::ranges::move(ParseScript(*text, file.string()), std::back_inserter(statements));
    }
    m_loader.Load(std::move(statements));
}

void Network::Extend(std::string_view address, std::string_view text) {
    m_loader.Extend(DeviceAt(address), ParseScript(text, "text"));
}

// Users go before what they use: late answers hold references to the sockets in m_interfaces, and
// both address maps hold pointers into m_devices.
void Network::RemoveDevices() {
    m_lateAnswers.clear();
    m_interfaces.clear();
    m_ipxDevices.clear();
    m_devices.clear();
}

// m_devices is a list, so the returned reference and the pointers in the address maps stay valid
// as more devices are added.
Device& Network::AddDevice(std::string_view address) {
    Device& device = m_devices.emplace_back(m_names);
    AddAddress(device, address);
    return device;
}

void Network::AddAddress(Device& device, std::string_view address) {
    const Ipv4Address ip = ParseIpAddress(address);
    if (!ip.IsLoopback())
        throw Error(ip.ToString() + " lies outside 127.0.0.0/8");
    const auto [interface, isNew] = m_interfaces.emplace(ip, Interface{&device});
    if (!isNew)
        throw Error("there already is a device at " + ip.ToString());
    // While the network is being served, a new address must open its socket here, since the loop
    // in Serve has already run.
    if (m_port != 0)
        Listen(ip, interface->second);
}

void Network::AddIpxAddress(Device& device, std::string_view address) {
    if (!m_ipxDevices.emplace(ParseIpxAddress(address), &device).second)
        throw Error("there already is a device at " + std::string(address));
}

Device& Network::DeviceAt(std::string_view address) {
    const auto found = m_interfaces.find(ParseIpAddress(address));
    if (found == m_interfaces.end())
        throw Error("there is no device at " + std::string(address));
    return *found->second.device;
}

std::vector<Ipv4Address> Network::Addresses() const {
    std::vector<Ipv4Address> addresses;
    for (const auto& [address, interface] : m_interfaces)
        addresses.push_back(address);
    return addresses;
}

WORD Network::Serve(WORD port) {
    if (m_port != 0)
        throw Error("the network is being served already");
    if (port == 0) {
        // The claim socket is kept as a member, not closed after its port is read. It holds the
        // port for as long as the network lives, even if no device has an address yet.
        m_portClaim = OpenSocket({kClaimAddress, 0});
        port = m_portClaim->Local().port;
    }
    // Must be set before the loop, because Listen reads m_port.
    m_port = port;
    for (auto& [address, interface] : m_interfaces)
        Listen(address, interface);
    return m_port;
}

std::vector<Request> Network::RequestsTo(std::string_view address) const {
    const Ipv4Address ip = ParseIpAddress(address);
    std::vector<Request> found;
    std::ranges::copy_if(m_requests, std::back_inserter(found),
                         [&](const Request& request) { return request.address == ip; });
    return found;
}

// Ask records a request before the device answers it, so this includes writes that the device
// refused.
std::vector<snmp::VarBind> Network::Writes() const {
    std::vector<snmp::VarBind> writes;
    for (const Request& request : m_requests) {
        if (request.message.type == snmp::PduType::SetRequest)
            std::ranges::copy(request.message.bindings, std::back_inserter(writes));
    }
    return writes;
}

// The callback keeps a reference to the interface. That works because map nodes do not move when
// other addresses are added.
void Network::Listen(Ipv4Address address, Interface& interface) {
    interface.socket = OpenSocket({address, m_port});
    interface.socket->SetOnReadable(
        [this, &interface, address] { OnDatagram(interface, address); });
}

void Network::OnDatagram(Interface& interface, Ipv4Address address) {
    const auto received = interface.socket->Receive(m_buffer);
    if (!received)
        return;
    // A view into m_buffer, not a copy; it has to be used up before the next Receive.
    const ConstBytes datagram = ConstBytes(m_buffer).first(received->size);
    const auto packet = ipx::Unwrap(datagram);
    Send(*interface.socket, received->sender,
         packet ? AskOverIpx(*packet, address) : Ask(*interface.device, address, datagram));
}

// Zero copies means that nothing is sent, which is the outcome both for bytes that do not decode
// and for a device that gives no answer. The delay of the fault and that of the device add up.
Faults::Delivery Network::Ask(Device& device, Ipv4Address address, ConstBytes datagram) {
    if (!snmp::Decode(datagram, m_request))
        return {.copies = 0};
    if (m_recording)
        m_requests.push_back({address, Now(), m_request});
    auto answer = device.Answer(m_request);
    if (!answer)
        return {.copies = 0};
    Faults::Delivery delivery = m_faults.Deliver(m_request, *std::move(answer));
    delivery.delay += device.Delay();
    return delivery;
}

// Every address is a gateway to every device that has an IPX address.
Faults::Delivery Network::AskOverIpx(const ipx::Packet& packet, Ipv4Address address) {
    const auto device = m_ipxDevices.find(packet.destination.address);
    if (device == m_ipxDevices.end())
        return {.copies = 0};
    // The request is recorded under the IP address where it arrived. Only the datagram is replaced
    // afterwards, so an answer that Ask dropped keeps its zero copies.
    Faults::Delivery delivery = Ask(*device->second, address, packet.payload);
    delivery.datagram = ipx::Wrap({packet.source, packet.destination, delivery.datagram});
    return delivery;
}

void Network::Send(DatagramSocket& socket, const Endpoint& to, Faults::Delivery delivery) {
    auto send = [&socket, to, copies = delivery.copies, datagram = std::move(delivery.datagram)] {
        for (int copy = 0; copy < copies; ++copy)
            socket.Send(to, datagram);
    };
    if (delivery.delay == Milliseconds::zero())
        return send();
    // The list node is made empty first so that the call can capture its own iterator and remove
    // itself once it has run. List iterators survive the adding and erasing of other calls. The
    // erase comes after sendNow, for it destroys the ScheduledCall.
    const auto call = m_lateAnswers.emplace(m_lateAnswers.end());
    *call = ScheduledCall(delivery.delay, [this, call, sendNow = std::move(send)] {
        sendNow();
        m_lateAnswers.erase(call);
    });
}

}  // namespace marquent::simnet
