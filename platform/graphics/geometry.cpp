/*
 * Places windows on the screen by adding up their offsets from parent to parent. The walk goes on
 * only while a window has WS_CHILD, so the place of a top-level window is taken as its place on
 * the screen.
 */
#include "platform/graphics/geometry.h"

namespace marquent {
namespace {

HWND ParentOfChild(HWND window) {
    return GetWindowStyle(window) & WS_CHILD ? GetParent(window) : HWND{};
}

}  // namespace

CRect GetClientRect(HWND window) {
    return CRect::At({}, CRect::From(GetWindowPlacement(window)).Size());
}

CRect GetWindowRect(HWND window) {
    return CRect::At(ClientToScreen(window, {}), GetClientRect(window).Size());
}

CPoint ClientToScreen(HWND window, CPoint point) {
    // Point (1, 2) of a child at (10, 20) in a top-level window at (100, 50) becomes (11, 22),
    // then (111, 72).
    for (; window; window = ParentOfChild(window)) {
        const Placement place = GetWindowPlacement(window);
        point = {point.x + place.x, point.y + place.y};
    }
    return point;
}

CPoint ScreenToClient(HWND window, CPoint point) {
    const CPoint origin = ClientToScreen(window, {});
    return {point.x - origin.x, point.y - origin.y};
}

HWND GetTopLevelWindow(HWND window) {
    while (const HWND parent = ParentOfChild(window))
        window = parent;
    return window;
}

bool IsChild(HWND ancestor, HWND window) {
    // Steps up before it compares, so a window is not its own child.
    while ((window = ParentOfChild(window))) {
        if (window == ancestor)
            return true;
    }
    return false;
}

}  // namespace marquent
