/*
 * Keeps a Peer for each window that is asked about and brings the display's surfaces and controls
 * into line when windows change. The observer calls OnWindowChange, which treats top-level
 * windows, the owners of surfaces, apart from children, which lie on the surface of their
 * top-level window. SurfaceOf makes a surface on first demand and ShowControl does the same for a
 * control, once there is a surface to hold it. Areas that appear, move or vanish go on to
 * InvalidateRect.
 */
#include "platform/graphics/peers.h"

#include <unordered_map>

#include "platform/graphics/colors.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/input.h"
#include "platform/graphics/painting.h"
#include "platform/graphics/screen.h"

namespace marquent::graphics {
namespace {

void OnWindowChange(HWND window, WindowChange change);

struct Registry {
    // Insertions do not move the elements, so a Peer reference stays good while peers are added
    // for other windows; only the removal of its own entry ends it.
    std::unordered_map<WORD, Peer> peers;
    WindowObserver observer{OnWindowChange};
};

// Never destroyed: windows may still be closing while the process exits.
std::unordered_map<WORD, Peer>& Peers() {
    static auto* const registry = new Registry;
    return registry->peers;
}

display::SurfaceKind KindOf(HWND window) {
    const DWORD style = GetWindowStyle(window);
    if (!(style & WS_POPUP))
        return display::SurfaceKind::Frame;
    // All the bits of WS_CAPTION must be set; a popup with only some of them is a Bubble.
    return (style & WS_CAPTION) == WS_CAPTION ? display::SurfaceKind::Dialog
                                              : display::SurfaceKind::Bubble;
}

// A program that starts as an icon is a background server: it appears once it has been restored.
bool BelongsOnScreen(HWND window, const Peer& peer) {
    return IsWindowVisible(window) && (!IsIconic(window) || !peer.shownAt.IsEmpty());
}

void ShowSurface(HWND window, Peer& peer) {
    peer.surface->Show({GetWindowRect(window).ToBox(), GetWindowText(window),
                        BelongsOnScreen(window, peer), IsWindowEnabled(window), IsIconic(window)});
}

void ShowControlsBelow(HWND window) {
    for (const HWND child : ChildWindows(window)) {
        ShowControl(child);
        ShowControlsBelow(child);
    }
}

void InvalidateWithChildren(HWND window) {
    InvalidateRect(window);
    for (const HWND child : ChildWindows(window))
        InvalidateWithChildren(child);
}

void UpdateTopLevel(HWND window, Peer& peer) {
    const bool onScreen = BelongsOnScreen(window, peer);
    if (!onScreen && !peer.surface)
        return;
    // Called for its effect: ShowSurface dereferences the surface, which does not exist yet when
    // the window first appears.
    SurfaceOf(window);
    const CRect now = onScreen ? GetClientRect(window) : CRect{};
    const CRect before = std::exchange(peer.shownAt, now);
    ShowSurface(window, peer);
    // A plain move leaves the client rectangle as it was, so only appearing or a new size causes
    // painting.
    if (now != before)
        InvalidateWithChildren(window);
    // Only the step from hidden to shown raises the window; later changes leave the stacking order
    // alone.
    if (before.IsEmpty() && onScreen && KindOf(window) != display::SurfaceKind::Bubble)
        BringWindowToTop(window);
}

void UpdateChild(HWND window, Peer& peer) {
    // Control boxes are measured from the surface, not from this window, so they must follow when
    // it moves.
    ShowControlsBelow(window);
    if (peer.controlKind) {
        ShowControl(window);
        return;
    }
    const CRect now = IsWindowVisible(window) ? CRect::From(GetWindowPlacement(window)) : CRect{};
    const CRect before = std::exchange(peer.shownAt, now);
    if (now != before) {
        // The parent has to redraw the place that the child has left. For a child that was hidden
        // this rectangle is empty and nothing happens.
        InvalidateRect(GetParent(window), before);
        InvalidateWithChildren(window);
    }
}

void Forget(HWND window) {
    // Out of the table first: the display may report a lost focus while its widget goes.
    const auto node = Peers().extract(window);
    // The extracted node keeps the peer alive until the function returns, so its last position can
    // still be read here.
    if (node && GetWindowStyle(window) & WS_CHILD)
        InvalidateRect(GetParent(window), node.mapped().shownAt);
}

// Removal comes before the display check because peers exist without a display too. Other changes
// are ignored until one is open; ShowExistingWindows then catches up.
void OnWindowChange(HWND window, WindowChange change) {
    if (change == WindowChange::Destroyed)
        Forget(window);
    else if (!CurrentDisplay())
        return;
    else if (GetWindowStyle(window) & WS_CHILD)
        UpdateChild(window, *PeerOf(window));
    else
        UpdateTopLevel(window, *PeerOf(window));
}

}  // namespace

Peer* PeerOf(HWND window) {
    return IsWindow(window) ? &Peers().try_emplace(window, window).first->second : nullptr;
}

display::Surface* SurfaceOf(HWND window) {
    const HWND top = GetTopLevelWindow(window);
    Peer* peer = CurrentDisplay() ? PeerOf(top) : nullptr;
    if (!peer)
        return nullptr;
    if (!peer->surface) {
        const WNDCLASS* windowClass = GetWindowClass(top);
        // A popup's surface is tied to that of its owner's top-level window, if that one has been
        // made already.
        const Peer* owner = PeerOf(GetTopLevelWindow(GetParent(top)));
        peer->surface = CurrentDisplay()->CreateSurface(
            {KindOf(top), owner ? owner->surface.get() : nullptr,
             FindIcon(windowClass->icon, windowClass->instance), InkOf(BackgroundOf(top))},
            peer->surfaceEvents);
        // ShowControl did nothing for these controls while there was no surface, so they are made
        // now.
        ShowControlsBelow(top);
        ShowSurface(top, *peer);
    }
    return peer->surface.get();
}

CRect AreaOnSurface(HWND window) {
    // Both positions are on the screen: with the client origin at (100, 100), a child that starts
    // at (130, 150) starts at (30, 50) on the surface.
    const CPoint origin = ClientToScreen(GetTopLevelWindow(window), {});
    return GetWindowRect(window).Moved(-origin.x, -origin.y);
}

COLORREF BackgroundOf(HWND window) {
    const Peer* peer = PeerOf(window);
    return peer ? peer->background.value_or(GetWindowClass(window)->background) : kNoColor;
}

void ShowControl(HWND window) {
    Peer* peer = PeerOf(window);
    const Peer* top = PeerOf(GetTopLevelWindow(window));
    if (!peer || !peer->controlKind || !top || !top->surface)
        return;
    if (!peer->control)
        peer->control = top->surface->CreateControl(*peer->controlKind, peer->controlEvents);

    display::ControlState& state = peer->controlState;
    const HWND parent = GetParent(window);
    state.box = AreaOnSurface(window).ToBox();
    state.text = GetWindowText(window);
    state.enabled = IsWindowEnabled(window);
    // A control directly on the top-level window goes by its own style bit, even while that window
    // is hidden. One that lies deeper must also be hidden with its parent, because the display
    // places it on the surface and knows nothing of the window between.
    state.visible = GetWindowStyle(window) & WS_VISIBLE &&
                    (parent == GetTopLevelWindow(window) || IsWindowVisible(parent));
    peer->control->Show(state);
}

void ShowExistingWindows() {
    Peers();  // starts observing
    for (const HWND window : TopLevelWindows())
        OnWindowChange(window, WindowChange::Style);
}

}  // namespace marquent::graphics
