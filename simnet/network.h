// A simulated network: SNMPv1 agents on addresses in 127.0.0.0/8. See docs/simnet.md.
//
//     simnet::Network network;
//     network.Load("device 127.0.1.1\n mib2.1.5.0 string \"core\"\n end");
//     const WORD port = network.Serve(0);
//
// Calls that are given something wrong throw simnet::Error.
#pragma once

#include <filesystem>
#include <list>

#include "host/transport/ipx_packet.h"
#include "platform/system/datagram.h"
#include "platform/system/event_loop.h"
#include "simnet/device.h"
#include "simnet/faults.h"
#include "simnet/loader.h"

namespace marquent::simnet {

// A request that reached a device, whether or not it was answered.
struct Request {
    Ipv4Address address;  // where it arrived
    Instant time;
    snmp::Message message;
};

class Network {
public:
    Network() = default;
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    // Each adds to what is there, and may use the names and blocks of earlier descriptions. A
    // folder stands for its *.net files, which together are one description.
    void Load(std::string_view text);
    void LoadPath(const std::filesystem::path& fileOrFolder);
    // Adds statements to the device at this address.
    void Extend(std::string_view address, std::string_view text);
    // Removes every device; names and blocks stay.
    void RemoveDevices();

    Device& AddDevice(std::string_view address);
    void AddAddress(Device& device, std::string_view address);
    void AddIpxAddress(Device& device, std::string_view address);
    Device& DeviceAt(std::string_view address);
    std::vector<Ipv4Address> Addresses() const;

    snmp::Oid Resolve(const ObjectName& name) const { return m_names.Resolve(name); }

    // From now on every address, also one added later, answers on this port of the platform's
    // current network whenever the event loop runs. Port 0 chooses a free one. Returns the port.
    WORD Serve(WORD port);
    WORD Port() const { return m_port; }

    Faults& GetFaults() { return m_faults; }

    // The record of what was asked, oldest first. Switch it off for a long run.
    const std::vector<Request>& Requests() const { return m_requests; }
    std::vector<Request> RequestsTo(std::string_view address) const;
    // The bindings of every SetRequest in the record.
    std::vector<snmp::VarBind> Writes() const;
    void ClearRequests() { m_requests.clear(); }
    void SetRecording(bool recording) { m_recording = recording; }

private:
    struct Interface {
        Device* device = nullptr;
        std::unique_ptr<DatagramSocket> socket;
    };

    void Listen(Ipv4Address address, Interface& interface);
    void OnDatagram(Interface& interface, Ipv4Address address);
    Faults::Delivery Ask(Device& device, Ipv4Address address, ConstBytes datagram);
    Faults::Delivery AskOverIpx(const ipx::Packet& packet, Ipv4Address address);
    void Send(DatagramSocket& socket, const Endpoint& to, Faults::Delivery delivery);

    Names m_names;
    Loader m_loader{*this, m_names};
    std::list<Device> m_devices;
    std::map<Ipv4Address, Interface> m_interfaces;
    std::map<ipx::Address, Device*> m_ipxDevices;
    std::list<ScheduledCall> m_lateAnswers;

    WORD m_port = 0;
    std::unique_ptr<DatagramSocket> m_portClaim;
    std::vector<BYTE> m_buffer = std::vector<BYTE>(UINT16_MAX);
    snmp::Message m_request;

    Faults m_faults;
    std::vector<Request> m_requests;
    bool m_recording = true;
};

}  // namespace marquent::simnet
