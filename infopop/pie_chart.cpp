// The pie of a value popup, with its legend.
#include "infopop/pie_chart.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/font.h"
#include "platform/system/text.h"
#include "popups/frame/popup_app.h"

namespace marquent::infopop {
namespace {

constexpr COLORREF kSliceColors[kMaxSlices] = {
    RGB(192, 0, 0),   RGB(0, 192, 0),   RGB(0, 192, 192), RGB(192, 0, 192),
    RGB(0, 255, 255), RGB(255, 0, 255), RGB(255, 255, 0), RGB(128, 128, 128),
    RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(0, 128, 128), RGB(128, 128, 0),
    RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),   RGB(192, 192, 0),
};

constexpr CFont kLegendFont = CFont::Points(6, CFont::FW_BOLD);
constexpr double kFullTurn = 2 * std::numbers::pi;
constexpr int kPieRadius = 100;
constexpr int kLeastArc = 2;  // pixels of circumference, below which a slice is not drawn
constexpr int kLargestPie = 100;

std::string FirstWord(const std::string& label) {
    return label.substr(0, label.find(' '));
}

std::string SliceLabel(const Slice& slice) {
    return slice.value ? slice.value->label : "others";
}

// What a legend box says: the share, or the count.
std::string LegendText(const Slice& slice, uint64_t total, bool percent, bool first) {
    if (percent) {
        // Rounds to the nearest whole number: 2 of 3 gives 66.7 + 0.5, cut to 67. Shares are
        // rounded one by one, so they need not add up to 100.
        const int share = total ? static_cast<int>(slice.count * 100.0 / total + 0.5) : 0;
        return Format("%d", share) + (first ? " %" : "");
    }
    // A merged slice has no record, and a record has no converted value before its first reply, so
    // both fall back to the bare count.
    if (slice.value && slice.value->converted && slice.index != kOthers)
        return slice.value->Text();
    return Format("%u", slice.count);
}

}  // namespace

std::vector<Slice> PrepareSlices(std::span<const ValueRecord> values, size_t wanted,
                                 CounterMode mode, bool baseline) {
    std::vector<Slice> slices;
    for (size_t index = 0; index < std::min(values.size(), kMaxSlices); ++index) {
        if (values[index].IsCounter())
            slices.push_back({&values[index], ShownCount(values[index].counter, mode, baseline),
                              static_cast<BYTE>(index)});
    }
    // Equal counts keep the order of the group, so that they do not change places from one drawing
    // to the next.
    std::ranges::stable_sort(slices, std::greater{}, &Slice::count);
    if (wanted == 0 || wanted >= slices.size())
        return slices;
    // The sum of sixteen counters fits 64 bits, but not always 32.
    uint64_t others = 0;
    // The last place is given up to the merged slice, so merging starts at wanted - 1. Counts of
    // 50, 30, 15 and 5 with three wanted become 50, 30 and others with 20.
    for (size_t index = wanted - 1; index < slices.size(); ++index)
        others += slices[index].count;
    slices.resize(wanted);
    slices.back() = {nullptr, static_cast<DWORD>(std::min<uint64_t>(others, UINT32_MAX)), kOthers};
    return slices;
}

// The colour follows the value's place in the group and not its rank, so a counter keeps its
// colour when another overtakes it.
COLORREF SliceColor(const Slice& slice) {
    return slice.index == kOthers ? kBlack : kSliceColors[slice.index % kMaxSlices];
}

