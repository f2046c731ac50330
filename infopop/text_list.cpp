// A value popup's list of values, its window and its status bar.
#include "infopop/pop_wnd.h"
#include "platform/graphics/controls.h"
#include "platform/graphics/screen.h"
#include "platform/system/text.h"
#include "popups/frame/popup_app.h"

namespace marquent::infopop {
namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);

constexpr size_t kMaxValueText = 252;
constexpr int kControlLine = 7;  // what an edit field needs beyond a line of text
constexpr int kLeastValueColumn = 100;
constexpr int kMargin = 2;
constexpr int kLeastHeightForFrame = 11;

int CharWidth() {
    return kPopupBoldFont.Metrics().tmAveCharWidth;
}

int LineOfText() {
    return kPopupBoldFont.Metrics().LineHeight();
}

// An edit field is written only when its text differs, so a poll that brings the same value does
// not disturb it. Empty text clears a combo box's selection instead of being searched for.
void ShowInControl(const ValueRecord& value, const std::string& text) {
    if (value.choices > 0) {
        const CComboBox box(value.control);
        box.SetCurSel(text.empty() ? std::nullopt : box.FindStringExact(text));
    } else if (CEdit edit(value.control); edit.GetWindowText() != text) {
        edit.SetWindowText(text);
    }
}

}  // namespace

// The length limit is applied first and then the first line break, so "two\nlines" shows as "two".
std::string ValueRecord::ShownText() const {
    std::string text = Text().substr(0, kMaxValueText);
    if (const size_t end = text.find('\n'); end != std::string::npos)
        text.resize(end);
    return CellText(text);
}

int CPopWnd::NameColumnWidth() const {
    return static_cast<int>(m_longestLabel + 8) * CharWidth();
}

// Rows are taller wherever controls may stand, which is in the window but not in an ordinary draw
// for the owner. With text 16 pixels high that makes 24 against 17.
int CPopWnd::ListLineHeight(RedrawTarget target, bool first) const {
    const bool roomForControls = m_controlCount > 0 && (first || target == kRedrawWindow);
    return LineOfText() + 1 + (roomForControls ? kControlLine : 0);
}

void CPopWnd::vDrawTextList(CDC& dc, RedrawTarget target, bool first) {
    // The first pass lays out the popup's own window whatever the target, so it takes the content
    // area even when the owner is asked for.
    const bool inOwner = target == kRedrawOwner && !first;
    const CRect area = inOwner ? CRect::From(Descriptor().rcOwner) : ContentRect();
    const int lineHeight = ListLineHeight(target, first);
    const SavedDC saved(dc);
    dc.IntersectClipRect({area.left, area.top, area.right - kMargin, area.bottom - kMargin});

    const int nameWidth = NameColumnWidth();
    // A column too narrow for controls counts as none: an area of 200 pixels with a name column of
    // 120 leaves 78, which becomes 0 and turns every line into plain text.
    int valueWidth = area.Width() - nameWidth - kMargin;
    if (valueWidth < kLeastValueColumn)
        valueWidth = 0;
    // Once the window has its size the labels stay where they are, and only the values change.
    const int from = m_sized && !inOwner ? area.left + nameWidth - 8 : area.left;
    // The old values have to be wiped before the new ones are written, or a shorter text would
    // leave the end of a longer one standing.
    dc.FillRect({from, area.top, area.right, area.bottom}, kLightGrey);

    dc.SelectObject(kPopupBoldFont);
    dc.SetBkColor(kNoColor);
    dc.SetTextColor(kBlack);
    for (size_t line = 0; line < m_values.size(); ++line) {
        const ValueRecord& value = m_values[line];
        const int y = area.top + kMargin + static_cast<int>(line) * lineHeight;
        const std::string text = value.ShownText();
        const bool fits = y + lineHeight <= area.bottom;
        // A control whose editState has left kUntouched is not written to, so a new poll does not
        // overwrite what it holds.
        const bool asText =
            inOwner || !value.control || value.editState != kUntouched || valueWidth == 0 || !fits;
        const CPoint at{area.left + kMargin, y};
        if (asText) {
            dc.TabbedTextOut(at, value.label + "\t" + (text.empty() ? "N/A" : text), nameWidth);
        } else {
            ShowInControl(value, text);
            dc.TextOut(at, value.label);
        }
    }
    if (!m_sized && (first || target == kRedrawWindow))
        FitWindowToList(lineHeight, nameWidth);
}

