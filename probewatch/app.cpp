// The program: it becomes the daemon, or hands its command line to the one that is running.
#include "host/probeopts/probeopts.h"
#include "host/tarsik/tarsik.h"
#include "probewatch/log.h"
#include "probewatch/main_wnd.h"

namespace marquent::probewatch {
namespace {

class CProbewatchApp : public CWinApp {
    bool InitInstance() override {
        vSetAppHookPtr(&m_messageFilterHook);
        if (iGetDialogStyle() == 0)
            SetDialogBkColor();

        if (const HWND daemon = m_hPrevInstance ? hGetDaemonWnd() : HWND{}) {
            HandCommandLineTo(daemon);
            return false;
        }
        if (!BecomeDaemon())
            return false;
        if (!Trim(m_lpCmdLine).empty())
            HandCommandLineTo(m_window->GetSafeHwnd());
        return true;
    }

    int ExitInstance() override {
        m_window.reset();
        return 0;
    }

    bool BecomeDaemon() {
        OpenLog();
        m_window = std::make_unique<CProbewatchMainWnd>();
        if (!m_window->Open())
            return ShowError(IDS_NO_WINDOW);
        m_pMainWnd = m_window.get();
        m_window->ShowWindow(SW_HIDE);
        if (!m_window->OpenTranslator())
            return ShowError(IDS_NO_NETWORK);
        if (!m_window->OpenDatabases())
            return ShowError(IDS_NO_DATABASES);
        if (!m_window->StartTimer())
            return ShowError(IDS_NO_TIMER);
        vRegisterDaemonWnd(m_window->GetSafeHwnd());
        return true;
    }

    // The daemon is the request's client too, and writes the responses to its log.
    void HandCommandLineTo(HWND daemon) const {
        std::optional<Request> request = RequestFromCommandLine(m_lpCmdLine);
        if (request)
            request->client = daemon;
        if (!request || SendRequest(daemon, *request) <= 0)
            ShowError(IDS_NO_REQUEST);
    }

    std::unique_ptr<CProbewatchMainWnd> m_window;
} theApp;

}  // namespace
}  // namespace marquent::probewatch