void CPopWnd::vDrawPieChart(CDC& dc, RedrawTarget target, bool first) {
    const bool inOwner = target == kRedrawOwner && !first;
    const CRect area = inOwner ? CRect::From(Descriptor().rcOwner) : ContentRect();
    m_sized = true;
    const SavedDC saved(dc);
    dc.IntersectClipRect(area);
    dc.SetBkColor(kNoColor);
    dc.SelectObject(kNullPen);
    dc.SelectObject(kLegendFont);
    const int c = std::max(dc.GetTextMetrics().tmAveCharWidth, 1);
    const int l = dc.GetTextMetrics().LineHeight();

    // Each row takes a line and 4 pixels: a height of 200 with lines of 12 holds 196 / 16 = 12
    // rows. The lower bound of 0 matters because the result is converted to size_t, where a
    // negative number would become huge.
    const int rows = std::max((area.Height() - 4) / (l + 4), 0);
    const size_t wanted = std::min({m_values.size(), static_cast<size_t>(rows), kMaxSlices});
    // PrepareSlices takes 0 as no limit, so an area without room for a single row has to be caught
    // here.
    const std::vector<Slice> slices =
        wanted > 0 ? PrepareSlices(m_values, wanted, m_counterMode, m_baseline)
                   : std::vector<Slice>{};

    // Running totals in 64 bits, so that a large count cannot push the later slices round.
    std::vector<uint64_t> totals{0};
    for (const Slice& slice : slices)
        totals.push_back(totals.back() + slice.count);
    const uint64_t total = totals.back();
    const bool percent = Has(kOptionPercent);

    // A number gets a character's room to spare, so that the box's frame does not touch it.
    int valueColumn = dc.GetTextExtent("999 %").cx;
    size_t longestLabel = 0;
    int longestWord = 0;
    for (const Slice& slice : slices) {
        if (!percent)
            valueColumn = std::max(valueColumn,
                                   dc.GetTextExtent(LegendText(slice, total, false, false)).cx + c);
        longestLabel = std::max(longestLabel, SliceLabel(slice).size());
        longestWord = std::max(longestWord, dc.GetTextExtent(FirstWord(SliceLabel(slice))).cx);
    }

    // t is the width still free on the left as columns are taken from the right: first the
    // numbers, then the labels, and the rest is the pie's. Once it is used up, everything that
    // would follow is left out. A width of 344 with 40 for the numbers leaves 300, and a
    // labelColumn of 62 then leaves 234, or 226 for the pie.
    int t = area.Width() - valueColumn - 4;
    const int p = std::min(area.Height() - 8, kLargestPie);
    const int u = t - p - 4;
    const bool whole = !inOwner && longestWord <= u;
    const size_t allowed = whole ? std::min(longestLabel, static_cast<size_t>(u / c + 0.5)) : 0;
    const auto cut = [&](const Slice& slice) {
        const std::string label = SliceLabel(slice);
        return whole ? label.substr(0, allowed) : FirstWord(label);
    };
    int labelColumn = 0;
    for (const Slice& slice : slices)
        labelColumn = std::max(labelColumn, dc.GetTextExtent(cut(slice)).cx);
    labelColumn += 2;

    const CRect legend{std::max(area.right - labelColumn - valueColumn - 8, area.left),
                       area.top + 4, area.right - 4, area.bottom - 4};
    if (t > 0) {
        dc.FillRect(legend.Inflated(1, 1), kLightGrey);
        for (size_t k = 0; k < slices.size(); ++k) {
            const int top = area.top + 4 + static_cast<int>(k) * (l + 4);
            const CRect box{area.right - 4 - valueColumn, top, area.right - 4, top + l};
            dc.FillRect(box, SliceColor(slices[k]));
            vDrawFrame3D(dc, box, kFrameSunken);
            dc.SetTextColor(slices[k].index == kOthers ? kWhite : kBlack);
            dc.DrawText(LegendText(slices[k], total, percent, k == 0), box, DT_CENTER | DT_VCENTER);
        }
    }
    t -= labelColumn + 4;
    if (t > 0) {
        dc.SetTextColor(kBlack);
        for (size_t k = 0; k < slices.size(); ++k)
            dc.TextOut({area.left + t, area.top + 4 + static_cast<int>(k) * (l + 4)},
                       cut(slices[k]));
    }
    t -= 8;
    const CRect pieArea =
        CRect{area.left, area.top, area.right - labelColumn - valueColumn - 4, area.bottom}
            .Inflated(-3, -3);
    dc.FillRect(pieArea, kLightGrey);
    if (t <= 0)
        return;
    if (total == 0) {
        dc.SetTextColor(kBlack);
        dc.DrawText("No Statistics", slices.empty() ? area : legend, DT_CENTER | DT_VCENTER);
        return;
    }
    const int d = std::min(area.Height() - 8, t);
    // The negative viewport height turns y upwards, so growing angles run counterclockwise, and
    // the origin is the middle of the pie. The isotropic mode lets the smaller extent set the
    // scale for both axes, which keeps the pie round.
    dc.SetMapping(IsotropicMapping{
        {400, 400}, {t, 8 - area.Height()}, {area.left + t / 2 + 4, (area.top + area.bottom) / 2}});
    const auto pointAt = [&](uint64_t sum) {
        const double a = kFullTurn * static_cast<double>(sum) / static_cast<double>(total);
        return CPoint{static_cast<int>(std::lround(std::cos(a) * kPieRadius)),
                      static_cast<int>(std::lround(std::sin(a) * kPieRadius))};
    };
    for (size_t k = 0; k < slices.size(); ++k) {
        // With d = 192 and a total of 1000, a count of 3 makes an arc of 1.8 pixels and is
        // skipped, while 4 makes 2.4 and is drawn. A skipped slice keeps its legend row, and its
        // angle stays empty because totals includes it.
        if (static_cast<double>(slices[k].count) / total * d * kFullTurn / 2.0 < kLeastArc)
            continue;
        dc.SelectObject(CBrush{SliceColor(slices[k])});
        dc.Pie({-200, 200, 200, -200}, pointAt(totals[k]), pointAt(totals[k + 1]));
    }
}

}  // namespace marquent::infopop
