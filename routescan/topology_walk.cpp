#include "routescan/topology_walk.h"

#include <algorithm>

#include "host/tickhub/tickhub.h"
#include "routescan/notices.h"
#include "routescan/own_requests.h"
#include "routescan/router_log.h"
#include "translator/translator.h"

namespace marquent::routescan {
namespace {

constexpr WORD kWalkTimer = 1112;
constexpr std::string_view kAgentResponse = "AgentResponseMessage";
constexpr size_t kMaxRouters = 355;
constexpr size_t kBatchSize = 5;
constexpr int kHighestTypedInterface = 255;
constexpr int kDirectRoute = 3;
constexpr NETADDRESS kBroadcast = NETADDRESS::FromIp({{255, 255, 255, 255}});

Media MediaOf(int64_t interfaceType) {
    enum { Ethernet = 6, Iso88023 = 7, TokenRing = 9, Fddi = 15, Ethernet3Mbit = 26 };
    switch (interfaceType) {
    case Ethernet:
    case Iso88023:
    case Ethernet3Mbit:
        return Media::Ethernet;
    case TokenRing:
        return Media::TokenRing;
    case Fddi:
        return Media::Fddi;
    default:
        return Media::Other;
    }
}

// Announces a table's rows. If it has none, the router has failed.
bool AcceptRows(ROUTERENTRY& router, TextId heading, size_t count) {
    Log(heading, vNetAddrToText(router.record.address));
    if (count > 0) {
        ShowResponse(router.step, router.record.address, count);
        return true;
    }
    Log(IDS_LOG_NO_ENTRIES);
    FailEntry(router);
    return false;
}

struct Route {
    NETADDRESS destination;
    NETADDRESS mask;
    NETADDRESS nextHop;
    bool isDirect = false;
};

std::vector<Route> RoutesOf(const MibReply& reply) {
    std::vector<Route> routes;
    for (const MibRow& row : reply.Rows()) {
        routes.push_back({row["ipRouteDest"].Address(), row["ipRouteMask"].Address(),
                          row["ipRouteNextHop"].Address(),
                          row["ipRouteType"].Integer() == kDirectRoute});
    }
    return routes;
}

// The mask of a subnet that the address lies on, as the router's direct routes or the subnets found
// so far give it; empty if none is known.
NETADDRESS MaskOf(const NETADDRESS& address, const std::vector<Route>& routes,
                  const RecordList& subnets) {
    for (const Route& route : routes) {
        if (route.isDirect && bAddrOnSubnet(route.destination, route.mask, address))
            return route.mask;
    }
    for (const DiscoveryRecord& subnet : subnets) {
        if (bAddrOnSubnet(subnet.fields.address, subnet.fields.secondAddress, address))
            return subnet.fields.secondAddress;
    }
    return {};
}

DiscoveryRecord RecordOf(const ROUTERENTRY& router) {
    DiscoveryRecord record{router.record};
    for (const ROUTERENTRY& interface : router.interfaces)
        record.subRecords.push_back(interface.record);
    return record;
}

}  // namespace

CDiscTopSrv::CDiscTopSrv(HWND mainWindow, const Settings& settings, Access access,
                         bool everyRouterGivesSubnets)
    : m_mainWindow(mainWindow),
      m_settings(BoundedForWalk(settings)),
      m_access(std::move(access)),
      m_everyRouterGivesSubnets(everyRouterGivesSubnets),
      m_agent(mainWindow),
      m_slots(m_routers, m_settings, m_access.timeOut) {}

const MessageMap& CDiscTopSrv::GetMessageMap() const {
    static const MessageMap map(CWnd::GetMessageMap(),
                                {
                                    OnMessage<&CDiscTopSrv::OnXltrReply>(WM_XLTR_RESPONSE),
                                    OnMessage<&CDiscTopSrv::OnAgentResponse>(kAgentResponse),
                                });
    return map;
}

bool CDiscTopSrv::bStartTopology() {
    AddRouter(m_access.defaultRouter, 0);
    return Create({.title = Text(IDS_WALK_TITLE), .style = WS_CHILD, .parent = m_mainWindow}) &&
           OURSETTIMER(m_hWnd, kWalkTimer, m_settings.timerCycle) != 0;
}

RecordList CDiscTopSrv::NextBatch(size_t& position) const {
    RecordList batch;
    for (; position < m_routers.size(); ++position) {
        const ROUTERENTRY& router = m_routers[position];
        if (!m_done && (router.IsPending() || batch.size() == kBatchSize))
            break;
        // Where the network has a loop, a router is met under two addresses before either has
        // answered. The first that did answer stands for it.
        const size_t rivals = router.interfaces.empty() ? m_routers.size() : position;
        if (!IsDuplicate(std::span(m_routers).first(rivals), router))
            batch.push_back(RecordOf(router));
    }
    return batch;
}

void CDiscTopSrv::OnTimer(WORD id) {
    if (id != kWalkTimer || m_done)
        return;
    m_slots.CountCycle([this](const RequestTag& tag) {
        return iXltrWalkRows(tag.isAgents ? m_agent.GetSafeHwnd() : m_hWnd, tag.number);
    });
    AdvanceHop();
    m_slots.SendCycle([this] { return PickRouter(); },
                      [this](ROUTERENTRY& router) { return Send(router); });
}

// The next hop begins when every routing table of this one has been read.
void CDiscTopSrv::AdvanceHop() {
    bool othersPending = false;
    for (const ROUTERENTRY& router : m_routers) {
        if (router.IsPending() && router.step == RTR_STEP_ROUTES && router.hop == m_currentHop)
            return;
        othersPending |= router.IsPending() && router.step != RTR_STEP_ROUTES;
    }
    if (m_currentHop < m_settings.hopCount)
        ++m_currentHop;
    else
        m_done = !othersPending;
    Log(IDS_LOG_NEXT_HOP, m_currentHop);
    if (m_done)
        DumpTopology(m_subnets.Records(), m_routers);
}

std::optional<EntryPlace> CDiscTopSrv::PickRouter() {
    for (size_t i = 0; i < m_routers.size(); ++i) {
        ROUTERENTRY& router = m_routers[i];
        const bool wantsRoutes = router.step == RTR_STEP_ROUTES;
        if (router.state != RTR_ST_TODO || (wantsRoutes && router.hop != m_currentHop))
            continue;
        if (wantsRoutes && router.hop >= m_settings.hopCount)
            router.step = RTR_STEP_ADDRTABLE;
        return EntryPlace{i};
    }
    return std::nullopt;
}

std::optional<RequestTag> CDiscTopSrv::Send(ROUTERENTRY& router) {
    if (router.step == RTR_STEP_ADDRTABLE)
        return SendOwnRequest(router, m_hWnd, m_access.timeOut);
    RequestTag tag{.isAgents = true};
    return AskAgent(router, tag.number) == 0 ? std::optional(tag) : std::nullopt;
}

int CDiscTopSrv::AskAgent(ROUTERENTRY& router, WORD& tag) {
    m_agent.vAssignNewTarget({router.record.address, router.community, "", m_access.timeOut});
    const AgentCall call{
        .message = RegisterWindowMessage(kAgentResponse), .notify = m_hWnd, .noIds = true};
    const auto walk = [&](std::string_view objects, const MibInstance& from,
                          const MibInstance& to) {
        return m_agent.iRequestObjectRange(call, objects, RequestKind::RangeWalk, &from, &to, tag);
    };
    if (router.continuation)
        return m_agent.iSubmitBlock(call, router.continuation.Release(), tag);
    if (router.step == RTR_STEP_ROUTES) {
        return walk("ipRouteDest\nipRouteIfIndex\nipRouteNextHop\nipRouteType\nipRouteMask",
                    MibInstance::AtAddress(NETADDRESS::FromIp({})),
                    MibInstance::AtAddress(kBroadcast));
    }
    if (router.step == RTR_STEP_IFTYPES) {
        return walk("ifIndex\nifType\nifPhysAddress", MibInstance::AtIndex(0),
                    MibInstance::AtIndex(kHighestTypedInterface));
    }
    return m_agent.iRequestObjects(call, "sysName", RequestKind::Get, nullptr, tag);
}

void CDiscTopSrv::OnXltrReply(WPARAM /*wParam*/, LPARAM lParam) {
    const auto block = HGLOBAL(LOWORD(lParam));
    if (!IsAddressedTo(block, m_hWnd))
        return;
    MibReply reply(block);
    if (const std::optional<EntryPlace> place = m_slots.Take({reply.Header().tag}))
        TakeReply(place->router, reply);
}

void CDiscTopSrv::OnAgentResponse(WPARAM wParam, LPARAM lParam) {
    MibReply reply(ReplyBlockOf(lParam));
    const std::optional<EntryPlace> place = m_slots.Take({ReplyTagOf(lParam), true});
    const NETADDRESS address = place ? place->In(m_routers).record.address : NETADDRESS{};
    Log(IDS_LOG_AGENT_RESPONSE, vNetAddrToText(address), LOBYTE(wParam), HIBYTE(wParam));
    if (place)
        TakeReply(place->router, reply);
}

void CDiscTopSrv::TakeReply(size_t index, MibReply& reply) {
    ROUTERENTRY& router = m_routers[index];
    if (PutOffIfTurnedAway(router, reply))
        return;
    switch (router.step) {
    case RTR_STEP_ROUTES:
        return TakeRoutes(index, reply);
    case RTR_STEP_ADDRTABLE:
        return TakeAddressTable(router, reply);
    case RTR_STEP_IFTYPES:
        return TakeInterfaceTypes(router, reply);
    default:
        CopyText(router.record.systemName, AsChars(reply.Value(0).Octets()));
        router.SetState(RTR_ST_DONE);
    }
}

// By position, since the list of routers grows here.
void CDiscTopSrv::TakeRoutes(size_t index, MibReply& reply) {
    // The routes that a walk read before it failed are kept.
    const bool failed = !reply.Succeeded() && !IsEmptyContinuation(reply);
    if (!IsEmptyContinuation(reply) &&
        !AcceptRows(m_routers[index], IDS_LOG_ROUTES, reply.RowCount()))
        return;

    const bool givesSubnets =
        m_everyRouterGivesSubnets || m_routers[index].record.address == m_access.defaultRouter;
    const std::vector<Route> routes = RoutesOf(reply);
    // Routes come in runs with one next hop, which is judged once.
    NETADDRESS lastHop;
    bool lastCanBeAsked = false;
    const auto canBeAsked = [&](const Route& route) {
        const ROUTERENTRY& router = m_routers[index];
        if (route.isDirect)
            return router.CanLeadTo(route.nextHop) && CanHoldAgent(route.nextHop, route.mask);
        if (route.nextHop != lastHop) {
            lastHop = route.nextHop;
            lastCanBeAsked = router.CanLeadTo(lastHop) &&
                             CanHoldAgent(lastHop, MaskOf(lastHop, routes, m_subnets.Records()));
        }
        return lastCanBeAsked;
    };
    for (Route route : routes) {
        const ROUTERENTRY& router = m_routers[index];
        if (!canBeAsked(route))
            vClearNetAddr(route.nextHop);
        if (givesSubnets && router.CanLeadTo(route.destination))
            m_subnets.Add(route.destination, route.mask,
                          route.isDirect ? route.nextHop : NETADDRESS{});
        if (!route.isDirect)
            AddRouter(route.nextHop, m_currentHop + 1);
    }

    ROUTERENTRY& router = m_routers[index];
    if (failed)
        SayCut(router, reply.Status());
    else
        ContinueOrFinish(router, reply);
    if (failed || router.state == RTR_ST_DONE)
        router.Retry(RTR_STEP_ADDRTABLE);
}

void CDiscTopSrv::TakeAddressTable(ROUTERENTRY& router, const MibReply& reply) {
    const std::vector<DEVRECORD> interfaces = DecodeAddressTable(reply);
    if (!AcceptRows(router, IDS_LOG_INTERFACES, interfaces.size()))
        return;
    for (const DEVRECORD& interface : interfaces) {
        if (!CanHoldAgent(interface.address, interface.secondAddress))
            continue;
        const std::string address = vNetAddrToText(interface.address);
        Log(IDS_LOG_INTERFACE, address, vNetAddrToText(interface.secondAddress),
            +interface.interfaceIndex);
        router.interfaces.push_back({interface});
        Log(IDS_LOG_NEW_SUB_RECORD, address);
        if (NETADDRESS network;
            router.CanLeadTo(interface.address) &&
            bGetNetworkAddr(interface.address, interface.secondAddress, network))
            m_subnets.Add(network, interface.secondAddress, interface.address);
    }
    router.Retry(RTR_STEP_IFTYPES);
}

void CDiscTopSrv::TakeInterfaceTypes(ROUTERENTRY& router, const MibReply& reply) {
    if (!AcceptRows(router, IDS_LOG_TYPES, reply.RowCount()))
        return;
    for (const MibRow& row : reply.Rows()) {
        for (ROUTERENTRY& entry : router.interfaces) {
            DEVRECORD& interface = entry.record;
            if (interface.interfaceIndex != row["ifIndex"].Integer())
                continue;
            interface.media = MediaOf(row["ifType"].Integer());
            interface.mac = row["ifPhysAddress"].Mac();
            if (interface.address == router.record.address)
                router.record.mac = interface.mac;
            if (NETADDRESS network;
                bGetNetworkAddr(interface.address, interface.secondAddress, network))
                m_subnets.SetMedia(network, interface.secondAddress, interface.media);
        }
    }
    router.Retry(RTR_STEP_SYSNAME);
}

void CDiscTopSrv::AddRouter(const NETADDRESS& address, WORD hop) {
    if (bIsNullNetAddr(address) || IsKnownRouter(m_routers, address))
        return;
    if (m_routers.size() == kMaxRouters) {
        if (!std::exchange(m_routersOverflowed, true))
            SayRoutersFull(address, kMaxRouters);
        return;
    }
    ROUTERENTRY router{.record = {.address = address},
                       .community = m_access.CommunityOf(address, m_access.community),
                       .step = RTR_STEP_ROUTES,
                       .hop = hop};
    CopyText(router.record.typeName, kRouterTypeName);
    // A client must not be given a community that has been cut.
    if (!CopyText(router.record.readCommunity, router.community))
        CopyText(router.record.readCommunity, "");
    m_routers.push_back(std::move(router));
    Log(IDS_LOG_NEW_ROUTER, vNetAddrToText(address), hop);
}

}  // namespace marquent::routescan
