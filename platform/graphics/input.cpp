#include "platform/graphics/input.h"

#include "platform/graphics/controls.h"
#include "platform/graphics/peers.h"
#include "platform/graphics/screen.h"
#include "platform/system/message_box.h"

namespace marquent {

using display::MouseAction;
using graphics::Peer;
using graphics::PeerOf;

namespace {

constexpr CPoint kFarOutside{-16000, -16000};

HWND g_capture{};
HWND g_focus{};
HWND g_active{};       // as this process made it, or as the display reported it
HWND g_shownActive{};  // as the display reported it
HWND g_underMouse{};
CPoint g_cursor;             // as of the mouse message that was delivered last
bool g_movingFocus = false;  // the display's reports are then only an echo

HWND IfAlive(HWND window) {
    return IsWindow(window) ? window : HWND{};
}

HWND InnermostAt(HWND window, CPoint onScreen) {
    if (!IsWindowVisible(window) || !GetWindowRect(window).Contains(onScreen))
        return {};
    HWND innermost = window;
    for (const HWND child : ChildWindows(window)) {
        if (const HWND found = InnermostAt(child, onScreen))
            innermost = found;
    }
    return innermost;
}

WORD MessageOf(MouseAction action) {
    switch (action) {
    case MouseAction::LeftDown:
        return WM_LBUTTONDOWN;
    case MouseAction::LeftUp:
        return WM_LBUTTONUP;
    case MouseAction::RightDown:
        return WM_RBUTTONDOWN;
    case MouseAction::RightUp:
        return WM_RBUTTONUP;
    default:
        return WM_MOUSEMOVE;
    }
}

bool IsFiltered(const MSG& message) {
    const HWND top = GetTopLevelWindow(message.hwnd);
    for (HWND window = message.hwnd; IsWindow(window); window = GetParent(window)) {
        const auto filter = PeerOf(window)->inputFilter;  // a copy: it may destroy the window
        if (filter && filter(message))
            return true;
        if (window == top)
            break;
    }
    return false;
}

// The target is chosen only now, so that a capture taken by one message holds for the next.
void DeliverMouse(HWND top, MouseAction action, CPoint point, bool leftHeld) {
    if (!IsWindowEnabled(top))
        return;
    const bool left = action == MouseAction::Leave;
    const CPoint onScreen = ClientToScreen(top, left ? kFarOutside : point);
    if (!left)
        g_cursor = onScreen;
    if (action == MouseAction::LeftDown || action == MouseAction::RightDown)
        g_active = top;

    const HWND under = InnermostAt(top, onScreen);
    if (const HWND before = std::exchange(g_underMouse, under); before != under)
        SendMessage(before, WM_MOUSELEAVE);

    const HWND target = GetCapture() && GetTopLevelWindow(g_capture) == top ? g_capture : under;
    const MSG message{target, MessageOf(action), leftHeld ? MK_LBUTTON : WPARAM{},
                      PointToParam(ScreenToClient(target, onScreen))};
    if (target && !IsFiltered(message))
        DispatchMessage(message);
}

void FollowSurface(HWND window) {
    const display::Surface& surface = *PeerOf(window)->surface;
    const display::Box box = surface.Placement();
    const bool minimized = surface.IsMinimized();
    MoveWindow(window, {box.x, box.y, box.width, box.height});
    if (IsWindowVisible(window) && minimized != IsIconic(window))
        ShowWindow(window, minimized ? SW_MINIMIZE : SW_RESTORE);
}

void NotifyIfEdit(HWND window, WORD notification) {
    const Peer* peer = PeerOf(window);
    if (peer && peer->controlKind == display::ControlKind::Edit)
        graphics::NotifyParent(window, notification);
}

}  // namespace

void SetCapture(HWND window) {
    const HWND before = std::exchange(g_capture, window);
    if (before != window)
        PostMessage(before, WM_CANCELMODE);
}

void ReleaseCapture() {
    g_capture = {};
}

HWND GetCapture() {
    return IfAlive(g_capture);
}

CPoint GetCursorPos() {
    // Over a control or an embedded widget the mouse moves without our being told.
    return HasScreen() ? CurrentDisplay()->CursorPosition() : g_cursor;
}

HWND WindowFromPoint(CPoint point) {
    HWND found = InnermostAt(GetTopLevelWindow(g_underMouse), point);
    for (const HWND window : TopLevelWindows()) {
        if (!found)
            found = InnermostAt(window, point);
    }
    return found;
}

void SetInputFilter(HWND window, std::function<bool(const MSG&)> filter) {
    if (Peer* peer = PeerOf(window))
        peer->inputFilter = std::move(filter);
}

void SetFocus(HWND window) {
    if (display::Surface* surface = graphics::SurfaceOf(window)) {
        g_movingFocus = true;
        if (display::Control* control = PeerOf(window)->control.get())
            control->Focus();
        else
            surface->Focus();
        g_movingFocus = false;
    }
    graphics::NoteFocus(window);
}

HWND GetFocus() {
    return IfAlive(g_focus);
}

void BringWindowToTop(HWND window) {
    if (!IsWindowVisible(window))
        return;
    g_active = GetTopLevelWindow(window);
    if (display::Surface* surface = graphics::SurfaceOf(window))
        surface->Activate();
}

// The display may never carry out an activation that was asked of it (of a window that goes before
// it is on the screen, or on a busy machine), and it says nothing of a window that stays active all
// along: once the window that was made active has gone, the one that it reported active last is.
HWND GetActiveWindow() {
    return IsWindow(g_active) ? g_active : IfAlive(g_shownActive);
}

namespace graphics {

void NoteFocus(HWND window) {
    const HWND before = std::exchange(g_focus, window);
    if (before == window)
        return;
    NotifyIfEdit(before, EN_KILLFOCUS);
    NotifyIfEdit(window, EN_SETFOCUS);
}

void ControlEvents::OnFocus(bool gained) {
    if (g_movingFocus)
        return;
    PostCall(m_window, [window = m_window, gained] {
        if (gained || g_focus == window)
            NoteFocus(gained ? window : HWND{});
    });
}

void SurfaceEvents::OnMouse(MouseAction action, CPoint point, bool leftHeld) {
    PostCall(m_window, [=, window = m_window] { DeliverMouse(window, action, point, leftHeld); });
}

void SurfaceEvents::OnKey(display::Key key) {
    if (GetWindowStyle(m_window) & WS_POPUP)
        PostMessage(m_window, WM_COMMAND, key == display::Key::Enter ? IDOK : IDCANCEL);
}

void SurfaceEvents::OnPlaced() {
    PostCall(m_window, [window = m_window] { FollowSurface(window); });
}

void SurfaceEvents::OnActivated(bool active) {
    if (active || g_active == m_window)
        g_active = active ? m_window : HWND{};
    if (active || g_shownActive == m_window)
        g_shownActive = active ? m_window : HWND{};
}

void SurfaceEvents::OnCloseRequested() {
    if (IsWindowEnabled(m_window))
        PostMessage(m_window, WM_SYSCOMMAND, SC_CLOSE);
}

}  // namespace graphics
}  // namespace marquent
