// The mouse in a chart: legend clicks, the coordinates display, and dragging the alarm line.
#include "platform/graphics/input.h"
#include "trendpop/pop_wnd.h"

namespace marquent::trendpop {
namespace {

// Turns mouse input into a legend selection, a coordinates text or a new alarm value. A drag lives
// in m_dragY: OnLButtonDown sets it and captures the mouse, OnMouseMove shifts the inverted line,
// and OnLButtonUp ends the drag through OnCancelMode before it stores the value and notifies the
// owner.
constexpr int kGrabDistance = 2;
constexpr SHORT kAlarmChanged = 1;

}  // namespace

// Says whether the selection has changed.
bool CPopWnd::bLegendHitTest(CPoint point, const ChartLayout& layout) {
    int& selection = m_multiItems ? m_alarmLine : m_alarmItem;
    int position = 0;
    for (const LegendEntry& entry : Legend()) {
        // Boxes go by position, the selection by number: with items 0 and 2, a click on the second
        // box selects 2.
        if (layout.LegendBox(position++).Contains(point))
            return std::exchange(selection, entry.number) != entry.number;
    }
    return false;
}

void CPopWnd::iOnOwnerMouseDown(CPoint point) {
    const POPBROKER& descriptor = Current().Descriptor();
    if (descriptor.Has(kOptionOwnerLegend) && bLegendHitTest(point, vGetOwnerChartRect())) {
        InvalidateRect(descriptor.hOwner, CRect::From(descriptor.rcOwner));
        Invalidate();
    }
}

void CPopWnd::InvertDragLine(CDC& dc) const {
    if (!m_dragY)
        return;
    // Puts the drawing mode back on return, so that R2_NOT does not affect later drawing on this
    // DC.
    const SavedDC saved(dc);
    const CRect chart = vGetContentRect();
    dc.SetROP2(R2_NOT);
    dc.Line({chart.left, *m_dragY}, {chart.right, *m_dragY});
}

void CPopWnd::OnLButtonDown(WORD, CPoint point) {
    const ChartLayout layout = WindowLayout();
    const std::optional<int> alarmY = AlarmY(layout.chart);
    if (!alarmY || m_dragY || !Current().Has(kOptionLineChart))
        return;
    // A line at 100 can be grabbed from 98 to 102, even where that is just outside the chart.
    if (std::abs(point.y - *alarmY) <= kGrabDistance &&
        layout.chart.Inflated(0, kGrabDistance).Contains(point)) {
        // The bottom edge is exclusive, hence the - 1.
        m_dragY = std::clamp(point.y, layout.chart.top, layout.chart.bottom - 1);
        CClientDC dc(m_hWnd);
        InvertDragLine(dc);
        SetCapture(m_hWnd);
    } else if (bLegendHitTest(point, layout)) {
        Invalidate(layout.LegendBand().Union(layout.chart));
    }
}

void CPopWnd::OnMouseMove(WORD, CPoint point) {
    if (m_dragY && vGetContentRect().Contains(point)) {
        CClientDC dc(m_hWnd);
        // Inverting twice restores the pixels, so the line is removed at its old place before
        // m_dragY changes.
        InvertDragLine(dc);
        m_dragY = point.y;
        InvertDragLine(dc);
    } else if (m_showsCoordinates) {
        ShowCoordinates(point);
    }
}

void CPopWnd::ShowCoordinates(CPoint point) {
    const CRect chart = vGetContentRect();
    if (!chart.Contains(point)) {
        m_statusBar.SetPaneText(kPaneText, " ");
        return;
    }
    const TrendItem& item = Current();
    // An hour across 300 pixels is 12 seconds a pixel, so 25 pixels from the right edge mean 300
    // seconds before the newest sample. The chart contains the point, so its width is not 0.
    const double secondsPerPixel = item.Descriptor().uHistory * 60.0 / chart.Width();
    const std::time_t time =
        item.NewestTime() - std::lround(secondsPerPixel * (chart.right - point.x));
    // Hundredths are not exact in binary, and the text cuts rather than rounds.
    const double value = ScaleOf(chart, item).dUnscaleY(chart.bottom - point.y) + 1e-6;
    m_statusBar.SetPaneText(kPaneText, "Time:" + DateText(time) + " " + ClockText(time) +
                                           " Value:" + vFormatValue(value, 3) + "%");
}

void CPopWnd::OnLButtonUp(WORD, CPoint point) {
    if (!m_dragY)
        return;
    OnCancelMode();
    const TrendItem& item = *Item(m_alarmItem);
    POPBROKER& descriptor = item.Descriptor();
    const CRect chart = vGetContentRect();
    descriptor.dAlarm[m_alarmLine] = ScaleOf(chart, item).dUnscaleY(chart.bottom - point.y);

    HGLOBAL block = item.Block();
    // The callback gets the popup's number in the low word and wOutput in the high word, after the
    // new value has been stored.
    if (IsWindow(descriptor.hOwner) && !IsBadCodePtr(descriptor.lpfnNotify))
        descriptor.lpfnNotify.Get()(MAKELONG(PopupId(), descriptor.wOutput), &block, kAlarmChanged);
}

// Ends a drag. Repainting takes its line away, and brings in the samples that came meanwhile.
void CPopWnd::OnCancelMode() {
    if (!std::exchange(m_dragY, std::nullopt))
        return;
    // A capture that another window has taken meanwhile is left alone.
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
    Invalidate();
}

}  // namespace marquent::trendpop
