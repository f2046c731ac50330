// The sheet program: shows tables inside the popups' windows.
#include <map>

#include "host/tarsik/tarsik.h"
#include "platform/framework/frame_wnd.h"
#include "platform/graphics/screen.h"
#include "programs/sheetsrv/sheet.h"

namespace marquent::sheetsrv {
namespace {

class CSheetServerWnd final : public CFrameWnd {
    const MessageMap& GetMessageMap() const override {
        static const MessageMap map(CFrameWnd::GetMessageMap(),
                                    {OnMessage<&CSheetServerWnd::OnRequest>(kSheetProgram.message),
                                     OnMessage<&CSheetServerWnd::OnShutdown>(kShutdownMessage)});
        return map;
    }

    LRESULT OnRequest(WPARAM, LPARAM lParam) {
        SHEETREQ* request = FarPtr<SHEETREQ>::FromParam(lParam).Get();
        if (!request)
            return 0;
        std::erase_if(m_sheets, [](const auto& entry) { return !entry.second.IsAlive(); });
        if (request->wCmd == SheetCommand::Register)
            return Register(*request);
        const WORD id = request->wID;
        if (request->wCmd == SheetCommand::Unregister)
            return m_sheets.erase(id) > 0;
        const auto found = m_sheets.find(id);
        return found != m_sheets.end() && found->second.Execute(*request);
    }

    // There are fewer windows than ids, so a free one is always found.
    bool Register(SHEETREQ& request) {
        do {
            ++m_lastId;
        } while (m_lastId == 0 || m_sheets.contains(m_lastId));
        request.wID =
            m_sheets.try_emplace(m_lastId, request).first->second.IsAlive() ? m_lastId : 0;
        return request.wID != 0;
    }

    void OnShutdown() { DestroyWindow(); }
    void OnDestroy() override { m_sheets.clear(); }

    std::map<WORD, Sheet> m_sheets;
    WORD m_lastId = 0;
};

class CSheetApp final : public CWinApp {
    bool InitInstance() override {
        if (m_hPrevInstance || !OpenDisplay())
            return false;
        auto* window = new CSheetServerWnd;
        if (!window->Create({.title = std::string(kSheetProgram.title)}))
            return false;
        m_pMainWnd = window;
        return true;
    }
} theApp;

}  // namespace
}  // namespace marquent::sheetsrv
