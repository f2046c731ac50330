// The mouse, the keyboard focus and the active window. Keys go to the controls; Enter and Escape
// in a dialog arrive as the commands IDOK and IDCANCEL.
#pragma once

#include <functional>

#include "platform/graphics/geometry.h"
#include "platform/system/message.h"

namespace marquent {

inline constexpr WORD WM_CANCELMODE = 0x001F;  // the capture has been taken away

// wParam: MK_LBUTTON or 0; lParam: the point in client coordinates (PointFromParam).
inline constexpr WORD WM_MOUSEMOVE = 0x0200;
inline constexpr WORD WM_LBUTTONDOWN = 0x0201;
inline constexpr WORD WM_LBUTTONUP = 0x0202;
inline constexpr WORD WM_RBUTTONDOWN = 0x0204;
inline constexpr WORD WM_RBUTTONUP = 0x0205;
inline constexpr WORD MK_LBUTTON = 0x0001;

inline constexpr WORD WM_MOUSELEAVE = 0x02A3;

// Sends the window the mouse messages of its whole top-level window and, while a button is held,
// of the whole screen. When the mouse leaves with no button held it gets one last WM_MOUSEMOVE,
// far outside. The capture ends with the window, and when a modal loop begins (WM_CANCELMODE).
void SetCapture(HWND window);
void ReleaseCapture();
HWND GetCapture();

// On the screen.
CPoint GetCursorPos();

// The innermost visible window at a point of the screen, tried first in the window that the mouse
// is in.
HWND WindowFromPoint(CPoint point);

// `filter` sees the mouse messages for the window and its descendants first; true swallows one.
void SetInputFilter(HWND window, std::function<bool(const MSG&)> filter);

void SetFocus(HWND window);
HWND GetFocus();

// Also makes it the active window.
void BringWindowToTop(HWND window);
HWND GetActiveWindow();

}  // namespace marquent
