// What passes between the popup server and the popup libraries.
#pragma once

#include "host/popbroker/popup_descriptor.h"
#include "host/xltr/xltr_request.h"

namespace marquent {

// A request id names a part of a popup (an item, a table, a SET) in its top four bits.
inline constexpr WORD kPopupIdMask = 0x0FFF;
inline constexpr int kPopupIdBits = 12;
constexpr WORD wRequestID(SHORT popupID, int part) {
    return static_cast<WORD>((popupID & kPopupIdMask) | part << kPopupIdBits);
}
constexpr SHORT PopupOfRequest(WORD requestID) {
    return static_cast<SHORT>(requestID & kPopupIdMask);
}
constexpr int PartOfRequest(WORD requestID) {
    return requestID >> kPopupIdBits;
}

struct [[gnu::packed]] POPUPSVCREQ {
    HINSTANCE hInst;
    HGLOBAL hService;  // a request block of objhelp
    SHORT iPollInt;    // seconds; unless above 0, it is polled once and then only by WM_SUBMIT
    SHORT wFlag;
};
static_assert(sizeof(POPUPSVCREQ) == 8);

// Registered messages to the server. wParam is a request id, and a result above 0 means accepted.
//
// A request block that the server accepts is the server's; one that it refuses stays the library's.
// It polls with copies, so the library may go on reading the block and its template until it
// deletes or replaces the request.
inline constexpr std::string_view kAddPopupMessage = "WM_ADD_POPUP";  // lParam: a POPUPSVCREQ
inline constexpr std::string_view kDeletePopupMessage = "WM_DELETE_POPUP";
inline constexpr std::string_view kChangePopupMessage = "WM_CHANGE_POPUP";
inline constexpr std::string_view kSubmitMessage = "WM_SUBMIT";  // poll now
// lParam: a POPUPSVCREQ, sent once. The block comes back through IXSETSERVICE with its own tag.
inline constexpr std::string_view kSetMibMessage = "WM_SET_MIB";
// Posted: a library whose IXGETCOUNT is 0 may be unloaded.
inline constexpr std::string_view kFreeDllMessage = "WM_FREE_DLL";

// The low word of WM_CHANGE_POPUP's lParam; the high word is the new value.
enum class PopupChange : WORD {
    PollInterval = 3,  // of every request of the popup
    Service = 4,       // the request's block
};

enum PopupError : int {
    POPERR_BADARG = -100,
    POPERR_NOSLOT = -99,
    POPERR_NOMEM = -98,
    POPERR_INSTANCE = -95,
    POPERR_REFUSED = -92,
    POPERR_MIB = -91,
    POPERR_NOFORMULAMAP = -90,
    POPERR_WINDOW = -89,
    POPERR_DEFINITION = -88,
    POPERR_NOTOWNER = -87,
    POPERR_CONTROLS = -86,
    POPERR_DUPLICATE = -85,
    POPERR_GROUPNOTFORDEVICE = -84,
    POPERR_GROUPNOTFORSEGMENT = -82,
    POPERR_GROUPNOTFORRING = -81,
};

// The low byte of a status word. The high byte is a detail.
enum PollStatus : WORD {
    POLLST_OK = 1,
    POLLST_TIMEOUT = 2,
    POLLST_BADOBJECTS = 3,
    POLLST_TRANSFAILED = 4,
    POLLST_MIBSERVER = 5,  // detail: the block's status
    POLLST_BADINDEX = 6,
    POLLST_BADPARSING = 7,
    POLLST_MORE = 9,  // a part of a walk; more rows follow
};

// The status word of an answered block.
constexpr WORD iGetReplyStatus(const XLTRREQUEST& reply, bool isWalk = false) {
    if (isWalk && reply.status == XltrStatus::BlockFull)
        return POLLST_MORE;
    switch (reply.status) {
    case XltrStatus::Ok:
        return reply.errorIndex ? POLLST_BADINDEX : POLLST_OK;
    case XltrStatus::TimeOut:
        return POLLST_TIMEOUT;
    case XltrStatus::SendRefused:
        return POLLST_TRANSFAILED;
    case XltrStatus::NoSuchName:
        return POLLST_BADOBJECTS;
    default:
        return MAKEWORD(POLLST_MIBSERVER, static_cast<BYTE>(reply.status));
    }
}

// The class of every popup's own window.
inline constexpr char kPopupWindowClass[] = "PopupFrame";

// For VXOWNERDESTROY.
inline constexpr HWND kEveryOwner{0xFFFF};

enum PopupShow : SHORT { kPopupHide, kPopupShow, kOwnerDrawingOff, kOwnerDrawingOn };
enum PopupOptionChange : SHORT { kSetOptions, kClearOptions, kExchangeOptions };
enum PopupCommand : SHORT { kPopupOptions = 1, kPopupSave, kPopupPrint };

// The libraries' exports, each named after its own. A negative result is a PopupError.
using IxCreatePopup = int(SHORT popupID, HWND hWndSvr, HGLOBAL hPopbroker);
using IxDestroyPopup = int(SHORT popupID);
using VxOwnerDestroy = void(HWND owner);
using IxDbChange = int(SHORT popupID, WORD ignored, DWORD deviceKey);
using IxPollStatusChange = int(WORD requestID, WORD status);
using IxGetCount = int();
using IxShowPopup = int(SHORT popupID, SHORT how);
using IxDeleteEntry = int(SHORT popupID, const NETADDRESS* address, SHORT item);
using IxSetOwnerRect = int(SHORT popupID, HWND owner, const RECT* area);
using IxRepaintOwner = int(SHORT popupID, WORD ignored);
using IxChangeOption = int(SHORT popupID, DWORD bits, SHORT operation);
using IxSetAlarm = int(SHORT popupID, const NETADDRESS* address, const double* values, SHORT count);
using IxSetZoomRange = int(SHORT popupID, DWORD ignored, const SHORT* fromAndTo);
using IxOwnerMouseDown = int(SHORT popupID, SHORT x, SHORT y);
using IxCommandPopup = int(SHORT popupID, SHORT command);
using IxSetApplData = int(SHORT popupID, HGLOBAL counters, SHORT item);

// IXGETSERVICE, IXRANGESERVICE and IXSETSERVICE. The reply stays the server's.
//
// A walk comes in parts, with each row once: any number with the status BlockFull, then one with
// another. That is Ok if the table has ended, and it may hold no rows.
using IxService = int(WORD requestID, HGLOBAL reply);

}  // namespace marquent
