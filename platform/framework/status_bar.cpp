/*
 * Draws a row of text panes and keeps their texts and colours. The setters change m_panes and
 * invalidate the window; OnPaint later asks GetPaneRect for each area, which is worked out afresh
 * from the font, the texts and the client width. Text can also come from outside as WM_SETTEXT:
 * SendText maps it to a far pointer, and OnSetText puts it into the first pane.
 */
#include "platform/framework/status_bar.h"

#include "platform/graphics/device_context.h"
#include "platform/system/far_ptr.h"
#include "platform/system/string_table.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

constexpr int kSideMargin = 6;
constexpr int kPadding = 3;
constexpr int kTextIndent = 6;

}  // namespace

LRESULT SendText(HWND window, std::string_view text) {
    // The mapping must last until SendMessage returns, as the receiver reads the text through it.
    const FarMapping<const char> mapping(std::span{text});
    return SendMessage(window, WM_SETTEXT, 0, mapping.ToParam());
}

std::string_view TextFromParam(LPARAM lParam) {
    return TextOf(FarPtr<const char>::FromParam(lParam).Array());
}

const MessageMap& CStatusBar::GetMessageMap() const {
    static const MessageMap map(CControlBar::GetMessageMap(),
                                {OnMessage<&CStatusBar::OnSetText>(WM_SETTEXT)});
    return map;
}

void CStatusBar::SetFont(const CFont& font) {
    m_font = font;
    Invalidate();
}

void CStatusBar::SetIndicators(std::span<const StatusPane> panes) {
    // The texts and colours set so far are lost with the old panes.
    m_panes.clear();
    for (const StatusPane& pane : panes)
        m_panes.push_back({pane});
    Invalidate();
}

int CStatusBar::Height() const {
    // One pixel for the rule at the top and nine of padding: a font 16 high gives a bar of 26.
    // GetPaneRect leaves 19 of them to the pane, from 4 to 23.
    return m_font.Metrics().tmHeight + 3 * kPadding + 1;
}

void CStatusBar::SetPaneText(WORD id, std::string_view text) {
    for (Pane& pane : m_panes) {
        // Setting the same text again causes no repaint. Every pane with the id is changed,
        // whereas GetPaneText reads the first.
        if (pane.layout.id == id && pane.text != text) {
            pane.text = text;
            Invalidate();
        }
    }
}

std::string CStatusBar::GetPaneText(WORD id) const {
    for (const Pane& pane : m_panes) {
        if (pane.layout.id == id)
            return pane.text;
    }
    return {};
}

void CStatusBar::SetPaneColor(WORD id, COLORREF fill, COLORREF textColor) {
    for (Pane& pane : m_panes) {
        if (pane.layout.id == id && (pane.fill != fill || pane.textColor != textColor)) {
            pane.fill = fill;
            pane.textColor = textColor;
            Invalidate();
        }
    }
}

int CStatusBar::FixedWidth(const Pane& pane) const {
    if (pane.layout.width != StatusPane::kAsWideAsItsString) {
        // A colour box is centred on its text, so it grows to show the whole of it.
        const int width = std::max(pane.layout.width, 0);
        const std::string_view text = Trim(pane.text);
        if (pane.fill == kNoColor || text.empty())
            return width;
        // With a width of 20 and a text 40 wide, the box becomes 40 + 2 * 6 = 52 wide.
        return std::max(width, m_font.Extent(text).cx + 2 * kTextIndent);
    }
    const WNDCLASS* windowClass = GetWindowClass(m_hWnd);
    // Without a window class there is no module to load the string from, so the pane gets width 0.
    const std::string_view sample =
        windowClass ? Trim(LoadString(pane.layout.id, windowClass->instance)) : "";
    return sample.empty() ? 0 : m_font.Extent(sample).cx + 2 * kTextIndent;
}

CRect CStatusBar::GetPaneRect(WORD id) const {
    const CRect client = GetClientRect();
    // What the fixed panes leave over: a client 412 wide gives 400, and panes of 60 and 40 leave
    // 300 to the stretching one.
    int spare = client.Width() - 2 * kSideMargin;
    for (const Pane& pane : m_panes)
        spare -= FixedWidth(pane);

    int left = kSideMargin;
    for (const Pane& pane : m_panes) {
        const bool stretches = pane.layout.width == StatusPane::kStretches;
        // The exchange sets the spare width to 0, so the first stretching pane takes it all and a
        // second gets none. If the fixed panes are too wide, the negative rest counts as 0.
        const int width = stretches ? std::max(std::exchange(spare, 0), 0) : FixedWidth(pane);
        if (pane.layout.id == id)
            return {left, kPadding + 1, left + width, client.bottom - kPadding};
        left += width;
    }
    // An unknown id gives an empty rectangle.
    return {};
}

void CStatusBar::OnPaint() {
    CPaintDC dc(m_hWnd);
    dc.FillRect({0, 0, GetClientRect().right, 1}, kRule);
    for (const Pane& pane : m_panes) {
        const CRect area = GetPaneRect(pane.layout.id);
        dc.SelectObject(m_font);
        dc.SetTextColor(pane.textColor);
        if (pane.fill != kNoColor) {
            // One pixel is left free on each side, so that neighbouring boxes do not touch.
            dc.FillRect(area.Inflated(-1, -1), pane.fill);
            dc.DrawText(pane.text, area, DT_CENTER | DT_VCENTER);
            continue;
        }
        dc.DrawText(pane.text, {area.left + kTextIndent, area.top, area.right, area.bottom},
                    DT_VCENTER | DT_END_ELLIPSIS);
        // The rule separates a pane from the next one; a pane with blank text gets none.
        if (pane.layout.width != StatusPane::kStretches && !Trim(pane.text).empty())
            dc.FillRect({area.right - 1, area.top + 1, area.right, area.bottom - 1}, kRule);
    }
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM text) {
    // The first pane is used below, so an empty bar must return here; 0 tells the sender that no
    // text was set.
    if (m_panes.empty())
        return 0;
    SetPaneText(m_panes.front().layout.id, TextFromParam(text));
    return 1;
}

}  // namespace marquent
