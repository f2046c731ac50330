#pragma once

#include <string_view>

#include "platform/graphics/geometry.h"

namespace marquent {

struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;

    int LineHeight() const { return tmHeight + tmExternalLeading; }
};

// The one typeface, a sans serif with the widths of Arial, at a size and weight. A plain value.
class CFont {
public:
    enum Weight { FW_NORMAL = 400, FW_BOLD = 700 };

    // The dialogs' font.
    constexpr CFont() = default;

    // A negative height is that of the characters, a positive one that of their cell, in pixels.
    constexpr explicit CFont(int height, Weight weight = FW_NORMAL)
        : m_font{height < 0 ? -height : height * kCharacterPercentOfCell / 100, weight == FW_BOLD} {
    }

    // Right for the screen and for a printer alike, since both have one resolution.
    static constexpr CFont Points(int points, Weight weight = FW_NORMAL) {
        return CFont(-(display::kPixelsPerInch * points + kPointsPerInch / 2) / kPointsPerInch,
                     weight);
    }

    // Zeros while the display is not open.
    TEXTMETRIC Metrics() const;
    CSize Extent(std::string_view text) const;

    constexpr display::Font ForDisplay() const { return m_font; }

    static constexpr int kPointsPerInch = 72;

private:
    static constexpr int kCharacterPercentOfCell = 93;

    display::Font m_font;
};

}  // namespace marquent
