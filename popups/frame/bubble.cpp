#include "popups/frame/bubble.h"

#include "platform/framework/status_bar.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/screen.h"

namespace marquent {
namespace {

using namespace std::chrono_literals;

constexpr char kClassName[] = "PopupBubble";
constexpr COLORREF kYellow = RGB(255, 255, 112);
constexpr COLORREF kBorder = RGB(118, 118, 118);
constexpr CFont kFont(8 * display::kPixelsPerInch / CFont::kPointsPerInch);
constexpr int kBordersAroundText = 6;

constexpr WORD kFirstBubbleTimer = 2010;
constexpr WORD kPauseTimer = 2011;
constexpr Duration kFirstBubbleDelay = 1000ms;
constexpr Duration kPause = 100ms;

}  // namespace

const MessageMap& CBubble::GetMessageMap() const {
    static const MessageMap map(CWnd::GetMessageMap(),
                                {OnMessage<&CBubble::OnSetText>(WM_SETTEXT)});
    return map;
}

bool CBubble::Create() {
    static const bool registered = RegisterClass(
        {.name = kClassName, .style = CS_HREDRAW | CS_VREDRAW, .background = kYellow});
    return registered &&
           CWnd::Create({.className = kClassName, .style = WS_POPUP | WS_BORDER, .placement = {}});
}

void CBubble::Show(int x, int y, WORD textId, std::string_view text) {
    Hide();
    SendText(m_hWnd, text);
    Placement place = GetWindowPlacement(m_hWnd);
    place.x = x < 0 ? -x - place.width / 2 : x;
    place.y = y;
    MoveWindow(m_hWnd, place);
    m_textId = textId;
    if (!SetTimer(m_hWnd, kPauseTimer, kPause))
        Appear();
}

void CBubble::Hide() {
    ShowWindow(SW_HIDE);
    KillTimer(m_hWnd, kPauseTimer);
    KillTimer(m_hWnd, kFirstBubbleTimer);
    m_textId.reset();
}

void CBubble::Reset() {
    Hide();
    m_shown = false;
}

void CBubble::OnTimer(WORD id) {
    KillTimer(m_hWnd, id);
    if (id == kFirstBubbleTimer || m_shown ||
        !SetTimer(m_hWnd, kFirstBubbleTimer, kFirstBubbleDelay))
        Appear();
}

void CBubble::Appear() {
    ShowWindow(SW_SHOWNOACTIVATE);
    m_shown = true;
}

void CBubble::OnSetText(WPARAM, LPARAM text) {
    SetWindowText(TextFromParam(text));
    Placement place = GetWindowPlacement(m_hWnd);
    place.width =
        kFont.Extent(GetWindowText()).cx + kBordersAroundText * GetSystemMetrics(SM_CXBORDER);
    place.height =
        kFont.Metrics().LineHeight() + kBordersAroundText * GetSystemMetrics(SM_CYBORDER);
    MoveWindow(m_hWnd, place);
}

void CBubble::OnPaint() {
    CPaintDC dc(m_hWnd);
    dc.SelectObject(CPen{kBorder});
    dc.SelectObject(kNullBrush);
    dc.Rectangle(GetClientRect());
    dc.SelectObject(kFont);
    dc.DrawText(GetWindowText(), GetClientRect(), DT_CENTER | DT_VCENTER);
}

}  // namespace marquent
