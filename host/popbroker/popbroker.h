// popbroker: opens popups. It passes each request to the popup server, which it starts if need be.
#pragma once

#include "host/popbroker/popup_protocol.h"
#include "platform/system/module.h"

namespace marquent {

inline constexpr std::string_view kPopBrokerLibrary = "POPBROKER.DLL";

enum class PopupKind : WORD { ByOptions, Trend, AppTrend, Grid, Info };

// lCreatePopup. A `popupID` of 0 opens a new popup, and any other adds to that one; `kind` is a
// PopupKind. The result is MAKELONG(popupID, kind), or has a PopupError as its high word.
// An iPollInt or a uHistory of 0 becomes the default below.
using CreatePopupEntry = LONG(const POPBROKER* descriptor, WORD popupID, WORD kind);

inline constexpr SHORT kDefaultPollSeconds = 10;
inline constexpr WORD kDefaultHistoryMinutes = 10;

constexpr LONG PopupFailure(int error) {
    return static_cast<LONG>(MAKELONG(0, static_cast<WORD>(error)));
}
constexpr int PopupErrorOf(LONG result) {
    return result < 0 ? static_cast<SHORT>(HIWORD(result)) : 0;
}

// Loads popbroker for one call of lCreatePopup; -1 if it or its entry is missing.
inline LONG OpenPopup(const POPBROKER& descriptor, WORD popupID, WORD kind) {
    const LoadedLibrary broker(kPopBrokerLibrary);
    CreatePopupEntry* create = nullptr;
    return broker.Bind(create, "lCreatePopup") ? create(&descriptor, popupID, kind) : -1;
}

// The popup server, and the registered messages that its clients send it.
inline constexpr std::string_view kPopupServerProgram = "POPUPSRV.EXE";
inline constexpr std::string_view kPopupServerTitle = "Popup Server";

// lParam: a PopupOpening. The result is lCreatePopup's.
inline constexpr std::string_view kOpenPopupMessage = "WM_OPEN_POPUP";
struct [[gnu::packed]] PopupOpening {
    POPBROKER descriptor;
    WORD popupID;
    PopupKind kind;
};

// wParam: a popup id. The result is MAKELONG(the rounds in which all of its requests have been
// answered, the status word of the last): POLLST_OK unless one of them failed.
inline constexpr std::string_view kPopupProgressMessage = "WM_POPUP_PROGRESS";

}  // namespace marquent
