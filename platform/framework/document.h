// A document, the view that shows it, and the template that puts the two into a frame.
#pragma once

#include <memory>
#include <vector>

#include "platform/framework/frame_wnd.h"
#include "platform/system/menu.h"

namespace marquent {

class CDocument : public CCmdTarget {
public:
    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }
};

// A frame's child. Like the frame, it owns itself.
class CView : public CWnd {
public:
    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }

    CDocument* GetDocument() const { return m_document; }
    bool OnCmdMsg(WORD id, LPARAM lParam) override;

protected:
    void PostNcDestroy() override { DeleteLater(); }

private:
    friend class CSingleDocTemplate;

    CDocument* m_document = nullptr;
};

// Makes the one document of a program, which it owns, with its frame and view. The three classes
// must be creatable from their records. The frame's title is the text with the resource id.
class CSingleDocTemplate {
public:
    CSingleDocTemplate(WORD resourceId, const CRuntimeClass& document, const CRuntimeClass& frame,
                       const CRuntimeClass& view, Menu menu = {});

    // Makes the three, the frame hidden; once they are made, gives the frame. Null on failure.
    CFrameWnd* OpenNewDocument(HINSTANCE module);

private:
    CFrameWnd* CreateFrame(HINSTANCE module);

    WORD m_resourceId;
    const CRuntimeClass& m_documentClass;
    const CRuntimeClass& m_frameClass;
    const CRuntimeClass& m_viewClass;
    Menu m_menu;
    std::unique_ptr<CDocument> m_document;
    HWND m_frame{};
};

}  // namespace marquent
