/*
 * Shows bubble help for a toolbar's buttons and child controls by following the mouse under
 * capture. Moves over the toolbar go from OnMouseMove through Track to DescribeButton; moves over
 * a child come through the input filter to TrackControl. The toolbars share one Help, whose
 * tracker names the window that follows the mouse, so one at a time does so. Clicks, cancelling
 * and the window's end lead to EndTracking.
 */
#include "popups/frame/tool_bar_ex.h"

#include "platform/graphics/input.h"
#include "platform/graphics/screen.h"
#include "platform/system/string_table.h"
#include "popups/frame/bubble.h"

namespace marquent {
namespace {

std::string_view TipOf(WORD id) {
    const std::string_view text = LoadString(id);
    const size_t newline = text.find('\n');
    // "Show zoom dialog box\nZoom" gives "Zoom"; a string without a newline is its own tip.
    return newline == std::string_view::npos ? text : text.substr(newline + 1);
}

bool IsToolBarEx(HWND window) {
    const CWnd* object = CWnd::FromHandle(window);
    return object && object->IsKindOf(CToolBarEx::kClass);
}

}  // namespace

// Lives as long as any toolbar of the library does.
struct CToolBarEx::Help {
    static std::shared_ptr<Help> Shared() {
        // Weak, so that this static does not keep the bubble alive after the last toolbar; a later
        // toolbar makes a new one.
        static std::weak_ptr<Help> current;
        std::shared_ptr<Help> help = current.lock();
        if (!help)
            current = help = std::make_shared<Help>();
        return help;
    }

    CBubble bubble;
    HWND tracker{};  // the toolbar or child control that holds the mouse
};

const CRuntimeClass CToolBarEx::kClass = CRuntimeClass::Dynamic<CToolBarEx, CToolBar>("CToolBarEx");

bool CToolBarEx::Create(HWND frame, DWORD style, WORD id) {
    // Set before the window exists, because the message handlers use it without a check.
    m_help = Help::Shared();
    if (!CToolBar::Create(frame, style, id))
        return false;
    SetInputFilter(m_hWnd, [this](const MSG& message) { return PreTranslateMessage(message); });
    return m_help->bubble.GetSafeHwnd() || m_help->bubble.Create();
}

bool CToolBarEx::PreTranslateMessage(const MSG& message) {
    if (message.message == WM_LBUTTONDOWN || message.message == WM_RBUTTONDOWN)
        EndTracking();
    else if (message.message == WM_MOUSEMOVE && message.hwnd != m_hWnd)
        TrackControl(message.hwnd, PointFromParam(message.lParam));
    // The filter only watches; every message goes on to its window.
    return false;
}

bool CToolBarEx::IsInActiveWindow() const {
    return IsChild(GetActiveWindow(), m_hWnd);
}

void CToolBarEx::OnMouseMove(WORD flags, CPoint point) {
    CToolBar::OnMouseMove(flags, point);
    // Without the capture the toolbar would not hear that the mouse has left it.
    if (m_help->tracker != m_hWnd && GetCapture() != m_hWnd && IsInActiveWindow()) {
        SetCapture(m_hWnd);
        m_help->tracker = m_hWnd;
    }
    if (m_help->tracker == m_hWnd)
        Track(point);
}

void CToolBarEx::Track(CPoint point) {
    const CPoint onScreen = ClientToScreen(m_hWnd, point);
    const HWND under = WindowFromPoint(onScreen);
    if (!IsInActiveWindow()) {
        EndTracking();
        return;
    }
    if (under == m_hWnd) {
        DescribeButton(HitTest(point), onScreen);
    } else if (IsToolBarEx(under) || IsChild(m_hWnd, under)) {
        // That window takes over with the next move, and its bubble is not a first one.
        ReleaseMouse();
        // A bubble that already belongs to the control under the mouse stays up.
        if (m_help->bubble.TextId() != GetDlgCtrlID(under))
            m_help->bubble.Hide();
    } else if (under == m_help->bubble.GetSafeHwnd()) {
        // The mouse is on the bubble itself, which gets out of the way while the tracking goes on.
        m_help->bubble.Hide();
    } else {
        EndTracking();
    }
}

void CToolBarEx::DescribeButton(std::optional<size_t> index, CPoint onScreen) {
    CBubble& bubble = m_help->bubble;
    if (!index) {
        bubble.Hide();
    } else if (const WORD id = GetItemID(*index); bubble.TextId() != id) {
        bubble.Show(onScreen.x, onScreen.y + GetSystemMetrics(SM_CYCURSOR) / 2, id, TipOf(id));
    }
}

void CToolBarEx::TrackControl(HWND control, CPoint point) {
    const CRect area = GetWindowRect(control);
    if (m_help->tracker == control) {
        // The control holds the capture, so moves outside its area still arrive here and end the
        // tracking.
        if (!area.Contains(ClientToScreen(control, point)))
            EndTracking();
    } else if (!IsWindow(m_help->tracker) && !IsChild(m_hWnd, GetFocus())) {
        SetCapture(control);
        m_help->tracker = control;
        const WORD id = GetDlgCtrlID(control);
        // The negative x asks for the bubble to be centred there, not to begin there.
        m_help->bubble.Show(-area.Center().x, area.bottom, id, TipOf(id));
    }
}

void CToolBarEx::ReleaseMouse() {
    // The tracker is cleared in any case, but a capture that has passed to another window is left
    // to it.
    if (GetCapture() == std::exchange(m_help->tracker, {}))
        ReleaseCapture();
}

// Leaves alone a tracking that another toolbar has begun since.
void CToolBarEx::EndTracking() {
    const HWND tracker = m_help->tracker;
    if (IsWindow(tracker) && tracker != m_hWnd && !IsChild(m_hWnd, tracker))
        return;
    ReleaseMouse();
    // Reset, unlike Hide, makes the next bubble wait the long delay of a first one.
    m_help->bubble.Reset();
}

void CToolBarEx::OnCancelMode() {
    EndTracking();
    CToolBar::OnCancelMode();
}

void CToolBarEx::OnDestroy() {
    // EndTracking compares the tracker with m_hWnd, so it runs before the base class deals with
    // the window's end.
    EndTracking();
    CToolBar::OnDestroy();
}

}  // namespace marquent
