// The parts of a line chart, for a window, an owner's rectangle or a page alike.
#pragma once

#include <optional>

#include "platform/graphics/device_context.h"
#include "trendpop/trend_item.h"
#include "trendpop/y_scale.h"

namespace marquent::trendpop {

enum class Medium { Screen, Paper };

struct LegendEntry {
    int number;  // of the item or the line; it gives the colour
    std::string text;
    bool selected;
};

// Where a chart and its legend lie.
struct ChartLayout {
    // Leaves room in `area` for the axes' labels and for a legend of so many entries. The Y axis'
    // labels take `yLabelsReach` pixels right of the chart; they may run kLabelSpill pixels beyond
    // `area`, which every caller leaves free.
    static ChartLayout vLayoutLegend(const CRect& area, int entries, int yLabelsReach = 0);
    static constexpr int kLabelSpill = 6;

    CRect LegendBand() const;
    CRect LegendBox(int position) const;
    CRect XAxisBand() const;

    // What the legend takes above the chart.
    int LegendHeight() const;

    CRect chart;
    int columns = 1;
    int rows = 0;
};

void vDrawLegend(CDC& dc, const ChartLayout& layout, std::span<const LegendEntry> entries,
                 Medium medium);

// The room that the Y axis' labels take right of the chart, with their ticks.
int YAxisLabelsReach(YRange range, bool logScale, const char* unit);

// Also draws the chart's ground and grid. `unit` follows the two end labels.
void vDrawYAxis(CDC& dc, const CRect& chart, const YScale& scale, const char* unit, Medium medium);

void vDrawXAxis(CDC& dc, const ChartLayout& layout, const TrendItem& item, Medium medium);

// A history of `samples` places, of which the empty ones lie on the bottom edge at the left.
void DrawHistory(CDC& dc, const CRect& chart, const YScale& scale, const History& history,
                 int samples, int colorNumber, Medium medium);

}  // namespace marquent::trendpop
