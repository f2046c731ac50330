/*
 * Gathers the parts of a window that need drawing and turns them into WM_PAINT messages.
 * InvalidateRect widens the rectangle in the window's Peer and posts a single call that paints
 * later, while UpdateWindow paints at once, a parent before its children. ScrollWindow moves
 * finished pixels and passes what they uncover to InvalidateRect.
 */
#include "platform/graphics/painting.h"

#include "platform/graphics/device_context.h"
#include "platform/graphics/peers.h"
#include "platform/graphics/screen.h"

namespace marquent {

using graphics::Peer;
using graphics::PeerOf;

namespace {

void Paint(HWND window) {
    const Peer* peer = PeerOf(window);
    if (peer && !peer->invalid.IsEmpty() && IsWindowVisible(window))
        SendMessage(window, WM_PAINT);
}

}  // namespace

void SetWindowBackground(HWND window, COLORREF color) {
    if (Peer* peer = PeerOf(window))
        peer->background = color;
}

void InvalidateRect(HWND window, const CRect& area, bool erase) {
    const CRect inside = area.Intersection(GetClientRect(window));
    if (!CurrentDisplay() || !IsWindowVisible(window) || inside.IsEmpty())
        return;
    Peer& peer = *PeerOf(window);
    peer.invalid = peer.invalid.Union(inside);
    peer.erase |= erase;
    // One posted call serves all invalidations made before it runs; they only widen the rectangle.
    if (std::exchange(peer.paintPosted, true))
        return;
    PostCall(window, [window] {
        // Cleared before painting, so that an invalidation made while WM_PAINT is handled posts a
        // call of its own.
        PeerOf(window)->paintPosted = false;
        Paint(window);
    });
}

void UpdateWindow(HWND window) {
    Paint(window);
    for (const HWND child : ChildWindows(window))
        UpdateWindow(child);
}

void ScrollWindow(HWND window, int dx, int dy, const CRect& area) {
    const CRect inside = area.Intersection(GetClientRect(window));
    if (!CurrentDisplay() || inside.IsEmpty())
        return;
    CClientDC(window).ScrollPixels(dx, dy, inside);

    // Pixels that were waiting to be painted have moved too.
    const Peer& peer = *PeerOf(window);
    InvalidateRect(window, peer.invalid.Intersection(inside).Moved(dx, dy).Intersection(inside),
                   false);
    const auto invalidate = [&](const CRect& strip) {
        InvalidateRect(window, strip.Intersection(inside));
    };
    // In an area 100 wide, dx = -10 shifts the rectangle by 90 and leaves the strip from 90 to
    // 100; dx = 10 leaves 0 to 10, and dx = 0 shifts it out entirely.
    invalidate(inside.Moved(dx < 0 ? dx + inside.Width() : dx - inside.Width(), 0));
    invalidate(inside.Moved(0, dy < 0 ? dy + inside.Height() : dy - inside.Height()));
    // For dx = -150 the strip alone would be 0 to 50, though no old pixel remains.
    if (std::abs(dx) >= inside.Width() || std::abs(dy) >= inside.Height())
        invalidate(inside);
}

bool SaveSnapshot(HWND window, const std::string& pngPath) {
    UpdateWindow(window);
    display::Surface* surface = IsWindowVisible(window) ? graphics::SurfaceOf(window) : nullptr;
    return surface && surface->SavePng(pngPath);
}

void* NativeWindow(HWND window) {
    display::Surface* surface = graphics::SurfaceOf(window);
    return surface ? surface->Native() : nullptr;
}

}  // namespace marquent
