// The program around the job table: its document, its frame with the clients' messages, its start.
#include "host/tarsik/tarsik.h"
#include "platform/framework/dialog.h"
#include "platform/framework/document.h"
#include "platform/system/text.h"
#include "swpoll/job_table.h"
#include "swpoll/notices.h"
#include "translator/translator.h"

namespace marquent::swpoll {
namespace {

constexpr DialogItem kAboutItems[] = {
    {ControlKind::Text, kNoId, "Swpoll Version 1.0", 16, 16, 208, 26},
    {ControlKind::Button, IDOK, "OK", 76, 54, 88, 28},
};
constexpr DialogTemplate kAboutDialog{"About Swpoll", {240, 98}, kAboutItems};

Menu MainMenu() {
    return {{{"&File", 0, {{"&New", ID_FILE_NEW}, {}, {"E&xit", ID_APP_EXIT}}},
             {"&Help", 0, {{"&About Swpoll...", ID_APP_ABOUT}}}}};
}

class CSwpollDoc : public CDocument {
public:
    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }

    JobTable jobs;
};

class CSwpollView : public CView {
public:
    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }
};

class CMainFrame : public CFrameWnd {
public:
    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }

    ~CMainFrame() override { iXltrCloseDefault(); }

    // False if there is no translator; it has said why.
    bool StartServing() {
        m_jobs = &static_cast<CSwpollDoc*>(GetActiveDocument())->jobs;
        if (!hXltrOpenDefault(kThisModule, m_hWnd, Format("SWPOLL%d", m_hWnd), false))
            return false;
        m_agent.emplace(m_hWnd);
        VSETSWPOLLWNDHANDLE(m_hWnd);
        return true;
    }

private:
    const MessageMap& GetMessageMap() const override {
        static const MessageMap map(CFrameWnd::GetMessageMap(),
                                    {
                                        OnMessage<&CMainFrame::OnBookJob>(WM_SWPOLL_BOOKJOB),
                                        OnMessage<&CMainFrame::OnJobStatus>(WM_SWPOLL_JOBSTATUS),
                                        OnMessage<&CMainFrame::OnFetchJob>(WM_SWPOLL_FETCHJOB),
                                        OnMessage<&CMainFrame::OnRemoveJob>(WM_SWPOLL_REMOVEJOB),
                                        OnMessage<&CMainFrame::OnRunJobs>(WM_SWPOLL_RUNJOBS),
                                        OnMessage<&CMainFrame::OnShutdown>(kShutdownMessage),
                                    });
        return map;
    }

    // Leaves Move, Close and what follows.
    int OnCreate() override {
        for (const size_t position : {0, 1, 1, 1, 1})
            GetSystemMenu(m_hWnd)->RemoveAt(position);
        DrawMenuBar(m_hWnd);
        return 0;
    }

    // The window stays an icon.
    void OnSysCommand(WORD command) override {
        const WORD which = command & kSystemCommandMask;
        if (which != SC_MINIMIZE && which != SC_MAXIMIZE && which != SC_RESTORE)
            CFrameWnd::OnSysCommand(command);
    }

    int OnShutdown() {
        OnClose();
        return 1;
    }

    int OnBookJob(WPARAM, LPARAM lParam) {
        const int id = m_jobs->iBookJob(HGLOBAL(LOWORD(lParam)));
        if (id > 0)
            PostMessage(WM_SWPOLL_RUNJOBS);
        return id;
    }

    JobStatus OnJobStatus(WPARAM id, LPARAM) { return m_jobs->iJobStatus(id); }

    bool OnFetchJob(WPARAM id, LPARAM lParam) {
        const auto handle = HGLOBAL(LOWORD(lParam));
        if (GlobalSize(handle) < sizeof(SwitchJobRequest))
            return false;
        const LockedBlock block(handle);
        JobStatus status{};
        block.As<SwitchJobRequest>()->result = m_jobs->hFetchJob(id, HIWORD(lParam) != 0, status);
        block.As<SwitchJobRequest>()->status = status;
        return true;
    }

    void OnRemoveJob(WPARAM id, LPARAM) { m_jobs->vRemoveJob(id); }

    // One job to a message, so that replies and a close get their turn between two waits.
    void OnRunJobs() {
        if (m_agent && m_jobs->iRunJobs(*m_agent, m_hWnd))
            PostMessage(WM_SWPOLL_RUNJOBS);
    }

    JobTable* m_jobs = nullptr;
    std::optional<CAgentSrv> m_agent;
};

const CRuntimeClass CSwpollDoc::kClass =
    CRuntimeClass::Creatable<CSwpollDoc, CDocument>("CSwpollDoc");
const CRuntimeClass CSwpollView::kClass =
    CRuntimeClass::Creatable<CSwpollView, CView>("CSwpollView");
const CRuntimeClass CMainFrame::kClass =
    CRuntimeClass::Creatable<CMainFrame, CFrameWnd>("CMainFrame");

class CSwpollApp : public CWinApp {
    const MessageMap& GetMessageMap() const override {
        static const MessageMap map(CWinApp::GetMessageMap(),
                                    {OnCommand<&CSwpollApp::OnAppAbout>(ID_APP_ABOUT)});
        return map;
    }

    bool InitInstance() override {
        SetDialogBkColor();
        AddDocTemplate(std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, CSwpollDoc::kClass,
                                                            CMainFrame::kClass, CSwpollView::kClass,
                                                            MainMenu()));
        OnFileNew();
        if (!m_pMainWnd)
            return false;
        m_pMainWnd->SetWindowText(AppTitle());
        m_pMainWnd->ShowWindow(SW_MINIMIZE);
        return static_cast<CMainFrame*>(m_pMainWnd)->StartServing();
    }

    int ExitInstance() override {
        VSETSWPOLLWNDHANDLE({});
        return CWinApp::ExitInstance();
    }

    void OnAppAbout() { CDialog(kAboutDialog, m_pMainWnd->GetSafeHwnd()).DoModal(); }
} theApp;

}  // namespace
}  // namespace marquent::swpoll
