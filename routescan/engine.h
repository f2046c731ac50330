#pragma once

#include <memory>

#include "host/linkbase/linkbase.h"
#include "routescan/client.h"
#include "routescan/router_table.h"
#include "routescan/topology_walk.h"

namespace marquent::routescan {

// Drives a run, one cycle to each tick of its timer: the topology walk, if there is one, then the
// ARP tables, and all along the offers to the client. It closes the main window at the end.
class CDiscRoutescan : public CWnd {
public:
    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }

    // Each returns false, as a rule after an error box, if the run cannot begin.
    virtual bool bInitEngine(HWND mainWindow, HWND client, SHORT key);
    virtual bool bStartDiscovery(const std::string& inputPath, WORD timeOut,
                                 const std::string& community);

private:
    const MessageMap& GetMessageMap() const override;
    void OnTimer(WORD id) override;
    void OnClose() override;
    void OnDestroy() override;
    void OnXltrReply(WPARAM wParam, LPARAM lParam);
    int OnUpdateDefSubnet();

    bool WantsTopologyWalk() const;
    bool StartTopologyWalk();
    void FollowTopologyWalk();
    void RefreshDefaultRouterCommunity() const;
    void Finish();

    Settings m_settings;
    Client m_client;
    OwnedDeviceConn m_store;
    HWND m_mainWindow{};
    DiscoveryInput m_input;
    Access m_access;
    std::optional<RouterTable> m_routerTable;
    std::unique_ptr<CDiscTopSrv> m_topologyWalk;
    size_t m_batchPosition = 0;
};

}  // namespace marquent::routescan
