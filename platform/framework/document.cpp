/*
 * Builds a program's document, frame and view from their class records and connects them.
 * OpenNewDocument makes the document once and keeps it, then returns the existing frame or has
 * CreateFrame make one. The template owns the document, while frame and view own themselves and
 * are released from their smart pointers. Commands that a view does not handle go on to its
 * document.
 */
#include "platform/framework/document.h"

#include "platform/system/string_table.h"

namespace marquent {
namespace {

template <class T>
std::unique_ptr<T> CreateAs(const CRuntimeClass& record) {
    // Checked before anything is created, since the static_cast below is valid only for a T or a
    // class derived from it. A class without a factory gives null as well.
    if (!record.IsDerivedFrom(T::kClass))
        return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(record.CreateObject().release()));
}

}  // namespace

const CRuntimeClass CDocument::kClass = CRuntimeClass::Dynamic<CDocument, CCmdTarget>("CDocument");
const CRuntimeClass CView::kClass = CRuntimeClass::Dynamic<CView, CWnd>("CView");

bool CView::OnCmdMsg(WORD id, LPARAM lParam) {
    return CWnd::OnCmdMsg(id, lParam) || (m_document && m_document->OnCmdMsg(id, lParam));
}

CSingleDocTemplate::CSingleDocTemplate(WORD resourceId, const CRuntimeClass& document,
                                       const CRuntimeClass& frame, const CRuntimeClass& view,
                                       Menu menu)
    : m_resourceId(resourceId),
      m_documentClass(document),
      m_frameClass(frame),
      m_viewClass(view),
      m_menu(std::move(menu)) {}

CFrameWnd* CSingleDocTemplate::OpenNewDocument(HINSTANCE module) {
    if (!m_document)
        m_document = CreateAs<CDocument>(m_documentClass);
    if (!m_document)
        return nullptr;
    // The frame is kept as a handle because it can be deleted while the template lives on. If the
    // handle leads to no window object, a new frame is made for the same document.
    CWnd* frame = CWnd::FromHandle(m_frame);
    return frame ? static_cast<CFrameWnd*>(frame) : CreateFrame(module);
}

CFrameWnd* CSingleDocTemplate::CreateFrame(HINSTANCE module) {
    // A frame owns itself from the call of Create on.
    CFrameWnd* frame = CreateAs<CFrameWnd>(m_frameClass).release();
    // When Create fails, the frame sees to its own deletion, so it must not be deleted here.
    if (!frame || !frame->Create({.title = LoadString(m_resourceId, module),
                                  .style = WS_OVERLAPPEDWINDOW,
                                  .instance = module}))
        return nullptr;
    m_frame = frame->GetSafeHwnd();
    *GetMenu(m_frame) = m_menu;
    DrawMenuBar(m_frame);

    if (CView* view = CreateAs<CView>(m_viewClass).release()) {
        // Set before Create, so that a handler that runs during creation already finds the
        // document.
        view->m_document = m_document.get();
        if (view->Create({.style = WS_CHILD | WS_VISIBLE,
                          .placement = {0, 0, kDefaultPlacement.width, kDefaultPlacement.height},
                          .parent = m_frame,
                          .instance = module})) {
            frame->SetActiveView(view);
            return frame;
        }
        view->DeleteLater();
    }
    // Destroying the window also deletes the frame, through PostNcDestroy. The document stays for
    // the next attempt.
    frame->DestroyWindow();
    return nullptr;
}

}  // namespace marquent
