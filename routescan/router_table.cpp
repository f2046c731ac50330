#include "routescan/router_table.h"

#include <algorithm>

#include "routescan/notices.h"
#include "routescan/own_requests.h"
#include "routescan/router_log.h"
#include "translator/translator.h"

namespace marquent::routescan {
namespace {

// The router's first interface whose subnet holds the address, of those that `wanted` takes.
template <class Wanted>
const DEVRECORD* InterfaceHolding(const ROUTERENTRY& router, const NETADDRESS& address,
                                  Wanted wanted) {
    for (const ROUTERENTRY& interface : router.interfaces) {
        const DEVRECORD& record = interface.record;
        NETADDRESS network;
        if (router.CanLeadTo(record.address) &&
            bGetNetworkAddr(record.address, record.secondAddress, network) && wanted(network) &&
            bAddrOnSubnet(network, record.secondAddress, address))
            return &record;
    }
    return nullptr;
}

}  // namespace

RouterTable::RouterTable(const Settings& settings, const DiscoveryInput& input,
                         const Access& access)
    : m_input(input), m_access(access), m_slots(m_routers, settings, access.timeOut) {}

void RouterTable::AddListedRouter(const NETADDRESS& address) {
    if (!bIsNullNetAddr(address) && !IsKnownRouter(m_routers, address))
        m_routers.push_back(
            {{.address = address}, m_access.CommunityOf(address, m_access.community)});
}

void RouterTable::AddWalkedRouter(ROUTERENTRY router) {
    if (router.interfaces.empty() || IsKnownRouter(m_routers, router.record.address))
        return;
    router.SetState(RTR_ST_TODO);
    PrepareInterfaces(router);
    m_routers.push_back(std::move(router));
}

void RouterTable::PrepareInterfaces(ROUTERENTRY& router) const {
    for (ROUTERENTRY& interface : router.interfaces) {
        interface.Retry(RTR_STEP_NETTOMEDIA);
        interface.community = m_access.CommunityOf(interface.record.address, router.community);
    }
}

bool RouterTable::IsArpRouter(const NETADDRESS& address) const {
    return std::ranges::count(m_input.arpRouters, address) > 0;
}

bool RouterTable::IsListedSubnet(const NETADDRESS& network) const {
    return std::ranges::count(m_input.subnets, network) > 0;
}

// Says whether the input asks for this interface's table, and notes for which subnet.
bool RouterTable::Qualify(const ROUTERENTRY& router, ROUTERENTRY& interface) const {
    const DEVRECORD& record = interface.record;
    if (!router.CanLeadTo(record.address))
        return false;
    if (IsArpRouter(record.address))
        return true;
    NETADDRESS network;
    if (!bGetNetworkAddr(record.address, record.secondAddress, network) || !IsListedSubnet(network))
        return false;
    interface.subnet = network;
    return true;
}

// An interface with several addresses has one ARP table, which is read once for all of them: as
// a whole if one of them is an ARP router. Each block of the table is picked anew.
void RouterTable::ShareTable(ROUTERENTRY& router, ROUTERENTRY& reader) const {
    for (ROUTERENTRY& other : router.interfaces) {
        if (&other == &reader || other.record.interfaceIndex != reader.record.interfaceIndex)
            continue;
        if (router.CanLeadTo(other.record.address) && IsArpRouter(other.record.address))
            vClearNetAddr(reader.subnet);
        if (other.state == RTR_ST_TODO)
            other.SetState(RTR_ST_DONE);
    }
}

std::optional<EntryPlace> RouterTable::PickTarget() {
    for (size_t r = 0; r < m_routers.size(); ++r) {
        ROUTERENTRY& router = m_routers[r];
        if (router.state != RTR_ST_TODO)
            continue;
        if (router.interfaces.empty())
            return EntryPlace{r};
        for (size_t i = 0; i < router.interfaces.size(); ++i) {
            ROUTERENTRY& interface = router.interfaces[i];
            if (interface.state != RTR_ST_TODO)
                continue;
            if (Qualify(router, interface)) {
                ShareTable(router, interface);
                return EntryPlace{r, i};
            }
            interface.SetState(RTR_ST_DONE);
        }
        router.SetState(RTR_ST_DONE);
    }
    return std::nullopt;
}

void RouterTable::CountCycle(HWND requester) {
    m_slots.CountCycle([&](const RequestTag& tag) { return iXltrWalkRows(requester, tag.number); });
}

void RouterTable::SendCycle(HWND requester) {
    m_slots.SendCycle(
        [this] { return PickTarget(); },
        [&](ROUTERENTRY& entry) { return SendOwnRequest(entry, requester, m_access.timeOut); });
}

RecordList RouterTable::TakeReply(MibReply& reply) {
    const std::optional<EntryPlace> place = m_slots.Take({reply.Header().tag});
    if (!place)
        return {};
    ROUTERENTRY& entry = place->In(m_routers);
    Log(IDS_LOG_RESPONSE, vNetAddrToText(entry.record.address), static_cast<int>(reply.Status()));

    RecordList devices;
    if (!PutOffIfTurnedAway(entry, reply)) {
        if (place->interface)
            devices = TakeArpTable(m_routers[place->router], entry, reply);
        else
            TakeAddressTable(entry, reply);
    }
    if (entry.state == RTR_ST_TODO)
        m_routers[place->router].state = RTR_ST_TODO;
    return devices;
}

void RouterTable::TakeAddressTable(ROUTERENTRY& router, const MibReply& reply) {
    for (const DEVRECORD& interface : DecodeAddressTable(reply)) {
        if (CanHoldAgent(interface.address, interface.secondAddress))
            router.interfaces.push_back({interface});
    }
    if (router.interfaces.empty())
        return FailEntry(router);
    ShowResponse(router.step, router.record.address, router.interfaces.size());
    DumpInterfaces(router);
    PrepareInterfaces(router);
    router.SetState(IsDuplicate(m_routers, router) ? RTR_ST_DUPLICATE : RTR_ST_TODO);
}

// For a subnet, a device is kept only on a listed subnet of the router's, which it is tagged with
// when its row comes from the IP table: an ARP table may hold rows of any of the router's subnets,
// and of others.
RecordList RouterTable::TakeArpTable(const ROUTERENTRY& router, ROUTERENTRY& interface,
                                     MibReply& reply) {
    const bool isIpTable = interface.step == RTR_STEP_NETTOMEDIA;
    // A router without an IP ARP table may still have the older translation table.
    if (isIpTable && FoundNoTable(reply)) {
        interface.Retry(RTR_STEP_ATTABLE);
        return {};
    }
    const bool failed = !reply.Succeeded() && !IsEmptyContinuation(reply);
    if (failed && !isIpTable)
        Log(IDS_LOG_XLTR_ERROR);
    if (failed && reply.RowCount() == 0) {
        FailEntry(interface);
        return {};
    }

    const bool isWholeTable = bIsNullNetAddr(interface.subnet);
    const auto wanted = [&](const NETADDRESS& network) {
        return isWholeTable || IsListedSubnet(network);
    };
    RecordList devices;
    for (DEVRECORD device : DecodeArpTable(reply)) {
        if (!m_input.PassesMacFilter(device.mac))
            continue;
        const DEVRECORD* on = InterfaceHolding(router, device.address, wanted);
        if ((!on && !isWholeTable) ||
            !CanHoldAgent(device.address, on ? on->secondAddress : NETADDRESS{}))
            continue;
        if (isIpTable && !isWholeTable)
            bGetNetworkAddr(device.address, on->secondAddress, device.secondAddress);
        if (m_addressTree.insert(device.address).second)
            devices.push_back({device});
        else
            Log(IDS_LOG_DUPLICATE, vNetAddrToText(device.address));
    }
    ShowResponse(interface.step, interface.record.address, devices.size());
    for (const size_t column : reply.ColumnsWithHoles())
        ShowColumnNotGiven(interface.step, interface.record.address, reply.ObjectName(column));
    if (!devices.empty())
        DumpDevices(interface, devices);
    if (failed) {
        SayCut(interface, reply.Status());
        interface.SetState(RTR_ST_FAILED);
    } else {
        ContinueOrFinish(interface, reply);
    }
    return devices;
}

}  // namespace marquent::routescan
