// A popup's chart, in its own window and in its owner's rectangle, and its status bar.
#include "platform/system/text.h"
#include "trendpop/pop_wnd.h"
#include "trendpop/variant.h"

namespace marquent::trendpop {
namespace {

// Works out where a popup's chart lies and draws it in its own window or its owner's rectangle;
// printing uses the same helpers. The layout depends on the number of legend entries and the reach
// of the y labels, and is worked out anew for drawing and for hit tests, so that the two agree.
// OnPaint draws caption, frame and scale and leaves the curves to iRedraw, which closes the popup
// if its owner window is gone. With a new sample, vNewSample scrolls the chart where it can, or
// feeds the sheet program if a table is shown.
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

constexpr int kOwnerInset = 6;
constexpr int kLeastHeightForFrame = 11;
constexpr int kLeastHeightForLines = 6;

// Moving the picture by a rounded step would take it further from the time axis with every sample,
// so it is scrolled only when the step is a whole number of pixels.
void ScrollChart(HWND window, const CRect& chart, int samples) {
    constexpr int kPenReach = 2;
    // 61 samples make 60 steps: a chart 240 pixels wide scrolls by 4, while 250 pixels leave a
    // remainder and the whole chart is repainted. samples must be above 1, or this divides by
    // zero.
    if (chart.Width() % (samples - 1) != 0) {
        InvalidateRect(window, chart, false);
        return;
    }
    const int step = chart.Width() / (samples - 1);
    ScrollWindow(window, -step, 0, chart);
    // The strip that the scroll uncovers is widened by the pen's reach, so that the old end of a
    // curve is redrawn with its new piece: a step of 4 repaints 6 pixels.
    InvalidateRect(window, {chart.right - step - kPenReach, chart.top, chart.right, chart.bottom});
}

}  // namespace

std::vector<LegendEntry> CPopWnd::Legend() const {
    std::vector<LegendEntry> entries;
    if (m_multiItems) {
        for (int line = 0; line < std::ssize(Current().lines); ++line)
            entries.push_back({line, Current().lines[line].name, line == m_alarmLine});
        return entries;
    }
    for (int item = 0; item < kMaxItems; ++item) {
        // Free places are skipped but numbers are kept: items 0 and 2 give entries numbered 0 and
        // 2, so an entry's position need not be its number.
        if (Item(item))
            entries.push_back(
                {item, std::string(TextOf(Item(item)->Descriptor().szTitle)), item == m_alarmItem});
    }
    return entries;
}

ChartLayout CPopWnd::WindowLayout() const {
    return ChartLayout::vLayoutLegend(ContentRect(), static_cast<int>(Legend().size()),
                                      YLabelsReach());
}

ChartLayout CPopWnd::vGetOwnerChartRect() const {
    const CRect area = CRect::From(Current().Descriptor().rcOwner);
    // Without kOptionOwnerLegend the layout is asked for no legend entries. The inset applies to
    // each side: 200 by 100 pixels leave 188 by 88.
    return ChartLayout::vLayoutLegend(
        area.Inflated(-kOwnerInset, -kOwnerInset),
        Current().Has(kOptionOwnerLegend) ? static_cast<int>(Legend().size()) : 0, YLabelsReach());
}

const char* CPopWnd::YUnit() const {
    // The condition is the whole of the "or": outside apptrend the unit is always a percent sign,
    // in apptrend just with kOptionPercent.
    return !kIsAppTrend || Current().Has(kOptionPercent) ? "%" : "";
}

// A wide range must not push its labels out of the window.
int CPopWnd::YLabelsReach() const {
    return YAxisLabelsReach(m_range, Current().Has(kOptionLogScale), YUnit());
}

CRect CPopWnd::vGetContentRect() const {
    // A registered table takes the whole content area, a chart the part that its labels and legend
    // leave.
    return m_sheetId ? ContentRect() : WindowLayout().chart;
}

YScale CPopWnd::ScaleOf(const CRect& chart, const TrendItem& item) const {
    return {chart.Height(), m_range, item.Has(kOptionLogScale)};
}

std::optional<int> CPopWnd::AlarmY(const CRect& chart) const {
    const TrendItem* item = Item(m_alarmItem);
    // m_alarmLine is an index into dAlarm below, so kNone has to be turned away here.
    if (!item || m_alarmLine == kNone || !item->Has(kOptionAlarm))
        return std::nullopt;
    // Scaled values count up from the bottom, y counts down: 25 pixels in a chart that ends at 200
    // give 175.
    return chart.bottom - ScaleOf(chart, *item).iScaleValue(item->Descriptor().dAlarm[m_alarmLine]);
}

// One port, slot or node does not describe several.
std::string CPopWnd::Caption() const {
    const POPBROKER& descriptor = Current().Descriptor();
    const WORD type = descriptor.stDesc.wDeviceType;
    const bool namesOne =
        type == kDeviceTypePort || type == kDeviceTypeSlot || type == kDeviceTypeNode;
    if (namesOne && !descriptor.szHeader[0] && Items().size() > 1)
        return vNetAddrToText(descriptor.stAddr);
    return vGetInstanceCaption(descriptor, Current().names);
}

void CPopWnd::DrawScaleAndLegend(CDC& dc, const ChartLayout& layout, Medium medium) const {
    vDrawYAxis(dc, layout.chart, ScaleOf(layout.chart, Current()), YUnit(), medium);
    if (layout.rows > 0)
        vDrawLegend(dc, layout, Legend(), medium);
}

void CPopWnd::vDrawLines(CDC& dc, const CRect& chart, Medium medium) const {
    // Drawn before the curves, so that they pass over it. A y outside the chart leaves an empty
    // intersection.
    if (const std::optional<int> y = AlarmY(chart))
        dc.FillRect(chart.Intersection({chart.left, *y, chart.right, *y + 1}), kRed);
    if (chart.Height() < kLeastHeightForLines)
        return;
    for (const LegendEntry& entry : Legend()) {
        // Legend lists occupied places only, so Item is not null here.
        const TrendItem& item = m_multiItems ? Current() : *Item(entry.number);
        if (const TrendLine* line =
                item.Line(m_multiItems ? entry.number : Current().Descriptor().iLine))
            DrawHistory(dc, chart, ScaleOf(chart, item), line->history, item.samples, entry.number,
                        medium);
    }
}

void CPopWnd::iRedraw(CDC* dc, RedrawTarget target) {
    const TrendItem& item = Current();
    const HWND owner = item.Descriptor().hOwner;
    if (item.Has(kOptionInOwner) && !IsWindow(owner)) {
        // This closes the popup and leaves item unusable, so nothing may follow but the return;
        // OnPaint asks IsOpen for the same reason.
        vRemovePopbroker();
        return;
    }
    if (target == kRedrawOwner && item.Has(kOptionInOwner) && item.Has(kOptionOwnerDrawing)) {
        const ChartLayout layout = vGetOwnerChartRect();
        if (layout.chart.IsEmpty())
            return;
        CClientDC ownerDC(owner);
        // Keeps labels and curves from spilling into the rest of the owner window.
        ownerDC.IntersectClipRect(CRect::From(item.Descriptor().rcOwner));
        vDrawFrame3D(ownerDC, layout.chart, kFrameSunken | kFrameDouble);
        DrawScaleAndLegend(ownerDC, layout, Medium::Screen);
        vDrawXAxis(ownerDC, layout, item, Medium::Screen);
        vDrawLines(ownerDC, layout.chart, Medium::Screen);
    } else if (target == kRedrawWindow && item.Has(kOptionOwnWindow) &&
               item.Has(kOptionLineChart) && IsWindowVisible(m_hWnd)) {
        const ChartLayout layout = WindowLayout();
        if (layout.chart.IsEmpty())
            return;
        // The times move on with every sample, outside whatever is being painted.
        CClientDC clientDC(m_hWnd);
        vDrawXAxis(clientDC, layout, item, Medium::Screen);
        vDrawLines(dc ? *dc : clientDC, layout.chart, Medium::Screen);
    }
}

void CPopWnd::OnPaint() {
    CPaintDC dc(m_hWnd);
    DrawToolBarEdge(dc);
    const CRect content = vGetContentRect();
    if (content.Height() >= kLeastHeightForFrame && !content.IsEmpty()) {
        const bool isChart = Current().Has(kOptionLineChart);
        DrawCaption(dc, Caption(), isChart ? ContentRect() : content);
        vDrawFrame3D(dc, content, kFrameSunken | kFrameDouble);
        if (isChart)
            DrawScaleAndLegend(dc, WindowLayout(), Medium::Screen);
    }
    iRedraw(&dc, kRedrawWindow);
    if (!IsOpen())
        return;
    // Must come after the curves: the line inverts what lies beneath it, and inverting it again
    // must bring back the finished picture.
    InvertDragLine(dc);
    vUpdatePane();
}

void CPopWnd::InvalidateOwner() const {
    const POPBROKER& descriptor = Current().Descriptor();
    if (descriptor.Has(kOptionInOwner))
        InvalidateRect(descriptor.hOwner, CRect::From(descriptor.rcOwner));
}

void CPopWnd::RefreshChart() {
    Invalidate();
    if (Current().Has(kOptionInOwner) && HasOwnerRect(Current().Descriptor()))
        iRedraw(nullptr, kRedrawOwner);
}

void CPopWnd::vNewSample() {
    const TrendItem& item = Current();
    if (item.Has(kOptionTable)) {
        vSendHelperData();
        vUpdatePane();
        return;
    }
    // The pane is not updated on this path: the invalidated part leads to OnPaint, which does it.
    if (IsWindowVisible(m_hWnd))
        ScrollChart(m_hWnd, vGetContentRect(), item.samples);
    if (item.Has(kOptionInOwner) && IsWindowVisible(item.Descriptor().hOwner))
        iRedraw(nullptr, kRedrawOwner);
}

void CPopWnd::vUpdateToolBar() {
    if (IsWindowVisible(m_hWnd))
        UpdateCommandUI();
}

void CPopWnd::vUpdatePane() {
    if (!IsOpen() || !IsWindowVisible(m_hWnd))
        return;
    // A failed item goes before the current one, so its trouble shows even while another item is
    // selected; date and time remain the current item's.
    const WORD status = Item(m_failed != kNone ? m_failed : m_current)->status;
    const COLORREF alert = Items().size() == 1 ? kRed : kMagenta;
    m_statusBar.SetPaneColor(kPaneStatus, status == POLLST_OK ? kGreen : alert);
    m_statusBar.SetPaneText(kPaneDate, Current().date);
    m_statusBar.SetPaneText(kPaneTime, Current().time);
    m_statusBar.SetPaneText(kPaneText, status > POLLST_OK ? PollStatusText(status) : "    ");
}

void CPopWnd::OnSize(int width, int height) {
    CPopupWindow::OnSize(width, height);
    TellSheetArea(SheetCommand::Sized);
    Invalidate();
}

void CPopWnd::OnMove() {
    // The sheet program is given a screen area, which changes with a move even if the size does
    // not.
    TellSheetArea(SheetCommand::Moved);
}

}  // namespace marquent::trendpop
