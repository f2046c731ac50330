// The start and the end of the value popup library, and its exports beside those of popups/frame.
#include "infopop/pop_wnd.h"
#include "platform/graphics/input.h"
#include "popups/frame/helper_program.h"
#include "popups/frame/popup_app.h"
#include "popups/frame/popup_trace.h"
#include "popups/frame/server_link.h"

namespace marquent {

namespace infopop {
namespace {

constexpr size_t kPopupSlots = 40;

// The pie is drawn here: the chart program is started for the other libraries' sake, and may be
// missing.
HelperProgram g_chartProgram(kChartProgram);

CPopupApp theApp;

}  // namespace
}  // namespace infopop

bool CPopupApp::InitInstance() {
    if (!StartDrawing())
        return false;
    StartTrace("INFOPOP", TraceWording::FailedIn);
    infopop::g_chartProgram.Start();
    return true;
}

int CPopupApp::ExitInstance() {
    CloseAllPopups();
    return CWinApp::ExitInstance();
}

namespace infopop {

MARQUENT_EXPORT int IXCREATEPOPUP(SHORT popupID, HWND hWndSvr, HGLOBAL hPopbroker) {
    vTraceCreatePopup(popupID, hWndSvr, hPopbroker);
    if (!popup_server::Remember(hWndSvr) || !IsPopupId(popupID) || !hPopbroker)
        return POPERR_BADARG;
    if (iFindPopupSlot(popupID))
        return POPERR_DUPLICATE;
    if (!HasFreePopupSlot(kPopupSlots))
        return POPERR_NOSLOT;
    auto* popup = new CPopWnd(popupID);
    if (const int error = popup->iAddPopbroker(hPopbroker))
        return error;
    if (popup->Register())
        return 0;
    if (popup->IsOpen())
        popup->vRemovePopbroker();
    return POPERR_REFUSED;
}

// Only a popup that may draw both in its own window and into its owner is shown or hidden here.
MARQUENT_EXPORT int IXSHOWPOPUP(SHORT popupID, SHORT show) {
    return WithPopup<CPopWnd>(popupID, [&](CPopWnd& popup) -> int {
        if (!popup.Has(kOptionOwnWindow) || !popup.Has(kOptionInOwner))
            return POPERR_BADARG;
        const HWND window = popup.GetSafeHwnd();
        if (!popup.Has(kOptionShown | kOptionOwnerDrawing)) {
            if (show)
                popup.vShow();
        } else if (!show) {
            popup.vHide();
        } else if (IsIconic(window)) {
            PostMessage(window, WM_SYSCOMMAND, SC_RESTORE);
        } else {
            BringWindowToTop(window);
        }
        return 0;
    });
}

MARQUENT_EXPORT int IXSETOWNERRECT(SHORT popupID, HWND owner, const RECT* area) {
    return WithPopup<CPopWnd>(popupID, [&](CPopWnd& popup) { SetOwnerRect(popup, owner, area); });
}

MARQUENT_EXPORT int IXREPAINTOWNER(SHORT popupID, WORD /*ignored*/) {
    return WithPopup<CPopWnd>(popupID, [](CPopWnd& popup) -> int {
        if (!popup.Has(kOptionInOwner) || !HasOwnerRect(popup.Descriptor()))
            return POPERR_NOTOWNER;
        popup.iRedraw(kRedrawOwner);
        return 0;
    });
}

MARQUENT_EXPORT int IXCHANGEOPTION(SHORT popupID, DWORD bits, SHORT operation) {
    return WithPopup<CPopWnd>(popupID, [&](CPopWnd& popup) {
        if (!ChangeOptions(popup.Descriptor(), bits, operation))
            return;
        if (popup.Has(kOptionOwnWindow) && popup.IsVisible())
            popup.OnOptionsChanged();
        if (popup.IsOpen() && popup.Has(kOptionInOwner) && HasOwnerRect(popup.Descriptor()))
            popup.iRedraw(kRedrawOwner);
    });
}

MARQUENT_EXPORT int IXGETCOUNT() {
    return static_cast<int>(AllPopups().size());
}

// The SET's number in the top four bits does not matter: the block's tag names the value.
MARQUENT_EXPORT int IXSETSERVICE(WORD requestID, HGLOBAL reply) {
    if (CPopWnd* popup = reply ? CPopWnd::Find(PopupOfRequest(requestID)) : nullptr)
        popup->iOnSetService(reply);
    return 1;
}

}  // namespace infopop
}  // namespace marquent
