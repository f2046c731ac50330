/*
 * Draws the parts of a trend chart on the screen or on paper: legend, axes and sample lines.
 * vLayoutLegend comes first, because the margins and the legend's height fix the chart rectangle
 * that the rest is drawn around. vDrawYAxis also paints the chart's ground, so it must come before
 * DrawHistory, whose lines it would cover on the screen. No state is kept between calls; the
 * layout, scale and medium are passed in, and changes to the DC are held within a SavedDC.
 */
#include "trendpop/chart.h"

#include "platform/graphics/screen.h"
#include "platform/system/text.h"
#include "popups/frame/popup_frame.h"

namespace marquent::trendpop {
namespace {

// Screen and paper have one resolution, so one font serves both.
constexpr CFont kSmallFont = CFont::Points(6);

constexpr COLORREF kGrey = RGB(127, 127, 127);
// A line's number picks its colour in the chart and in the legend alike, so a legend entry must
// carry the number that its history is drawn with.
constexpr COLORREF kPenColors[kMaxPopupLines] = {
    RGB(0, 255, 0),     RGB(255, 0, 255), RGB(0, 255, 255),   RGB(255, 255, 0),
    RGB(192, 192, 192), RGB(0, 0, 255),   RGB(255, 255, 255), RGB(255, 0, 0),
    RGB(0, 0, 0),       RGB(255, 128, 0), RGB(160, 96, 255),  RGB(0, 144, 128)};

constexpr int kSideMargin = 28;
constexpr int kBottomMargin = 18;
constexpr int kLegendGap = 8;
constexpr int kLegendPadding = 4;
constexpr int kLegendCharacters = 20;
constexpr int kTickOffset = 3;  // clears the chart's frame
constexpr int kMinutesPerDay = 1440;

int Round(double value) {
    return static_cast<int>(std::lround(value));
}

// Four less than a line of text, because the text beside the box reaches 2 pixels past it at top
// and bottom.
int LegendBoxSize() {
    return kSmallFont.Metrics().LineHeight() - 4;
}

int LegendRowHeight() {
    return LegendBoxSize() + kLegendPadding;
}

// The columns share the whole band: a chart 408 wide with 3 columns gives each 400 / 3, or 133.
int LegendColumnWidth(const ChartLayout& layout) {
    return Round(static_cast<double>(layout.chart.Width() - 2 * kLegendPadding) / layout.columns);
}

// A line in the colour of its ground would not be seen.
COLORREF PenColor(int number, Medium medium) {
    // Number 8, black, turns grey on the screen, and number 6, white, on paper. The number must be
    // below kMaxPopupLines.
    const COLORREF color = kPenColors[number];
    return color == (medium == Medium::Screen ? kBlack : kWhite) ? kGrey : color;
}

void SelectLabelTools(CDC& dc, Medium medium) {
    dc.SelectObject(kSmallFont);
    dc.SelectObject(CPen{kBlack});
    // Keeps Rectangle hollow, so that a frame on paper does not paint over what it surrounds.
    dc.SelectObject(kNullBrush);
    dc.SetTextColor(kBlack);
    dc.SetBkColor(medium == Medium::Screen ? kLightGrey : kNoColor);
}

// The nudge is because 0.6 is a hair less than six tenths, and would be cut to 0.5. The margin
// grows to the widest label (YAxisLabelsReach), so five digits keep their decimal.
std::string InnerLabel(double value) {
    return vFormatValue(value + std::copysign(1e-6, value), 1);
}

constexpr int kYDivisions = 10;

// From 0 to 50, tick 4 stands for 20 and tick 10 for 50. The steps are even on a log scale too;
// only their height differs.
double YTickValue(YRange range, int tick) {
    return range.from + tick * (range.to - range.from) / double{kYDivisions};
}

// The upper ticks crowd together on a log scale, so just those at 10, 20 and 50 percent of the
// range get a label. The two ends are handled by YAxisLabel before it asks here.
bool HasInnerYLabel(int tick, bool logScale) {
    return logScale ? tick == 1 || tick == 2 || tick == 5 : tick % 2 == 0;
}

// Empty for a tick without one.
std::string YAxisLabel(YRange range, bool logScale, int tick, const char* unit) {
    const double value = YTickValue(range, tick);
    if (tick == 0 || tick == kYDivisions)
        return Format("%d%s", Round(value), unit);
    return HasInnerYLabel(tick, logScale) ? InnerLabel(value) : "";
}

// Used both to draw the labels and to measure their reach, so the two must go on sharing it.
constexpr int kYLabelOffset = kTickOffset + 4;

// The label is centred under the tick only because vDrawXAxis has set TA_CENTER.
void DrawXTick(CDC& dc, const CRect& chart, int x, int length, std::string_view label) {
    const int top = chart.bottom + kTickOffset;
    dc.Line({x, top}, {x, top + length});
    if (!label.empty())
        dc.TextOut({x, top + length}, label);
}

// The moment that lies `age` of the history before the newest sample, at the right edge.
std::time_t TimeBack(const TrendItem& item, double age) {
    // The history is in minutes, hence the 60: with 120 minutes, an age of 0.25 lies 1800 seconds
    // back.
    return item.NewestTime() - Round(item.Descriptor().uHistory * 60 * age);
}

void DrawTimeAxis(CDC& dc, const CRect& chart, const TrendItem& item) {
    constexpr int kTicks = 20;
    constexpr int kLastInnerLabel = 16;
    const int labelWidth = dc.GetTextExtent("99:99:99").cx;
    const double pitch = std::max(chart.Width(), 1) / double{kTicks};
    // Labels need their width and 14 pixels more, and the step is made even so that they fall on
    // the longer ticks. In a chart 200 wide with labels of 40, the pitch is 10 and 5.4 rounds to
    // 5, which becomes 6: ticks 0, 6 and 12 get labels, and 18 lies past the last inner one.
    int every = std::max(4, Round((labelWidth + 14) / pitch));
    every += every % 2;
    for (int tick = 0; tick <= kTicks; ++tick) {
        // The label at the right edge is centred there, so an inner one must be more than a full
        // label away to stay clear of it.
        const bool clearsLast = (kTicks - tick) * pitch > labelWidth;
        std::string label;
        if (tick == kTicks)
            label = item.SampleTimes().empty() ? item.time : ClockText(item.NewestTime());
        else if (tick % every == 0 && tick <= kLastInnerLabel && clearsLast)
            label = ClockText(TimeBack(item, (kTicks - tick) / double{kTicks}));
        DrawXTick(dc, chart, chart.left + tick * chart.Width() / kTicks, tick % 2 ? 2 : 4, label);
    }
}

void DrawDateAxis(CDC& dc, const CRect& chart, const TrendItem& item, int days) {
    constexpr int kMostDivisions = 7;
    // Tries 2, 3, 4 and more days to a division until at most 7 are left: 30 days go through 15
    // and 10 to 7. The dates come from equal shares of the whole history, so the remainder is
    // spread over the divisions.
    int divisions = days;
    for (int daysEach = 2; divisions > kMostDivisions; ++daysEach)
        divisions = days / daysEach;
    for (int tick = 0; tick <= divisions; ++tick) {
        const std::tm day =
            LocalTime(TimeBack(item, static_cast<double>(divisions - tick) / divisions));
        DrawXTick(dc, chart, chart.left + tick * (chart.Width() / divisions), 4,
                  Format("%02d/%02d", day.tm_mon + 1, day.tm_mday));
    }
}

std::vector<CPoint> vBuildPolyline(const CRect& chart, const YScale& scale,
                                   std::span<const History::Sample> history, int samples) {
    // The width is shared among the gaps between samples, so there must be at least 2.
    const double step = static_cast<double>(chart.Width()) / (samples - 1);
    // The places at the left that have no sample yet. With 60 places and 20 samples this is 40,
    // and the newest sample lands on the right edge. For a history longer than `samples` it is
    // negative, which skips the oldest ones.
    const int empty = samples - static_cast<int>(history.size());
    std::vector<CPoint> points(samples);
    for (int at = 0; at < samples; ++at) {
        points[at] = {std::min(chart.left + Round(step * at), chart.right),
                      chart.bottom - (at < empty ? 1 : scale.iScaleValue(history[at - empty]))};
    }
    return points;
}

}  // namespace

ChartLayout ChartLayout::vLayoutLegend(const CRect& area, int entries, int yLabelsReach) {
    ChartLayout layout{area.Inflated(-kSideMargin, 0)};
    // The right side gives way only for what the labels need beyond the side margin and
    // kLabelSpill. This must be settled before the columns are counted, as they depend on the
    // width.
    layout.chart.right -= std::max(yLabelsReach - kSideMargin - kLabelSpill, 0);
    layout.chart.bottom -= kBottomMargin;
    // The row height stands in for a width here: the colour box is square, so it is the box and
    // its padding.
    const int columnWidth =
        kLegendCharacters * kSmallFont.Metrics().tmAveCharWidth + LegendRowHeight();
    layout.columns =
        std::max((layout.chart.Width() - 2 * kLegendPadding) / std::max(columnWidth, 1), 1);
    // Rounds up: 7 entries in 3 columns take 3 rows. No entries take 0, and the legend then has no
    // height.
    layout.rows = (entries + layout.columns - 1) / layout.columns;
    layout.chart.top += layout.LegendHeight();
    return layout;
}

int ChartLayout::LegendHeight() const {
    return rows > 0 ? rows * LegendRowHeight() + kLegendPadding + kLegendGap : 0;
}

CRect ChartLayout::LegendBand() const {
    return {chart.left, chart.top - LegendHeight(), chart.right, chart.top - kLegendGap};
}

// Boxes fill row by row: with 3 columns, position 4 is the second box of the second row.
CRect ChartLayout::LegendBox(int position) const {
    return CRect::At(LegendBand().TopLeft(), {LegendBoxSize(), LegendBoxSize()})
        .Moved(position % columns * LegendColumnWidth(*this) + kLegendPadding,
               position / columns * LegendRowHeight() + kLegendPadding);
}

// Begins where the labels under the 4-pixel ticks begin, and reaches past the chart at both sides
// because the end labels are centred on its edges.
CRect ChartLayout::XAxisBand() const {
    const int top = chart.bottom + kTickOffset + 4;
    return {chart.left - kSideMargin, top, chart.right + kSideMargin,
            top + kSmallFont.Metrics().LineHeight()};
}

void vDrawLegend(CDC& dc, const ChartLayout& layout, std::span<const LegendEntry> entries,
                 Medium medium) {
    const SavedDC saved(dc);
    SelectLabelTools(dc, medium);
    dc.SetBkColor(kNoColor);
    // The style counts on the screen alone, so a selected entry looks like the others on paper.
    const auto frame = [&](const CRect& area, WORD style) {
        if (medium == Medium::Screen)
            vDrawFrame3D(dc, area, style);
        else
            dc.Rectangle(area);
    };
    dc.FillRect(layout.LegendBand(), medium == Medium::Screen ? kLightGrey : kNoColor);
    frame(layout.LegendBand(), kFrameSunken);
    int position = 0;
    for (const LegendEntry& entry : entries) {
        const CRect box = layout.LegendBox(position++);
        dc.FillRect(box, PenColor(entry.number, medium));
        frame(box, kFrameDouble | (entry.selected ? kFrameSunken : kFrameRaised));
        // This is the column's border, one padding before the next box; longer text ends in an
        // ellipsis.
        const int end = box.left + LegendColumnWidth(layout) - kLegendPadding;
        dc.DrawText(entry.text, {box.right + kLegendPadding, box.top - 2, end, box.bottom + 2},
                    DT_VCENTER | DT_END_ELLIPSIS);
    }
}

// Measures the same labels that vDrawYAxis draws, but needs no DC, so the reach can be known
// before the layout is made.
int YAxisLabelsReach(YRange range, bool logScale, const char* unit) {
    int widest = 0;
    for (int tick = 0; tick <= kYDivisions; ++tick)
        widest = std::max(widest, kSmallFont.Extent(YAxisLabel(range, logScale, tick, unit)).cx);
    return kYLabelOffset + widest + 1;
}

void vDrawYAxis(CDC& dc, const CRect& chart, const YScale& scale, const char* unit, Medium medium) {
    const SavedDC saved(dc);
    SelectLabelTools(dc, medium);
    if (medium == Medium::Screen)
        dc.FillRect(chart, kBlack);
    else
        dc.Rectangle(chart);

    const int x = chart.right + kTickOffset;
    const int textHeight = dc.GetTextMetrics().tmHeight;
    for (int tick = 0; tick <= kYDivisions; ++tick) {
        const int y = chart.bottom - scale.iScaleValue(YTickValue(scale.range, tick));
        // Selected anew for each tick, because the grid line of an earlier one leaves the dotted
        // grey pen in place.
        dc.SelectObject(CPen{kBlack});
        dc.Line({x, y}, {x + 2, y});
        const std::string label = YAxisLabel(scale.range, scale.logScale, tick, unit);
        if (label.empty())
            continue;
        dc.TextOut({chart.right + kYLabelOffset, y - textHeight / 2}, label);
        if (tick != 0 && tick != kYDivisions) {
            dc.SelectObject(CPen{kGrey, 1, PS_DOT});
            dc.Line({chart.left, y}, {chart.right, y});
        }
    }
}

void vDrawXAxis(CDC& dc, const ChartLayout& layout, const TrendItem& item, Medium medium) {
    const SavedDC saved(dc);
    SelectLabelTools(dc, medium);
    dc.FillRect(layout.XAxisBand(), medium == Medium::Screen ? kLightGrey : kNoColor);
    const CRect& chart = layout.chart;
    const int minutes = item.Descriptor().uHistory;
    // Only whole days count: 2880 minutes give 2 and a date axis, while 3000 give 0 and clock
    // times. A single day also gets clock times.
    const int days = minutes % kMinutesPerDay ? 0 : minutes / kMinutesPerDay;

    dc.SetTextAlign(TA_RIGHT);
    dc.TextOut({chart.left - 2 * kTickOffset, chart.bottom - dc.GetTextMetrics().tmHeight / 2},
               days < 2 ? "Time" : "Date");
    dc.SetTextAlign(TA_CENTER);
    if (days < 2)
        DrawTimeAxis(dc, chart, item);
    else
        DrawDateAxis(dc, chart, item, days);
}

void DrawHistory(CDC& dc, const CRect& chart, const YScale& scale, const History& history,
                 int samples, int colorNumber, Medium medium) {
    constexpr int kSmallScreen = 600;
    // An empty history would otherwise show as a flat line just above the bottom.
    if (history.Samples().empty())
        return;
    const SavedDC saved(dc);
    dc.IntersectClipRect(chart);
    dc.SelectObject(
        CPen{PenColor(colorNumber, medium), GetSystemMetrics(SM_CYSCREEN) > kSmallScreen ? 2 : 1});
    dc.Polyline(vBuildPolyline(chart, scale, history.Samples(), samples));
}

}  // namespace marquent::trendpop
