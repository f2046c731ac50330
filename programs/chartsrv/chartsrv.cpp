// The chart program: draws group bars inside the popups' windows.
#include <map>

#include "host/tarsik/tarsik.h"
#include "platform/framework/frame_wnd.h"
#include "platform/graphics/screen.h"
#include "programs/chartsrv/chart.h"

namespace marquent::chartsrv {
namespace {

class CChartServerWnd final : public CFrameWnd {
    const MessageMap& GetMessageMap() const override {
        static const MessageMap map(CFrameWnd::GetMessageMap(),
                                    {OnMessage<&CChartServerWnd::OnRequest>(kChartProgram.message),
                                     OnMessage<&CChartServerWnd::OnShutdown>(kShutdownMessage)});
        return map;
    }

    LRESULT OnRequest(WPARAM, LPARAM lParam) {
        CHARTREQ* request = FarPtr<CHARTREQ>::FromParam(lParam).Get();
        if (!request)
            return 0;
        std::erase_if(m_charts, [](const auto& entry) { return !entry.second.IsAlive(); });
        if (request->wCmd == ChartCommand::Register)
            return Register(*request);
        const WORD id = request->wID;
        if (request->wCmd == ChartCommand::Unregister)
            return m_charts.erase(id) > 0;
        const auto found = m_charts.find(id);
        return found != m_charts.end() && found->second.Execute(*request);
    }

    // There are fewer windows than ids, so a free one is always found.
    bool Register(CHARTREQ& request) {
        do {
            ++m_lastId;
        } while (m_lastId == 0 || m_charts.contains(m_lastId));
        request.wID =
            m_charts.try_emplace(m_lastId, request).first->second.IsAlive() ? m_lastId : 0;
        if (!request.wID)
            m_charts.erase(m_lastId);
        return request.wID != 0;
    }

    void OnShutdown() { DestroyWindow(); }
    void OnDestroy() override { m_charts.clear(); }

    std::map<WORD, Chart> m_charts;
    WORD m_lastId = 0;
};

class CChartApp final : public CWinApp {
    bool InitInstance() override {
        if (m_hPrevInstance || !OpenDisplay())
            return false;
        auto* window = new CChartServerWnd;
        if (!window->Create({.title = std::string(kChartProgram.title)}))
            return false;
        m_pMainWnd = window;
        return true;
    }
} theApp;

}  // namespace
}  // namespace marquent::chartsrv
