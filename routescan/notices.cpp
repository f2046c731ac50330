#include "routescan/notices.h"

#include "platform/framework/win_app.h"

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

void ShowStatus(TextId format, RouterStep step, const NETADDRESS& address, size_t count = 0) {
    const CWnd* mainWindow = AfxGetApp()->m_pMainWnd;
    if (const std::optional<TextId> table = TableNameOf(step); table && mainWindow)
        mainWindow->SetWindowText(Text(format, Text(*table), vNetAddrToText(address), count));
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
    ShowStatus(IDS_RETRIEVING, step, address);
}

void ShowFailure(RouterStep step, const NETADDRESS& address) {
    ShowStatus(IDS_REQUEST_FAILED, step, address);
}

void ShowResponse(RouterStep step, const NETADDRESS& address, size_t count) {
    ShowStatus(IDS_RESPONSE, step, address, count);
}

void ShowCut(RouterStep step, const NETADDRESS& address) {
    ShowStatus(IDS_RESPONSE_CUT, step, address);
}

}  // namespace marquent::routescan
