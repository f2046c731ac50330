// Between a line's values and heights in a chart.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/system/types.h"

namespace marquent::trendpop {

// Its ends may be in either order.
struct YRange {
    SHORT from = 0;
    SHORT to = 100;

    static constexpr YRange Between(SHORT from, SHORT to) {
        if (from != to)
            return {from, to};
        return from < INT16_MAX ? YRange{from, static_cast<SHORT>(from + 1)} : YRange{0, to};
    }
    bool operator==(const YRange&) const = default;
};

// Without its fraction, and held within what a SHORT can say.
inline SHORT Saturated(double value) {
    return static_cast<SHORT>(std::clamp<double>(value, INT16_MIN, INT16_MAX));
}

struct YScale {
    int height;
    YRange range;
    bool logScale;

    // Pixels above the chart's bottom edge: 1 for `from`, and `height` for `to` and beyond.
    int iScaleValue(double value) const;

    // The value at such a height, to a hundredth and limited to 0..100.
    double dUnscaleY(int pixels) const;
};

}  // namespace marquent::trendpop
