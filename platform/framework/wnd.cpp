#include "platform/framework/wnd.h"

#include <unordered_map>
#include <utility>

#include "platform/framework/win_app.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/input.h"

namespace marquent {
namespace {

std::unordered_map<HWND, CWnd*>& Objects() {
    static auto& objects = *new std::unordered_map<HWND, CWnd*>;
    return objects;
}

}  // namespace

const CRuntimeClass CWnd::kClass = CRuntimeClass::Dynamic<CWnd, CCmdTarget>("CWnd");

CWnd::~CWnd() {
    const HWND window = m_hWnd;
    Detach();
    marquent::DestroyWindow(window);
}

CWnd* CWnd::FromHandle(HWND window) {
    const auto found = Objects().find(window);
    return found != Objects().end() ? found->second : nullptr;
}

bool CWnd::Create(CREATESTRUCT create) {
    if (m_hWnd)
        return false;
    m_module = create.instance;
    create.procedure = [this](HWND window, WORD message, WPARAM wParam, LPARAM lParam) {
        return Receive(window, message, wParam, lParam);
    };
    return CreateWindow(std::move(create)) != 0;
}

// A handler may delete the object, so nothing here touches it after one has run.
LRESULT CWnd::Receive(HWND window, WORD message, WPARAM wParam, LPARAM lParam) {
    if (!m_hWnd) {
        m_hWnd = window;
        Objects()[window] = this;
    }
    if (message == WM_NCDESTROY) {
        Detach();
        PostNcDestroy();
        return 0;
    }
    if (const CWinApp* app = message == WM_COMMAND ? App() : nullptr) {
        if (app->m_messageFilterHook && app->m_messageFilterHook({window, message, wParam, lParam}))
            return 0;
    }
    return WindowProc(message, wParam, lParam);
}

void CWnd::Detach() {
    if (!m_hWnd)
        return;
    SetWindowProc(m_hWnd, {});
    Objects().erase(std::exchange(m_hWnd, {}));
    if (CWinApp* app = App(); app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        EndTask(app->m_hInstance);
    }
}

LRESULT CWnd::WindowProc(WORD message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND)
        return OnCmdMsg(wParam, lParam);
    if (const MessageMapEntry* entry = GetMessageMap().Find(message, wParam))
        return entry->handler(*this, wParam, lParam);

    switch (message) {
    case WM_CREATE:
        return OnCreate();
    case WM_QUERYOPEN:
        return OnQueryOpen();
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_ENDSESSION:
        OnEndSession(wParam != 0);
        return 0;
    case WM_SYSCOMMAND:
        OnSysCommand(wParam);
        return 0;
    case WM_QUERYENDSESSION:
        return OnQueryEndSession();
    case WM_MOVE:
        OnMove();
        return 0;
    case WM_SHOWWINDOW:
        OnShowWindow(wParam != 0);
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(wParam, PointFromParam(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(wParam, PointFromParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(wParam, PointFromParam(lParam));
        return 0;
    case WM_CANCELMODE:
        OnCancelMode();
        return 0;
    default:
        return DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}

void CWnd::OnSysCommand(WORD command) {
    DefWindowProc(m_hWnd, WM_SYSCOMMAND, command, 0);
}

void CWnd::OnPaint() {
    const CPaintDC erasing(m_hWnd);
}

void CWnd::DeleteLater() {
    if (!std::exchange(m_deletionDue, true))
        RunWhenOffStack(m_module, [this] { delete this; });
}

CWinApp* CWnd::App() const {
    return AfxGetApp(m_module);
}

}  // namespace marquent
