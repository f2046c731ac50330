#pragma once

#include "platform/framework/status_bar.h"

namespace marquent {

// A status bar whose first pane is a colour box, which no command's prompt may overwrite.
class CPopStatusBar : public CStatusBar {
protected:
    LRESULT WindowProc(WORD message, WPARAM wParam, LPARAM lParam) override {
        return message == WM_SETTEXT ? 0 : CStatusBar::WindowProc(message, wParam, lParam);
    }
};

}  // namespace marquent
