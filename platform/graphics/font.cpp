/*
 * Asks the current display to measure a font, and answers zeros while there is none. A text counts
 * as one line, whatever its length.
 */
#include "platform/graphics/font.h"

#include "platform/graphics/screen.h"

namespace marquent {

TEXTMETRIC CFont::Metrics() const {
    if (!CurrentDisplay())
        return {};
    const display::FontMetrics metrics = CurrentDisplay()->Metrics(m_font);
    return {metrics.ascent + metrics.descent, metrics.ascent, metrics.leading,
            metrics.averageWidth};
}

CSize CFont::Extent(std::string_view text) const {
    if (!CurrentDisplay())
        return {};
    return {CurrentDisplay()->TextWidth(m_font, text), Metrics().tmHeight};
}

}  // namespace marquent
