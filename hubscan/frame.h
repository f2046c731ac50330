#pragma once

#include "hubscan/walk.h"
#include "platform/framework/frame_wnd.h"

namespace marquent::hubscan {

// The main window, which stays an icon. It runs the walk, and holds the result until it is closed.
class CHubscanFrame final : public CFrameWnd {
public:
    CHubscanFrame(Settings settings, Trace trace, CommandLine command, OwnedBlock resultList)
        : m_settings(std::move(settings)),
          m_trace(std::move(trace)),
          m_command(std::move(command)),
          m_resultList(std::move(resultList)) {}

private:
    const MessageMap& GetMessageMap() const override;
    int OnCreate() override;
    void OnDestroy() override { StopWalk(); }
    void OnEndSession(bool ending) override;
    bool OnQueryOpen() override { return false; }
    void OnTimer(WORD /*id*/) override { m_walk->OnTimer(); }
    void OnXltrResponse(WPARAM wParam, LPARAM lParam);
    void OnShutdown() { DestroyWindow(); }

    void StopWalk();
    void HandBack(std::span<const NETADDRESS> results, int errors);

    Settings m_settings;
    Trace m_trace;
    CommandLine m_command;
    OwnedBlock m_resultList;
    std::optional<Walk> m_walk;
};

}  // namespace marquent::hubscan
