// Points, sizes and rectangles in pixels.
#pragma once

#include <algorithm>
#include <limits>

#include "platform/graphics/display.h"
#include "platform/system/window.h"

namespace marquent {

using CPoint = display::Point;

struct CSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const CSize&) const = default;
};

// The right and bottom edges lie outside.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr CRect At(CPoint corner, CSize size) {
        return {corner.x, corner.y, corner.x + size.cx, corner.y + size.cy};
    }
    static constexpr CRect From(RECT rect) {
        return {rect.left, rect.top, rect.right, rect.bottom};
    }
    static constexpr CRect From(const Placement& place) {
        return At({place.x, place.y}, {place.width, place.height});
    }
    constexpr Placement ToPlacement() const { return {left, top, Width(), Height()}; }
    constexpr display::Box ToBox() const { return {left, top, Width(), Height()}; }

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint Center() const { return {left + Width() / 2, top + Height() / 2}; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(CPoint point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }

    // A negative amount insets.
    [[nodiscard]] constexpr CRect Inflated(int dx, int dy) const {
        return {left - dx, top - dy, right + dx, bottom + dy};
    }
    [[nodiscard]] constexpr CRect Moved(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    [[nodiscard]] constexpr CRect Intersection(const CRect& other) const {
        const CRect common{std::max(left, other.left), std::max(top, other.top),
                           std::min(right, other.right), std::min(bottom, other.bottom)};
        return common.IsEmpty() ? CRect{} : common;
    }
    [[nodiscard]] constexpr CRect Union(const CRect& other) const {
        if (IsEmpty() || other.IsEmpty())
            return IsEmpty() ? other : *this;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }

    bool operator==(const CRect&) const = default;
};

// Holds every pixel that a message can name.
inline constexpr CRect kEverywhere{
    std::numeric_limits<SHORT>::min(), std::numeric_limits<SHORT>::min(),
    std::numeric_limits<SHORT>::max(), std::numeric_limits<SHORT>::max()};

// A point as the lParam of a message.
constexpr LPARAM PointToParam(CPoint point) {
    return MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}
constexpr CPoint PointFromParam(LPARAM param) {
    return {static_cast<SHORT>(LOWORD(param)), static_cast<SHORT>(HIWORD(param))};
}

// The window manager draws frames and captions outside a window, so its client area is all of it.
CRect GetClientRect(HWND window);
CRect GetWindowRect(HWND window);  // on the screen
CPoint ClientToScreen(HWND window, CPoint point);
CPoint ScreenToClient(HWND window, CPoint point);

// The window itself unless it is a child.
HWND GetTopLevelWindow(HWND window);

// Whether `window` is a child, grandchild, ... of `ancestor`.
bool IsChild(HWND ancestor, HWND window);

}  // namespace marquent
