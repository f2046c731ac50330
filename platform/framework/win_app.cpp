#include "platform/framework/win_app.h"

#include "platform/framework/document.h"
#include "platform/system/string_table.h"

namespace marquent {

const CRuntimeClass CWinApp::kClass = CRuntimeClass::Dynamic<CWinApp, CCmdTarget>("CWinApp");

CWinApp::CWinApp() : m_hInstance(detail::ModuleBeingLoaded()) {}

CWinApp::~CWinApp() = default;

std::string CWinApp::AppTitle() const {
    return LoadString(AFX_IDS_APP_TITLE, m_hInstance);
}

const MessageMap& CWinApp::GetMessageMap() const {
    static const MessageMap map(CCmdTarget::GetMessageMap(),
                                {
                                    OnCommand<&CWinApp::OnFileNew>(ID_FILE_NEW),
                                    OnCommand<&CWinApp::OnAppExit>(ID_APP_EXIT),
                                });
    return map;
}

void CWinApp::AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate) {
    m_docTemplate = std::move(docTemplate);
}

void CWinApp::OnFileNew() {
    if (CFrameWnd* frame = m_docTemplate ? m_docTemplate->OpenNewDocument(m_hInstance) : nullptr)
        m_pMainWnd = frame;
}

void CWinApp::OnAppExit() {
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

bool CWinApp::Start(const StartupInfo& startup) {
    m_hPrevInstance = startup.previousInstance;
    m_lpCmdLine = startup.commandLine;
    m_nCmdShow = startup.showCommand;
    if (!InitInstance())
        return false;
    // Nothing else could ever end a program that has no main window.
    if (!m_pMainWnd || !m_pMainWnd->GetSafeHwnd()) {
        m_pMainWnd = nullptr;
        EndTask(m_hInstance);
    }
    return true;
}

void CWinApp::Stop() {
    ExitInstance();
    if (m_pMainWnd)
        m_pMainWnd->DestroyWindow();
    // The document goes after its frame and view, which may still use it.
    RunWhenOffStack(m_hInstance, [this] { m_docTemplate.reset(); });
}

CWinApp* AfxGetApp(HINSTANCE module) {
    return dynamic_cast<CWinApp*>(GetApplication(module));
}

int AfxMessageBox(std::string text, WORD flags, HINSTANCE module) {
    const CWinApp* app = AfxGetApp(module);
    const HWND owner = app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : HWND{};
    return MessageBox(owner, std::move(text), app ? app->AppTitle() : "", flags);
}

}  // namespace marquent
