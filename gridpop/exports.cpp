// The start and the end of the table library, and its exports beside those of popups/frame.
#include "gridpop/pop_wnd.h"
#include "popups/frame/popup_app.h"
#include "popups/frame/popup_trace.h"
#include "popups/frame/server_link.h"

namespace marquent {

// Without either helper program nothing could be shown, so the library does not load.
bool CPopupApp::InitInstance() {
    if (!StartDrawing())
        return false;
    StartTrace("GRIDPOP");
    return gridpop::g_sheetProgram.Start() && gridpop::g_chartProgram.Start();
}

int CPopupApp::ExitInstance() {
    CloseAllPopups();
    return CWinApp::ExitInstance();
}

namespace gridpop {
namespace {

constexpr size_t kPopupSlots = 120;
constexpr SHORT kServiceFlag = 1;

CPopupApp theApp;

// Each table is one request at the server. A refusal ends the popup.
int RegisterServices(CPopWnd& popup) {
    const SHORT popupID = popup.PopupId();
    for (int j = 0; j < std::ssize(popup.AllTables()) && popup.IsOpen(); ++j) {
        GridTable& table = *popup.Table(j);
        OwnedRequest service = std::move(table.service);
        if (!popup_server::Add(wRequestID(popupID, j), service, table.Descriptor().iPollInt,
                               kServiceFlag)) {
            if (popup.IsOpen())
                popup.vRemovePopbroker();
            return POPERR_REFUSED;
        }
    }
    return 0;
}

}  // namespace

// Each call makes a new popup, even for an id that is in use.
MARQUENT_EXPORT int IXCREATEPOPUP(SHORT popupID, HWND hWndSvr, HGLOBAL hPopbroker) {
    vTraceCreatePopup(popupID, hWndSvr, hPopbroker);
    if (!popup_server::Remember(hWndSvr) || !IsPopupId(popupID) || !hPopbroker)
        return POPERR_BADARG;
    if (!HasFreePopupSlot(kPopupSlots))
        return POPERR_NOSLOT;
    auto* popup = new CPopWnd(popupID);
    if (const int error = popup->iAddPopbroker(hPopbroker))
        return error;
    return RegisterServices(*popup);
}

MARQUENT_EXPORT int IXGETCOUNT() {
    return static_cast<int>(AllPopups().size());
}

MARQUENT_EXPORT int IXRANGESERVICE(WORD requestID, HGLOBAL reply) {
    auto* popup = reply ? CPopWnd::Find(PopupOfRequest(requestID)) : nullptr;
    if (popup)
        popup->iOnRangeService(PartOfRequest(requestID), reply);
    return 1;
}

}  // namespace gridpop
}  // namespace marquent
