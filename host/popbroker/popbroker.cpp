#include "host/popbroker/popbroker.h"

#include "platform/system/files.h"
#include "platform/system/message.h"
#include "platform/system/window.h"

namespace marquent::popbroker {
namespace {

PopupKind KindByOptions(const POPBROKER& descriptor) {
    if (descriptor.Has(kOptionApplData))
        return PopupKind::AppTrend;
    if (descriptor.Has(kOptionLineChart))
        return PopupKind::Trend;
    if (descriptor.Has(kOptionTable | kOptionGroupBar))
        return PopupKind::Grid;
    if (descriptor.Has(kOptionTextList | kOptionPieChart))
        return PopupKind::Info;
    return descriptor.szINI[0] ? PopupKind::Grid : PopupKind::Info;
}

HWND FindOrStartServer() {
    if (!FindWindow("", kPopupServerTitle))
        WinExec(PlatformFile(kPopupServerProgram), "", SW_HIDE);
    return FindWindow("", kPopupServerTitle);
}

}  // namespace

MARQUENT_EXPORT LONG lCreatePopup(const POPBROKER* descriptor, WORD popupID, WORD kind) {
    if (!descriptor)
        return PopupFailure(POPERR_BADARG);
    PopupOpening opening{*descriptor, popupID, static_cast<PopupKind>(kind)};
    if (opening.kind == PopupKind::ByOptions)
        opening.kind = KindByOptions(*descriptor);
    if (descriptor->iPollInt == 0)
        opening.descriptor.iPollInt = kDefaultPollSeconds;
    if (descriptor->uHistory == 0)
        opening.descriptor.uHistory = kDefaultHistoryMinutes;

    const LONG result = SendMessage(FindOrStartServer(), RegisterWindowMessage(kOpenPopupMessage),
                                    0, FarMapping(opening).ToParam());
    return result ? result : PopupFailure(POPERR_REFUSED);
}
static_assert(std::is_same_v<decltype(lCreatePopup), CreatePopupEntry>);

}  // namespace marquent::popbroker
