#pragma once

#include "routescan/access.h"
#include "routescan/request_slots.h"
#include "routescan/subnet_list.h"
#include "translator/agent_srv.h"

namespace marquent::routescan {

// Finds the routers and subnets around the default router, hop by hop. Each router is asked for its
// routes, its interfaces, their types and its name.
class CDiscTopSrv : public CWnd {
public:
    CDiscTopSrv(HWND mainWindow, const Settings& settings, Access access,
                bool everyRouterGivesSubnets);

    bool bStartTopology();
    bool IsDone() const { return m_done; }

    // The next few finished routers; once the walk is done, all that are left.
    RecordList NextBatch(size_t& position) const;

    const RecordList& Subnets() const { return m_subnets.Records(); }
    std::vector<ROUTERENTRY> TakeRouters() { return std::move(m_routers); }

private:
    const MessageMap& GetMessageMap() const override;
    void OnTimer(WORD id) override;
    void OnXltrReply(WPARAM wParam, LPARAM lParam);
    void OnAgentResponse(WPARAM wParam, LPARAM lParam);

    void AdvanceHop();
    std::optional<EntryPlace> PickRouter();
    std::optional<RequestTag> Send(ROUTERENTRY& router);
    int AskAgent(ROUTERENTRY& router, WORD& tag);

    void TakeReply(size_t index, MibReply& reply);
    void TakeRoutes(size_t index, MibReply& reply);
    void TakeAddressTable(ROUTERENTRY& router, const MibReply& reply);
    void TakeInterfaceTypes(ROUTERENTRY& router, const MibReply& reply);
    void AddRouter(const NETADDRESS& address, WORD hop);

    HWND m_mainWindow;
    Settings m_settings;
    Access m_access;
    bool m_everyRouterGivesSubnets;
    CAgentSrv m_agent;
    SubnetList m_subnets;
    std::vector<ROUTERENTRY> m_routers;
    RequestSlots m_slots;
    WORD m_currentHop = 0;
    bool m_done = false;
    bool m_routersOverflowed = false;
};

}  // namespace marquent::routescan
