#include "routescan/notices.h"

#include "platform/framework/win_app.h"
#include "routescan/router_log.h"

namespace marquent::routescan {
namespace {

bool errorBoxesAreOn = true;

std::optional<TextId> TableNameOf(RouterStep step) {
    switch (step) {
    case RTR_STEP_ADDRTABLE:
        return IDS_INTERFACE_TABLE;
    case RTR_STEP_NETTOMEDIA:
        return IDS_IP_ARP_TABLE;
    case RTR_STEP_ATTABLE:
        return IDS_AT_TABLE;
    case RTR_STEP_ROUTES:
        return IDS_ROUTING_TABLE;
    case RTR_STEP_IFTYPES:
        return IDS_TYPE_TABLE;
    default:
        return std::nullopt;
    }
}

void ShowTitle(const std::string& title) {
    if (const CWnd* mainWindow = AfxGetApp()->m_pMainWnd)
        mainWindow->SetWindowText(title);
}

template <class Detail = size_t>
void ShowStatus(TextId format, RouterStep step, const NETADDRESS& address, Detail detail = {}) {
    if (const std::optional<TextId> table = TableNameOf(step))
        ShowTitle(Text(format, Text(*table), vNetAddrToText(address), detail));
}

void SayListFull(TextId title, TextId line, const NETADDRESS& address, size_t limit) {
    const std::string text = vNetAddrToText(address);
    ShowTitle(Text(title, text, limit));
    Log(line, limit, text);
}

}  // namespace

void SwitchErrorBoxes(bool on) {
    errorBoxesAreOn = on;
}

bool ShowError(const std::string& text, HWND owner) {
    if (errorBoxesAreOn)
        MessageBox(owner, text, Text(IDS_ERROR_CAPTION), MB_OK);
    return false;
}

bool ShowError(TextId id, HWND owner) {
    return ShowError(Text(id), owner);
}

void ShowRequest(RouterStep step, const NETADDRESS& address) {
    ShowStatus(IDS_RETRIEVING, step, address, 0);
}

void ShowFailure(RouterStep step, const NETADDRESS& address) {
    ShowStatus(IDS_REQUEST_FAILED, step, address, 0);
}

void ShowColumnNotGiven(RouterStep step, const NETADDRESS& address, const std::string& object) {
    ShowStatus(IDS_COLUMN_NOT_GIVEN, step, address, object.c_str());
}

void ShowResponse(RouterStep step, const NETADDRESS& address, size_t count) {
    ShowStatus(IDS_RESPONSE, step, address, count);
}

void ShowCut(RouterStep step, const NETADDRESS& address) {
    ShowStatus(IDS_RESPONSE_CUT, step, address);
}

void SayRoutersFull(const NETADDRESS& address, size_t limit) {
    SayListFull(IDS_ROUTERS_FULL, IDS_LOG_ROUTERS_FULL, address, limit);
}

void SaySubnetsFull(const NETADDRESS& address, size_t limit) {
    SayListFull(IDS_SUBNETS_FULL, IDS_LOG_SUBNETS_FULL, address, limit);
}

}  // namespace marquent::routescan
