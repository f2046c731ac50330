// Dialogs from templates. Most callers want CDialog, in platform/framework/dialog.h.
//
//     constexpr DialogItem kItems[] = {
//         // kind               id        text       x    y   width height
//         {ControlKind::Label,  kNoId,    "&From:",  16,  16,  60,  26},
//         {ControlKind::Edit,   kFromId,  "",        80,  16,  64,  26},
//         {ControlKind::Button, IDOK,     "&OK",     56,  58,  88,  28},
//     };
//     constexpr DialogTemplate kZoomDialog{"Zoom", {160, 102}, kItems};
#pragma once

#include <span>

#include "platform/graphics/colors.h"
#include "platform/graphics/controls.h"
#include "platform/system/message_box.h"

namespace marquent {

inline constexpr WORD kNoId = 0xFFFF;

// In pixels, for a font of 13: a field is 26 high, a button 88 x 28, a margin 16, and a group box
// needs 30 above its first row. The order of the items is the order of the Tab key, and a group box
// comes before what it holds. A Label's "&" key leads to the next item; a Text is shown as it is,
// on as many lines as it needs. IDOK is the default button.
struct DialogItem {
    ControlKind kind;
    WORD id;
    const char* text;
    int x;
    int y;
    int width;
    int height;
};

struct DialogTemplate {
    const char* caption;
    CSize size;
    std::span<const DialogItem> items;
};

// True if it has handled the message. Closing the window arrives as the command IDCANCEL.
using DLGPROC = std::function<bool(HWND dialog, WORD message, WPARAM, LPARAM)>;

// Makes a modeless dialog, which lives until it or its owner is destroyed.
HWND CreateDialog(const DialogTemplate& dialog, HWND owner, DLGPROC procedure,
                  int showCommand = SW_SHOWNORMAL, HINSTANCE module = kThisModule);

// The two steps of making one by hand: a hidden window over its owner, then its controls.
CREATESTRUCT DialogWindow(const DialogTemplate& dialog, HWND owner, HINSTANCE module = kThisModule);
void CreateDialogItems(HWND window, const DialogTemplate& dialog, COLORREF background);

// Shows a dialog and delivers messages until EndDialog, then destroys it and returns that result.
// IDCANCEL if it or its owner is destroyed meanwhile, or if the display is not open.
int RunDialog(HWND dialog);
void EndDialog(HWND dialog, int result);

// Delivers messages, with the owner disabled, until `done` holds. False if the owner (which may be
// the empty handle) has been destroyed by then or the calling task has been ended.
bool RunModalLoop(HWND owner, const Condition& done);

}  // namespace marquent
