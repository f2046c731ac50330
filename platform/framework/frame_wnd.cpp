/*
 * Keeps track of a frame's active view and passes commands along a chain that stops at the first
 * target with a handler. The document is reached through the view, so without an active view only
 * the frame and the application are asked.
 */
#include "platform/framework/frame_wnd.h"

#include "platform/framework/document.h"
#include "platform/framework/win_app.h"

namespace marquent {

const CRuntimeClass CFrameWnd::kClass = CRuntimeClass::Creatable<CFrameWnd, CWnd>("CFrameWnd");

bool CFrameWnd::Create(CREATESTRUCT create) {
    if (CWnd::Create(std::move(create)))
        return true;
    // Without a window PostNcDestroy will not come to delete the object, so it is done here.
    if (!m_hWnd)
        DeleteLater();
    return false;
}

CView* CFrameWnd::GetActiveView() const {
    return static_cast<CView*>(FromHandle(m_activeView));
}

void CFrameWnd::SetActiveView(CView* view) {
    m_activeView = view ? view->GetSafeHwnd() : HWND{};
}

CDocument* CFrameWnd::GetActiveDocument() const {
    const CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

bool CFrameWnd::OnCmdMsg(WORD id, LPARAM lParam) {
    CView* view = GetActiveView();
    return (view && view->OnCmdMsg(id, lParam)) || CWnd::OnCmdMsg(id, lParam) ||
           (App() && App()->OnCmdMsg(id, lParam));
}

}  // namespace marquent
