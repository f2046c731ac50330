#include "hubscan/frame.h"

#include "host/tarsik/tarsik.h"
#include "platform/system/menu.h"
#include "translator/translator.h"

namespace marquent::hubscan {

const MessageMap& CHubscanFrame::GetMessageMap() const {
    static const MessageMap map(CFrameWnd::GetMessageMap(),
                                {
                                    OnMessage<&CHubscanFrame::OnXltrResponse>(WM_XLTR_RESPONSE),
                                    OnMessage<&CHubscanFrame::OnShutdown>(kShutdownMessage),
                                });
    return map;
}

int CHubscanFrame::OnCreate() {
    if (MenuItem* maximize = GetSystemMenu(m_hWnd)->Find(SC_MAXIMIZE))
        maximize->enabled = false;

    const HINSTANCE instance = App()->m_hInstance;
    if (HWND translator{};
        iXltrOpen(instance, {}, Format("Hubscan%0x", instance), translator) < 0) {
        AfxMessageBox("Failed to start SNMP translator");
        return -1;
    }
    m_walk.emplace(
        m_hWnd, m_settings, m_trace, m_command,
        [this](std::span<const NETADDRESS> results, int errors) { HandBack(results, errors); });
    m_walk->Start();
    return 0;
}

void CHubscanFrame::OnXltrResponse(WPARAM /*wParam*/, LPARAM lParam) {
    if (m_walk)
        m_walk->OnReply(HGLOBAL(LOWORD(lParam)));
}

void CHubscanFrame::OnEndSession(bool ending) {
    if (ending)
        StopWalk();
}

void CHubscanFrame::StopWalk() {
    if (m_walk)
        m_walk->Abandon();
    iXltrClose();
}

void CHubscanFrame::HandBack(std::span<const NETADDRESS> results, int errors) {
    // The block is all zero, and one record longer than the longest list.
    std::ranges::copy(results, m_resultList.Lock().Array<NETADDRESS>().begin());
    if (m_settings.debugLines) {
        for (const NETADDRESS& address : results)
            OutputDebugString(">> 2nd FN Rep NMM - " + vNetAddrToText(address) + "\r\n");
    }

    if (!IsWindow(m_command.caller)) {
        m_resultList.Reset();
        PostMessage(WM_CLOSE);
    } else if (!marquent::PostMessage(
                   m_command.caller, m_command.message, m_hWnd,
                   MAKELONG(m_resultList.Handle(),
                            static_cast<WORD>(std::min(errors, int{UINT16_MAX}))))) {
        m_resultList.Reset();
    }
}

}  // namespace marquent::hubscan
