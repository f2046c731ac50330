/*
 * Maps values to pixel heights, and back by searching with that same mapping, so reversed ranges
 * and the log curve need no inverse formula.
 */
#include "trendpop/y_scale.h"

namespace marquent::trendpop {

int YScale::iScaleValue(double value) const {
    const YRange ends = YRange::Between(range.from, range.to);
    const double linear = (value - ends.from) / (ends.to - ends.from);
    // NaN counts as `from`; values before `from` go negative, down to -1.
    double share = std::isnan(linear) ? 0 : std::clamp(linear, -1.0, 1.0);
    if (logScale)
        share = std::copysign(std::sqrt(std::abs(share * (2 - share))), share);
    return std::min(static_cast<int>(std::lround((height - 1) * share)) + 1, height);
}

// Finds one decimal place after the other: the last step that still lies below the height.
double YScale::dUnscaleY(int pixels) const {
    constexpr int kDigits = 10;
    const int direction = range.to < range.from ? -1 : 1;
    int hundredths = range.from * 100;
    for (const int place : {100, 10, 1}) {
        const int step = direction * place;
        const int mostSteps = place == 100 ? std::abs(range.to - range.from) + 1 : kDigits;
        int steps = 0;
        while (steps < mostSteps && iScaleValue((hundredths + steps * step) / 100.0) < pixels)
            ++steps;
        // Steps back to the last value below the height: for pixel 51 of 101 over 0..100, 50 whole
        // steps leave 49.00 for the tenths to refine.
        hundredths += (steps - 1) * step;
    }
    return std::clamp(hundredths / 100.0, 0.0, 100.0);
}

}  // namespace marquent::trendpop
