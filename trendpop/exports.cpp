// The start and the end of a trend library, and its exports beside those of popups/frame.
#include "popups/frame/popup_app.h"
#include "popups/frame/popup_trace.h"
#include "popups/frame/server_link.h"
#include "trendpop/pop_wnd.h"
#include "trendpop/variant.h"

namespace marquent {

// Only a failure to start drawing makes the start fail; the result of starting the sheet program
// is not looked at.
bool CPopupApp::InitInstance() {
    if (!StartDrawing())
        return false;
    if (!trendpop::kIsAppTrend)
        StartTrace("TRENDPOP");
    // Without the sheet program there is no table display, and no other loss.
    trendpop::g_sheetProgram.Start();
    return true;
}

int CPopupApp::ExitInstance() {
    // The popups go first, while the application object is still fully in place.
    CloseAllPopups();
    return CWinApp::ExitInstance();
}

namespace trendpop {
namespace {

constexpr size_t kPopupSlots = 40;
constexpr SHORT kServiceFlag = 1;

CPopupApp theApp;

// Registers a freshly added item for polling, under an id made from the popup's and the item's
// numbers. The item must exist. If the server refuses, the item is taken out again, which also
// closes the popup if it held no other.
int RegisterService(CPopWnd& popup, int number) {
    TrendItem& item = *popup.Item(number);
    // The server may remove the item before it answers.
    OwnedRequest service = std::move(item.service);
    if (popup_server::Add(wRequestID(popup.PopupId(), number), service, item.Descriptor().iPollInt,
                          kServiceFlag))
        return number;
    popup.vRemovePopbroker(number);
    return POPERR_REFUSED;
}

}  // namespace

// apptrend never learns of a server, so none of its messages goes anywhere.
MARQUENT_EXPORT int IXCREATEPOPUP(SHORT popupID, HWND hWndSvr, HGLOBAL hPopbroker) {
    vTraceCreatePopup(popupID, hWndSvr, hPopbroker);
    // Outside apptrend the server's window has to be remembered before any item is added, because
    // RegisterService talks to that server.
    if ((!kIsAppTrend && !popup_server::Remember(hWndSvr)) || !IsPopupId(popupID) || !hPopbroker)
        return POPERR_BADARG;
    auto* popup = static_cast<CPopWnd*>(iFindPopupSlot(popupID));
    // An existing popup takes a further item only if it already has one and is not a multi-items
    // popup.
    if (popup && (popup->Descriptors().empty() || popup->IsMultiItems()))
        return POPERR_DUPLICATE;
    if (!popup && !HasFreePopupSlot(kPopupSlots))
        return POPERR_NOSLOT;
    if (!popup)
        popup = new CPopWnd(popupID);
    // If the first item fails, iAddPopbroker closes the popup. The popup may therefore be used
    // afterwards only when the result is an item number, and RegisterService is reached only then.
    const int item = popup->iAddPopbroker(hPopbroker);
    return item < 0 || kIsAppTrend ? item : RegisterService(*popup, item);
}

MARQUENT_EXPORT int IXSHOWPOPUP(SHORT popupID, SHORT how) {
    return WithPopup<CPopWnd>(popupID, [&](CPopWnd& popup) {
        // One popup can have its own window and also draw in its owner's, so `how` is offered to
        // both parts. ShowOwnWindow ignores values other than kPopupHide and kPopupShow.
        if (popup.Current().Has(kOptionOwnWindow))
            popup.ShowOwnWindow(how);
        if (!popup.IsOpen() || !popup.Current().Has(kOptionInOwner))
            return;
        if (how == kOwnerDrawingOff)
            popup.ChangeItemOptions(0, kOptionOwnerDrawing);
        else if (how == kOwnerDrawingOn && !popup.Current().Has(kOptionOwnerDrawing))
            popup.ChangeItemOptions(kOptionOwnerDrawing, kOptionHeldBack);
    });
}

MARQUENT_EXPORT int IXDELETEENTRY(SHORT popupID, const NETADDRESS* address, SHORT item) {
    return WithPopup<CPopWnd>(popupID, [&](CPopWnd& popup) {
        // A valid number takes precedence over the address. With neither, the alarm item is meant.
        const bool byNumber = item >= 0 && item < kMaxItems;
        if (!byNumber && !address)
            return popup.RemoveAlarmItem();
        // An address can match several items, as AddItem refuses only an equal address with an
        // equal instance, so the loop runs on after a match. Each slot is looked up anew because a
        // removal destroys the item in it.
        for (int number = 0; number < kMaxItems; ++number) {
            const TrendItem* each = popup.Item(number);
            if (each &&
                (byNumber ? number == item : bEqualNetAddr(each->Descriptor().stAddr, *address)))
                popup.vRemovePopbroker(number);
        }
    });
}

MARQUENT_EXPORT int IXSETOWNERRECT(SHORT popupID, HWND owner, const RECT* area) {
    return WithPopup<CPopWnd>(popupID, [&](CPopWnd& popup) { SetOwnerRect(popup, owner, area); });
}

MARQUENT_EXPORT int IXREPAINTOWNER(SHORT popupID, WORD /*ignored*/) {
    return WithPopup<CPopWnd>(popupID, [](CPopWnd& popup) -> int {
        if (!popup.Current().Has(kOptionInOwner) || !HasOwnerRect(popup.Current().Descriptor()))
            return POPERR_NOTOWNER;
        popup.iRedraw(nullptr, kRedrawOwner);
        return 0;
    });
}

MARQUENT_EXPORT int IXCHANGEOPTION(SHORT popupID, DWORD bits, SHORT operation) {
    return WithPopup<CPopWnd>(popupID, [&](CPopWnd& popup) {
        const bool wasTable = popup.Current().Has(kOptionTable);
        bool changed = false;
        for (POPBROKER* descriptor : popup.Descriptors())
            changed |= ChangeOptions(*descriptor, bits, operation);
        // Compared with the state before the loop, so the display is switched only when the table
        // bit really changed, and before the chart is refreshed.
        if (popup.Current().Has(kOptionTable) != wasTable)
            popup.FollowDisplayMethod();
        if (changed && popup.IsOpen())
            popup.RefreshChart();
    });
}

MARQUENT_EXPORT int IXSETALARM(SHORT popupID, const NETADDRESS* address, const double* values,
                               SHORT count) {
    // Null values are allowed with a count of zero or less; no threshold changes then, but the
    // chart of a matching item is still refreshed.
    if (!address || (!values && count > 0))
        return POPERR_BADARG;
    return WithPopup<CPopWnd>(popupID, [&](CPopWnd& popup) {
        for (const TrendItem* item : popup.Items()) {
            if (!bEqualNetAddr(item->Descriptor().stAddr, *address))
                continue;
            // Surplus values are dropped, and lines beyond `count` keep their thresholds. Only the
            // first item with this address is set, because the loop returns after it.
            for (int line = 0; line < std::min<int>(count, kMaxPopupLines); ++line)
                item->Descriptor().dAlarm[line] = values[line];
            return popup.RefreshChart();
        }
    });
}

MARQUENT_EXPORT int IXSETZOOMRANGE(SHORT popupID, DWORD /*ignored*/, const SHORT* fromAndTo) {
    if (!fromAndTo)
        return POPERR_BADARG;
    return WithPopup<CPopWnd>(popupID, [&](CPopWnd& popup) {
        popup.SetRange({fromAndTo[0], fromAndTo[1]});
        popup.RefreshChart();
    });
}

MARQUENT_EXPORT int IXOWNERMOUSEDOWN(SHORT popupID, SHORT x, SHORT y) {
    return WithPopup<CPopWnd>(popupID, [&](CPopWnd& popup) -> int {
        if (!popup.Current().Has(kOptionInOwner | kOptionOwnerLegend) ||
            !HasOwnerRect(popup.Current().Descriptor()))
            return POPERR_NOTOWNER;
        popup.iOnOwnerMouseDown({x, y});
        return 0;
    });
}

MARQUENT_EXPORT int IXCOMMANDPOPUP(SHORT popupID, SHORT command) {
    return WithPopup<CPopWnd>(popupID, [&](CPopWnd& popup) {
        // The popup codes and the window's commands must run in the same order, since only the
        // offset is carried over: kPopupOptions becomes kOptionsCommand, and the code after it
        // kOptionsCommand + 1. Other codes do nothing.
        if (command >= kPopupOptions && command <= kPopupPrint)
            popup.vOnCommand(kOptionsCommand + command - kPopupOptions);
    });
}

}  // namespace trendpop
}  // namespace marquent