// Wide enough for the longest label and value, and tall enough for every line.
void CPopWnd::FitWindowToList(int lineHeight, int nameWidth) {
    size_t longestText = 0;
    for (const ValueRecord& value : m_values)
        longestText = std::max(longestText, value.ShownText().size());
    // The floor of 142 keeps the value column above kLeastValueColumn. With characters 7 pixels
    // wide, a label of 11 and a value of 24 characters, 47 * 7 = 329 beats 133 + 142 = 275.
    const int width = std::max(static_cast<int>(longestText + m_longestLabel + 12) * CharWidth(),
                               nameWidth + 142) +
                      2 * GetSystemMetrics(SM_CXFRAME) + 16;
    const int height = static_cast<int>(m_values.size() + 1) * lineHeight + 4;
    const CRect client = GetClientRect();
    const CRect content = ContentRect();
    Placement placement = GetWindowPlacement(m_hWnd);
    placement.width = width + client.Width() - content.Width();
    placement.height = height + client.Height() - content.Height();
    // Set before the move, because a draw that the move brings about would otherwise come back
    // here and size the window again.
    m_sized = true;
    marquent::MoveWindow(m_hWnd, placement);
    if (m_controlCount > 0)
        vLayoutValueControls();
}

void CPopWnd::iRedraw(RedrawTarget flags) {
    if (!IsOpen())
        return;
    const POPBROKER& descriptor = Descriptor();
    if (descriptor.Has(kOptionInOwner) && !IsWindow(descriptor.hOwner)) {
        // The owner's window is gone, so the popup goes too, and nothing of the descriptor may be
        // used afterwards.
        vRemovePopbroker();
        return;
    }
    if (m_values.empty() || !m_values.front().converted)
        return;
    const bool pie = descriptor.Has(kOptionPieChart);
    // Both flags may be set at once. vDrawTextList compares its target for equality, so each call
    // gets a single flag and not the mask.
    if ((flags & kRedrawOwner) && descriptor.Has(kOptionInOwner) && HasOwnerRect(descriptor)) {
        CClientDC dc(descriptor.hOwner);
        if (pie)
            vDrawPieChart(dc, kRedrawOwner, false);
        else
            vDrawTextList(dc, kRedrawOwner, false);
    }
    if ((flags & kRedrawWindow) && descriptor.Has(kOptionOwnWindow) && m_created) {
        CClientDC dc(m_hWnd);
        if (pie)
            vDrawPieChart(dc, kRedrawWindow, false);
        else
            vDrawTextList(dc, kRedrawWindow, false);
    }
}

void CPopWnd::OnPaint() {
    // Needed even when nothing is drawn, since this validates the window; without it WM_PAINT
    // would keep coming.
    CPaintDC dc(m_hWnd);
    DrawToolBarEdge(dc);
    const CRect content = ContentRect();
    if (IsOpen() && content.Height() > kLeastHeightForFrame) {
        DrawCaption(dc, vGetInstanceCaption(Descriptor(), m_names), content);
        vDrawFrame3D(dc, content, kFrameSunken | kFrameDouble);
    }
    iRedraw(kRedrawWindow);
    vUpdatePane();
}

void CPopWnd::OnSize(int width, int height) {
    CPopupWindow::OnSize(width, height);
    if (m_controlCount > 0)
        vLayoutValueControls();
    Invalidate();
    vUpdatePane(kPaneStatus);
}

void CPopWnd::vUpdateToolBar(bool force) {
    if (force || IsVisible())
        UpdateCommandUI();
}

void CPopWnd::vUpdatePane(WORD pane) {
    if (!IsOpen() || !IsVisible())
        return;
    // Pane 0 stands for all panes.
    const auto asked = [pane](WORD id) { return pane == 0 || pane == id; };
    if (asked(kPaneStatus) && m_holdCount > 0) {
        m_statusBar.SetPaneColor(kPaneStatus, kBlue, kWhite);
        m_statusBar.SetPaneText(kPaneStatus, "Hold");
    } else if (asked(kPaneStatus)) {
        ShowPollStatus(m_status);
    }
    // Only a delta with a baseline counts from the reset, so only then do the panes show the time
    // of the reset instead of m_date and m_time.
    const bool sinceReset = m_baseline && m_counterMode == CounterMode::Delta;
    if (asked(kPaneDate))
        m_statusBar.SetPaneText(kPaneDate, sinceReset ? m_resetDate : m_date);
    if (asked(kPaneTime))
        m_statusBar.SetPaneText(kPaneTime, sinceReset ? m_resetTime : m_time);
    if (asked(kPaneText)) {
        m_statusBar.SetPaneText(kPaneText, sinceReset                           ? "Delta"
                                           : m_counterMode == CounterMode::Rate ? "Rate"
                                                                                : "    ");
    }
}

}  // namespace marquent::infopop
