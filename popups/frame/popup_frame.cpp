#include "popups/frame/popup_frame.h"

#include "host/popbroker/popup_protocol.h"
#include "popups/frame/popup_app.h"

namespace marquent {
namespace {

constexpr CSize kButtonSize{26, 26};
constexpr CSize kImageSize{20, 20};
constexpr int kContentInset = 8;
constexpr int kCaptionGap = 6;
constexpr COLORREF kShade = RGB(127, 127, 127);

}  // namespace

void CPopupFrame::PreCreateWindow(CREATESTRUCT& create) const {
    // Only the library's first popup finds the name free.
    RegisterClass({.name = kPopupWindowClass,
                   .style = CS_DBLCLKS,
                   .background = kLightGrey,
                   .icon = kIconName});
    create.className = kPopupWindowClass;
}

bool CPopupFrame::Create(std::string title, const CRect& area) {
    CREATESTRUCT create{
        .title = std::move(title), .style = WS_OVERLAPPEDWINDOW, .placement = area.ToPlacement()};
    PreCreateWindow(create);
    return CFrameWndEx::Create(std::move(create));
}

int CPopupFrame::OnCreate() {
    if (CFrameWndEx::OnCreate() == -1 ||
        !m_statusBar.Create(m_hWnd, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_toolBar.Create(m_hWnd, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR))
        return -1;
    m_statusBar.SetFont(kPopupBoldFont);
    m_statusBar.SetIndicators(m_look.panes);
    m_toolBar.SetButtons(m_look.buttons);
    m_toolBar.SetSizes(kButtonSize, kImageSize);
    RepositionBars(m_hWnd);
    return 0;
}

LRESULT CPopupFrame::WindowProc(WORD message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_IDLEUPDATECMDUI) {
        m_updatePosted = false;
        UpdateCommandUI();
        return 0;
    }
    if (!m_updatePosted && IsWindowVisible(m_hWnd))
        m_updatePosted = PostMessage(WM_IDLEUPDATECMDUI);
    return CFrameWndEx::WindowProc(message, wParam, lParam);
}

void CPopupFrame::UpdateCommandUI() {
    for (const HWND child : ChildWindows(m_hWnd))
        marquent::SendMessage(child, WM_IDLEUPDATECMDUI, 1);
}

void CPopupFrame::OnSize(int width, int height) {
    CFrameWndEx::OnSize(width, height);
    RepositionBars(m_hWnd);
}

void CPopupFrame::OnShowWindow(bool shown) {
    if (!shown || std::exchange(m_hasBeenShown, true))
        return;
    const CSize size = GetClientRect().Size();
    SendMessage(WM_SIZE, 0, PointToParam({size.cx, size.cy}));
}

bool CPopupFrame::OnQueryEndSession() {
    if (!CFrameWndEx::OnQueryEndSession())
        return false;
    OnClose();
    return true;
}

CRect CPopupFrame::ContentRect() const {
    CRect area = GetClientRect();
    area.top += m_toolBar.Height() + kPopupBoldFont.Metrics().LineHeight();
    area.bottom -= m_statusBar.Height();
    return area.Inflated(-kContentInset, -kContentInset);
}

void CPopupFrame::DrawToolBarEdge(CDC& dc) const {
    if (IsWindowVisible(m_toolBar.GetSafeHwnd()))
        dc.FillRect(CRect::At({0, m_toolBar.Height()}, {GetClientRect().Width(), 1}), kWhite);
}

void CPopupFrame::DrawCaption(CDC& dc, std::string_view text, const CRect& area) {
    const SavedDC saved(dc);
    dc.SelectObject(kPopupBoldFont);
    dc.SetTextColor(kBlack);
    dc.SetBkColor(kNoColor);
    const int bottom = area.top - kCaptionGap;
    dc.DrawText(text, {area.left, bottom - dc.GetTextMetrics().LineHeight(), area.right, bottom},
                DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
}

void vDrawFrame3D(CDC& dc, const CRect& area, WORD style) {
    const SavedDC saved(dc);
    const bool raised = style & kFrameRaised;
    dc.SelectObject(kNullBrush);
    for (int distance = style & kFrameDouble ? 2 : 1; distance > 0; --distance) {
        const CRect edge = area.Inflated(distance, distance);
        dc.SelectObject(CPen{raised ? kShade : kWhite});
        dc.Rectangle(edge);
        dc.SelectObject(CPen{raised ? kWhite : kShade});
        dc.Line({edge.left, edge.bottom - 1}, edge.TopLeft());
        dc.LineTo({edge.right - 1, edge.top});
    }
}

}  // namespace marquent
