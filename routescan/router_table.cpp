#include "routescan/router_table.h"

#include <algorithm>

#include "routescan/notices.h"
#include "routescan/own_requests.h"
#include "routescan/router_log.h"
#include "translator/translator.h"

namespace marquent::routescan {
namespace {

// The interface's mask, if the address lies on its subnet: an ARP table may hold others.
NETADDRESS MaskOnInterface(const DEVRECORD& interface, const NETADDRESS& address) {
    NETADDRESS network;
    const bool isOnIt = bGetNetworkAddr(interface.address, interface.secondAddress, network) &&
                        bAddrOnSubnet(network, interface.secondAddress, address);
    return isOnIt ? interface.secondAddress : NETADDRESS{};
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

// Says whether the input asks for this interface's table, and notes for which subnet.
bool RouterTable::Qualify(const ROUTERENTRY& router, ROUTERENTRY& interface) const {
    const DEVRECORD& record = interface.record;
    if (!router.CanLeadTo(record.address))
        return false;
    if (std::ranges::count(m_input.arpRouters, record.address) > 0)
        return true;
    const auto subnet = std::ranges::find_if(m_input.subnets, [&](const NETADDRESS& each) {
        return bAddrOnSubnet(each, record.secondAddress, record.address);
    });
    if (subnet != m_input.subnets.end())
        interface.subnet = *subnet;
    return subnet != m_input.subnets.end();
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
            if (Qualify(router, interface))
                return EntryPlace{r, i};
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
            devices = TakeArpTable(entry, reply);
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

RecordList RouterTable::TakeArpTable(ROUTERENTRY& interface, MibReply& reply) {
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

    RecordList devices;
    for (DEVRECORD device : DecodeArpTable(reply)) {
        if (!m_input.PassesMacFilter(device.mac) ||
            !CanHoldAgent(device.address, MaskOnInterface(interface.record, device.address)))
            continue;
        if (isIpTable)
            device.secondAddress = interface.subnet;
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
