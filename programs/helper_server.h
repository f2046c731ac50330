// What the sheet program and the chart program have in common: a hidden window that keeps one view
// for each popup that registers, by the id that it was given, and the application that makes it.
#pragma once

#include <map>

#include "host/popbroker/sheet_protocol.h"
#include "host/tarsik/tarsik.h"
#include "platform/framework/frame_wnd.h"
#include "platform/graphics/screen.h"

namespace marquent {

// A View is made from the request that registers it, says IsAlive while its popup's window lasts,
// and carries out every other command with Execute. Commands 1 and 8 register and unregister.
template <class View, class Request, const HelperProgramNames& kNames>
class CHelperServerWnd final : public CFrameWnd {
    static constexpr WORD kRegister = 1;
    static constexpr WORD kUnregister = 8;

    const MessageMap& GetMessageMap() const override {
        static const MessageMap map(CFrameWnd::GetMessageMap(),
                                    {OnMessage<&CHelperServerWnd::OnRequest>(kNames.message),
                                     OnMessage<&CHelperServerWnd::OnShutdown>(kShutdownMessage)});
        return map;
    }

    LRESULT OnRequest(WPARAM, LPARAM lParam) {
        Request* request = FarPtr<Request>::FromParam(lParam).Get();
        if (!request)
            return 0;
        std::erase_if(m_views, [](const auto& entry) { return !entry.second.IsAlive(); });
        const auto command = static_cast<WORD>(request->wCmd);
        if (command == kRegister)
            return Register(*request);
        if (command == kUnregister)
            return m_views.erase(request->wID) > 0;
        const auto found = m_views.find(request->wID);
        return found != m_views.end() && found->second.Execute(*request);
    }

    // There are fewer windows than ids, so a free one is always found.
    bool Register(Request& request) {
        do {
            ++m_lastId;
        } while (m_lastId == 0 || m_views.contains(m_lastId));
        request.wID = m_views.try_emplace(m_lastId, request).first->second.IsAlive() ? m_lastId : 0;
        if (!request.wID)
            m_views.erase(m_lastId);
        return request.wID != 0;
    }

    void OnShutdown() { DestroyWindow(); }
    void OnDestroy() override { m_views.clear(); }

    std::map<WORD, View> m_views;
    WORD m_lastId = 0;
};

template <class Window, const HelperProgramNames& kNames>
class CHelperApp final : public CWinApp {
    bool InitInstance() override {
        if (m_hPrevInstance || !OpenDisplay())
            return false;
        auto* window = new Window;
        if (!window->Create({.title = std::string(kNames.title)}))
            return false;
        m_pMainWnd = window;
        return true;
    }
};

}  // namespace marquent
