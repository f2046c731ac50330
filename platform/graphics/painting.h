// Keeping a window's picture up to date. What is drawn stays, also while the window is covered:
// WM_PAINT comes only when a window appears, changes its size or has been invalidated.
#pragma once

#include <string>

#include "platform/graphics/geometry.h"

namespace marquent {

inline constexpr WORD WM_PAINT = 0x000F;  // answer it with a CPaintDC

// In place of the class's background. Set it before the window is first shown.
void SetWindowBackground(HWND window, COLORREF color);

// Has a visible window painted soon; with `erase`, on its background.
void InvalidateRect(HWND window, const CRect& area = kEverywhere, bool erase = true);

// Paints now what is invalid in the window and its children.
void UpdateWindow(HWND window);

// Moves the pixels of `area` inside it, and invalidates the strip that they leave.
void ScrollWindow(HWND window, int dx, int dy, const CRect& area);

// Writes a visible top-level window, with its controls and embedded widgets, to a real path.
bool SaveSnapshot(HWND window, const std::string& pngPath);

// The toolkit's object for the top-level window, for platform/display/embedded_widget.h.
void* NativeWindow(HWND window);

}  // namespace marquent
