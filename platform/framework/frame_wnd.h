#pragma once

#include "platform/framework/wnd.h"

namespace marquent {

class CDocument;
class CView;

// A top-level window that owns itself: make it with new. It is deleted after its window has been
// destroyed, as soon as none of its module's code is on the stack, so a handler that finds the
// window gone after a wait can still return through it. The same holds if Create fails.
class CFrameWnd : public CWnd {
public:
    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }

    bool Create(CREATESTRUCT create);

    CView* GetActiveView() const;
    void SetActiveView(CView* view);
    CDocument* GetActiveDocument() const;

    // Asks the view, its document, the frame and the application, in that order.
    bool OnCmdMsg(WORD id, LPARAM lParam) override;

protected:
    void PostNcDestroy() override { DeleteLater(); }

private:
    HWND m_activeView{};
};

}  // namespace marquent
