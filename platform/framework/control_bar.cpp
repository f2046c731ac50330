/*
 * Creates bars as children of a frame and stacks the visible ones along its top and bottom edges.
 * RepositionBars starts with the whole client area and takes each bar's Height from it, so the
 * order of the children decides which bar lies outermost.
 */
#include "platform/framework/control_bar.h"

#include "platform/graphics/painting.h"

namespace marquent {

const CRuntimeClass CControlBar::kClass = CRuntimeClass::Dynamic<CControlBar, CWnd>("CControlBar");

bool CControlBar::Create(HWND frame, DWORD style, WORD id) {
    if (!IsWindow(frame) || !CWnd::Create({.style = style,
                                           .placement = {},
                                           .parent = frame,
                                           .id = id,
                                           .instance = GetWindowClass(frame)->instance}))
        return false;
    SetWindowBackground(m_hWnd, kBackground);
    return true;
}

CRect RepositionBars(HWND frame) {
    CRect rest = GetClientRect(frame);
    for (const HWND child : ChildWindows(frame)) {
        const CWnd* window = CWnd::FromHandle(child);
        const DWORD style = GetWindowStyle(child);
        // The kind is checked before the cast to CControlBar below; hidden bars take no space.
        if (!window || !window->IsKindOf(CControlBar::kClass) || !(style & WS_VISIBLE))
            continue;
        const int height = static_cast<const CControlBar*>(window)->Height();
        const bool atTop = (style & CBRS_TOP) == CBRS_TOP;
        // In a client area 300 high, a top bar of 30 and a bottom bar of 20 leave 30 to 280.
        MoveWindow(child, {0, atTop ? rest.top : rest.bottom - height, rest.Width(), height});
        if (atTop)
            rest.top += height;
        else
            rest.bottom -= height;
    }
    return rest;
}

}  // namespace marquent
