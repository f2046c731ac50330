#include "popups/frame/popup_app.h"

#include "platform/graphics/screen.h"

namespace marquent {

bool CPopupApp::StartDrawing() {
    SetDialogBkColor(kDialogGrey);
    return OpenDisplay();
}

}  // namespace marquent
