#include "popups/frame/frame_wnd_ex.h"

#include "platform/framework/status_bar.h"
#include "platform/graphics/controls.h"
#include "platform/system/string_table.h"

namespace marquent {

const MessageMap& CFrameWndEx::GetMessageMap() const {
    static const MessageMap map(CFrameWnd::GetMessageMap(),
                                {OnMessage<&CFrameWndEx::OnSetMessageString>(WM_SETMESSAGESTRING)});
    return map;
}

void CFrameWndEx::OnSetMessageString(WORD stringId) {
    const std::string_view text = stringId != 0 ? LoadString(stringId) : "";
    SendText(GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR), text.substr(0, text.find('\n')));
}

}  // namespace marquent
