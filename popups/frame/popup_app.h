#pragma once

#include "platform/framework/win_app.h"
#include "platform/graphics/font.h"

namespace marquent {

// The font of every popup's caption and status bar.
inline constexpr CFont kPopupBoldFont = CFont::Points(8, CFont::FW_BOLD);

// A popup library's application object. Each library has one, and defines the two functions.
class CPopupApp : public CWinApp {
public:
    bool InitInstance() override;
    int ExitInstance() override;

private:
    // What every InitInstance begins with: the display, and grey dialogs. False if nothing can be
    // drawn, and the library should not load.
    bool StartDrawing();
};

}  // namespace marquent
