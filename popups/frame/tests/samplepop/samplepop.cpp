// The smallest popup library: one window, with one button that opens a dialog.

#include "platform/graphics/tests/sample_dialog.h"
#include "platform/system/string_table.h"
#include "popups/frame/pictures.h"
#include "popups/frame/popup_app.h"
#include "popups/frame/popup_frame.h"

namespace marquent {
namespace {

constexpr WORD kOptions = 32801;

// The word after the newline is the bubble's text, which the frame test expects to see.
const StringTable kStrings{{kOptions, "Show option dialog box\nOptions"}};
const ToolButton kButtons[] = {{kOptions, pictures::kOptions}};

class CPopWnd : public CPopupFrame {
public:
    CPopWnd() : CPopupFrame({pictures::kValueIcon, kButtons, {}}) {}

private:
    const MessageMap& GetMessageMap() const override {
        // The map continues the frame's own, so messages not named here are still handled there.
        static const MessageMap map(CPopupFrame::GetMessageMap(),
                                    {OnCommand<&CPopWnd::OnOptions>(kOptions)});
        return map;
    }

    void OnOptions() {
        // DoModal goes on handling messages, so the popup's window may be destroyed before it
        // returns; the object has to last until the Invalidate below is done.
        SampleDialog(m_hWnd).DoModal();
        Invalidate();
    }
};

CPopupApp theApp;

}  // namespace

bool CPopupApp::InitInstance() {
    // If drawing cannot be started, InitInstance fails with it.
    return StartDrawing();
}

int CPopupApp::ExitInstance() {
    return CWinApp::ExitInstance();
}

// The frame test looks this up by name. It gets only the window, or an empty handle if Create
// fails, and ends the popup through that window.
MARQUENT_EXPORT HWND OpenPopup() {
    auto* popup = new CPopWnd;
    if (!popup->Create("Sample", {50, 50, 400, 290}))
        return {};
    popup->ShowWindow(SW_SHOWNORMAL);
    return popup->GetSafeHwnd();
}

}  // namespace marquent
