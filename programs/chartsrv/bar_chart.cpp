/*
 * Draws a chart request as groups of coloured bars. BarData::From copies names and values out of
 * the request's memory blocks, so later painting does not need them. SetData gives the copy to the
 * widget, and every paint has DrawBars lay out the legend, the scale and the bars afresh for the
 * current size. Values are stored group by group with one for each series, and a series has the
 * same colour in the legend as in its bars.
 */
#include "programs/chartsrv/bar_chart.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "platform/display/conversions.h"
#include "platform/system/bytes.h"
#include "platform/system/memory.h"
#include "platform/system/text.h"

namespace marquent::chartsrv {
namespace {

constexpr int kMargin = 8;
constexpr int kTicks = 5;
constexpr int kSwatch = 10;
constexpr int kGap = 6;

// Twelve colours, taken in turn: the thirteenth series has the first one again.
const QColor kSeriesColors[] = {QColor(0, 92, 230),   QColor(230, 80, 0),  QColor(0, 160, 70),
                                QColor(200, 0, 140),  QColor(120, 90, 0),  QColor(0, 150, 170),
                                QColor(140, 60, 220), QColor(220, 170, 0), QColor(90, 90, 90),
                                QColor(160, 0, 0),    QColor(0, 100, 100), QColor(100, 140, 0)};

std::vector<std::string> NamesIn(HGLOBAL block, size_t first, size_t count) {
    const LockedBlock lock(block);
    std::vector<std::string> names;
    for (size_t n = first; n < first + count; ++n) {
        const std::span<const char> entry =
            ViewArray<const char>(ConstBytes(lock.Data()), n * kChartNameSize, kChartNameSize);
        // An entry that the block does not hold in full becomes an empty name, so the names after
        // it keep their positions.
        names.emplace_back(entry.size() == kChartNameSize ? TextOf(entry) : "");
    }
    return names;
}

std::vector<float> FloatsIn(HGLOBAL block, size_t count) {
    const LockedBlock lock(block);
    const ConstBytes bytes = lock.Data();
    std::vector<float> values(count);
    // Only whole floats inside the block are read and the rest stay 0: a block of 10 bytes gives
    // two values.
    for (size_t n = 0; n < count && (n + 1) * sizeof(float) <= bytes.size(); ++n) {
        const float value = std::bit_cast<float>(static_cast<uint32_t>(
            ReadLittleEndian(bytes.subspan(n * sizeof(float), sizeof(float)))));
        // A value that is infinite or not a number would spoil the scale for all the others.
        values[n] = std::isfinite(value) ? value : 0;
    }
    return values;
}

// A round step that gives about kTicks lines up to the top.
double TickStep(double top) {
    // The top must be above zero for the logarithm. For 37, raw is 7.4 and unit 1; 1, 2, 2.5 and 5
    // are too small, so the step is 10.
    const double raw = top / kTicks;
    const double unit = std::pow(10, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (raw <= factor * unit)
            return factor * unit;
    }
    // Reached only if rounding leaves raw a little above ten units.
    return 10 * unit;
}

QString Label(double value) {
    return QString::number(value, 'g', 6);
}

// The legend's rows, from the top of `area`; returns its height.
int DrawLegend(QPainter& painter, const QRect& area, const BarData& data) {
    const QFontMetrics metrics(painter.font());
    int x = area.left();
    int y = area.top();
    for (size_t s = 0; s < data.series.size(); ++s) {
        const QString name = display::ToQt(data.series[s]);
        const int width = kSwatch + kGap + metrics.horizontalAdvance(name) + 2 * kGap;
        // A name too wide for any row stays on the one it starts, instead of leaving an empty row
        // above it.
        if (x > area.left() && x + width > area.right()) {
            x = area.left();
            y += metrics.height();
        }
        painter.fillRect(x, y + (metrics.height() - kSwatch) / 2, kSwatch, kSwatch,
                         kSeriesColors[s % std::size(kSeriesColors)]);
        painter.drawText(x + kSwatch + kGap, y + metrics.ascent(), name);
        x += width;
    }
    return data.series.empty() ? 0 : y - area.top() + metrics.height() + kGap;
}

}  // namespace

BarData BarData::From(const CHARTREQ& request) {
    BarData data;
    data.series = NamesIn(request.hNames, 0, request.series);
    // Group names start at entry 1 of their block, so three groups use entries 1, 2 and 3.
    data.groups = NamesIn(request.hGroupNames, 1, request.groups);
    // Widened before the multiplication, so the product is worked out in size_t.
    data.values = FloatsIn(request.hValues, size_t{request.series} * request.groups);
    return data;
}

float BarData::Value(size_t group, size_t number) const {
    // With three series, number 1 of group 2 is at 2 * 3 + 1 = 7. Places past the end count as 0.
    const size_t at = group * series.size() + number;
    return at < values.size() ? values[at] : 0;
}

void DrawBars(QPainter& painter, const QRect& whole, const BarData& data) {
    painter.fillRect(whole, Qt::white);
    painter.setPen(Qt::black);
    const QRect area = whole.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QFontMetrics metrics(painter.font());
    const int legend = DrawLegend(painter, area, data);

    // The scale starts at zero, so negative values do not affect it.
    double top = 0;
    for (const float value : data.values)
        top = std::max<double>(top, value);
    const double step = TickStep(top > 0 ? top : 1);
    // Rounded up to a whole step: 37 with step 10 gives 40 and lines at 0, 10, 20, 30 and 40. A
    // chart with nothing above zero is scaled to 1.
    top = std::ceil((top > 0 ? top : 1) / step) * step;
    int labelWidth = 0;
    // Labels are measured first, since the widest decides where the plot begins. The half step
    // keeps the top line when the sum of the steps comes out slightly too large.
    for (double tick = 0; tick <= top + step / 2; tick += step)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(Label(tick)));

