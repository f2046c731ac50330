#include "routescan/engine.h"

#include "host/tarsik/tarsik.h"
#include "host/tickhub/tickhub.h"
#include "host/typebase/typebase.h"
#include "routescan/notices.h"
#include "routescan/own_requests.h"
#include "routescan/router_log.h"
#include "translator/translator.h"

namespace marquent::routescan {
namespace {

constexpr WORD kEngineTimer = 1111;
constexpr std::string_view kUpdateDefaultSubnet = "WM_KVRX_UPDATE_DEFSUBNET";

// Nothing if the station has no address.
RecordList LocalSubnet() {
    NETADDRESS address{NetAddrKind::Ip};
    DEVRECORD subnet;
    iXltrGetStackInfo(kThisModule, kStackLocalAddress, BytesOf(address));
    iXltrGetStackInfo(kThisModule, kStackSubnetMask, BytesOf(subnet.secondAddress));
    if (bIsNullNetAddr(subnet.secondAddress))
        vGetLocalSubnetMask(subnet.secondAddress);
    if (!bGetNetworkAddr(address, subnet.secondAddress, subnet.address) ||
        bIsNullNetAddr(subnet.address))
        return {};
    CopyText(subnet.typeName, kSubnetTypeName);
    return {{subnet}};
}

}  // namespace

const CRuntimeClass CDiscRoutescan::kClass =
    CRuntimeClass::Dynamic<CDiscRoutescan, CWnd>("CDiscRoutescan");

const MessageMap& CDiscRoutescan::GetMessageMap() const {
    static const MessageMap map(
        CWnd::GetMessageMap(),
        {
            OnMessage<&CDiscRoutescan::OnXltrReply>(WM_XLTR_RESPONSE),
            OnMessage<&CDiscRoutescan::OnUpdateDefSubnet>(kUpdateDefaultSubnet),
        });
    return map;
}

bool CDiscRoutescan::bInitEngine(HWND mainWindow, HWND client, SHORT key) {
    m_mainWindow = mainWindow;
    if (!m_client.Connect(client, key))
        return ShowError(IDS_API_FAILED);
    if (!ReadSettings(m_settings))
        return false;
    if (!m_store)
        return ShowError(IDS_NO_MEMORY);
    return Create({.title = Text(IDS_ENGINE_TITLE), .style = WS_CHILD, .parent = mainWindow}) ||
           ShowError(IDS_NO_WINDOW);
}

bool CDiscRoutescan::bStartDiscovery(const std::string& inputPath, WORD timeOut,
                                     const std::string& community) {
    if (!ReadInput(inputPath, m_hWnd, m_input))
        return false;
    DumpInput(m_input);
    if (m_input.arpRouters.empty() && m_input.subnets.empty() && m_input.topology == 0) {
        Log(IDS_LOG_NOTHING_TO_DO);
        return ShowError(IDS_NO_ENTRIES, m_hWnd);
    }

    m_access = {m_store.Handle(), m_input.defaultRouter, timeOut ? timeOut : iGetDefaultTimeout(),
                community.empty() ? vGetDefaultCommunity() : community};
    m_routerTable.emplace(m_settings, m_input, m_access).AddListedRouter(m_input.defaultRouter);
    if (m_input.topology == kWalkTopology && bIsNullNetAddr(m_input.defaultRouter)) {
        ShowError(IDS_NO_ROUTERS, m_hWnd);
        // All that can be said of the topology is the station's own subnet.
        return PostMessage(RegisterWindowMessage(kUpdateDefaultSubnet));
    }
    if (!WantsTopologyWalk()) {
        for (const auto* list : {&m_input.routers, &m_input.arpRouters}) {
            for (const NETADDRESS& router : *list)
                m_routerTable->AddListedRouter(router);
        }
    } else if (!StartTopologyWalk()) {
        return false;
    }

    if (!OURSETTIMER(m_hWnd, kEngineTimer, m_settings.timerCycle))
        return ShowError(IDS_NO_TIMER, m_hWnd);
    Log(IDS_LOG_START);
    return true;
}

// Unless the input asks for it, the walk is forced: it serves to find the subnets' routers. Any
// other value of Topology asks for the listed routers alone.
bool CDiscRoutescan::WantsTopologyWalk() const {
    if (m_input.topology == kWalkTopology)
        return true;
    return m_input.topology == 0 && (m_settings.runRouterDiscoveryAlways ||
                                     (!m_input.subnets.empty() && m_input.routers.empty()));
}

bool CDiscRoutescan::StartTopologyWalk() {
    m_topologyWalk = std::make_unique<CDiscTopSrv>(m_mainWindow, m_settings, m_access, false);
    return m_topologyWalk->bStartTopology();
}

void CDiscRoutescan::OnTimer(WORD id) {
    if (id != kEngineTimer || m_client.IsBeingCalled())
        return;
    if (m_topologyWalk)
        FollowTopologyWalk();
    m_routerTable->CountCycle(m_hWnd);
    m_client.OfferWaiting();
    // The client may have closed the program from inside its callback.
    if (!m_hWnd || m_client.WaitingBlocks() >= m_settings.maxOutstandingPdus)
        return;
    m_routerTable->SendCycle(m_hWnd);
    if (!m_topologyWalk && m_routerTable->IsIdle() && m_client.WaitingBlocks() == 0)
        Finish();
}

void CDiscRoutescan::FollowTopologyWalk() {
    const bool passesData = m_input.topology == kWalkTopology || m_settings.passDataOnForced;
    const bool isDone = m_topologyWalk->IsDone();
    if (passesData)
        m_client.Offer(m_topologyWalk->NextBatch(m_batchPosition));
    if (!isDone)
        return;

    const std::unique_ptr<CDiscTopSrv> walk = std::move(m_topologyWalk);
    for (ROUTERENTRY& router : walk->TakeRouters())
        m_routerTable->AddWalkedRouter(std::move(router));
    if (!walk->Subnets().empty())
        RefreshDefaultRouterCommunity();
    if (passesData)
        m_client.Offer(walk->Subnets());
}

void CDiscRoutescan::RefreshDefaultRouterCommunity() const {
    const std::string community = vGetReadCommunity(m_store.Handle(), m_input.defaultRouter, true);
    if (!community.empty())
        iStoreReadCommunity(m_store.Handle(), m_input.defaultRouter, community);
}

void CDiscRoutescan::Finish() {
    OURKILLTIMER(m_hWnd, kEngineTimer);
    m_client.TellEnd();
    Log(IDS_LOG_END);
    marquent::PostMessage(m_mainWindow, WM_CLOSE);
}

void CDiscRoutescan::OnClose() {
    OURKILLTIMER(m_hWnd, kEngineTimer);
}

// The program is closing, perhaps from inside a call of the client.
void CDiscRoutescan::OnDestroy() {
    OURKILLTIMER(m_hWnd, kEngineTimer);
    m_client.Stop();
}

void CDiscRoutescan::OnXltrReply(WPARAM /*wParam*/, LPARAM lParam) {
    const auto block = HGLOBAL(LOWORD(lParam));
    // A block that names another requester is not ours to read, nor to free.
    if (!IsAddressedTo(block, m_hWnd))
        return;
    MibReply reply(block);
    if (m_routerTable)
        m_client.Offer(m_routerTable->TakeReply(reply));
}

// The end comes once the client has taken the record: until then the cycles offer it again.
int CDiscRoutescan::OnUpdateDefSubnet() {
    m_client.Offer(LocalSubnet());
    // The client may have closed the program from inside its callback.
    if (!m_hWnd)
        return 1;
    const bool waits = m_client.WaitingBlocks() > 0;
    if (waits && OURSETTIMER(m_hWnd, kEngineTimer, m_settings.timerCycle))
        return 1;
    if (waits)
        ShowError(IDS_NO_TIMER, m_hWnd);
    Finish();
    return 1;
}

}  // namespace marquent::routescan