    // The top label is centred on the top line, and must not touch the legend.
    const int plotTop = legend + metrics.height() / 2;
    const QRect plot(area.left() + labelWidth + kGap, area.top() + plotTop,
                     area.width() - labelWidth - kGap,
                     area.height() - plotTop - metrics.height() - kGap);
    // In a very small window only the legend is drawn, as the plot has no room left.
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    const auto yOf = [&](double value) {
        // Counts upwards from the bottom edge: half of top in a plot 200 high lies 100 pixels
        // above it.
        return plot.bottom() - static_cast<int>(value / top * plot.height());
    };
    for (double tick = 0; tick <= top + step / 2; tick += step) {
        painter.setPen(QColor(210, 210, 210));
        painter.drawLine(plot.left(), yOf(tick), plot.right(), yOf(tick));
        painter.setPen(Qt::black);
        const QRect label(area.left(), yOf(tick) - metrics.height() / 2, labelWidth,
                          metrics.height());
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, Label(tick));
    }
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    const size_t groups = data.groups.size();
    // At least 1, so that the bar width is never divided by zero; without series the groups still
    // get their labels.
    const size_t series = std::max<size_t>(data.series.size(), 1);
    if (groups == 0)
        return;
    const double groupWidth = static_cast<double>(plot.width()) / groups;
    // Bars share the middle 80 percent of a group. In a plot 300 wide with three groups, each has
    // 100, with 10 free on either side; four series then get 20 each.
    const double barWidth = groupWidth * 0.8 / series;
    for (size_t g = 0; g < groups; ++g) {
        const double left = plot.left() + g * groupWidth + groupWidth * 0.1;
        for (size_t s = 0; s < data.series.size(); ++s) {
            // A negative value is drawn as a bar of no height, since the plot ends at zero.
            const double value = std::max<double>(data.Value(g, s), 0);
            // One pixel less than its share keeps neighbouring bars apart, but a bar is never
            // thinner than one pixel.
            const QRectF bar(left + s * barWidth, yOf(value), std::max(barWidth - 1, 1.0),
                             plot.bottom() - yOf(value));
            painter.fillRect(bar, kSeriesColors[s % std::size(kSeriesColors)]);
        }
        const QRect label(static_cast<int>(plot.left() + g * groupWidth), plot.bottom() + 2,
                          static_cast<int>(groupWidth), metrics.height());
        painter.drawText(
            label, Qt::AlignHCenter | Qt::AlignTop,
            metrics.elidedText(display::ToQt(data.groups[g]), Qt::ElideRight, label.width()));
    }
}

void BarChartWidget::SetData(BarData values) {
    m_data = std::move(values);
    // Only asks for a repaint; the drawing happens when Qt calls paintEvent.
    update();
}

void BarChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawBars(painter, rect(), m_data);
}

}  // namespace marquent::chartsrv
