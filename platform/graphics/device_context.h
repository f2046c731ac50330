// Drawing. Pens, brushes and fonts are plain values that a context copies, so there is nothing to
// select back or delete. A context whose window has gone, or that has no display, draws nothing.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/graphics/colors.h"
#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"

namespace marquent {

enum PenStyle { PS_SOLID, PS_DOT };

struct CPen {
    COLORREF color = kBlack;
    int width = 1;
    PenStyle style = PS_SOLID;
};
inline constexpr CPen kNullPen{kNoColor};

struct CBrush {
    COLORREF color = kWhite;
};
inline constexpr CBrush kNullBrush{kNoColor};

enum RasterOp { R2_COPYPEN, R2_NOT };
enum TextAlign { TA_LEFT, TA_CENTER, TA_RIGHT };
enum DeviceCap { HORZRES, VERTRES, LOGPIXELSY };

inline constexpr WORD DT_LEFT = 0x0000;
inline constexpr WORD DT_CENTER = 0x0001;
inline constexpr WORD DT_RIGHT = 0x0002;
inline constexpr WORD DT_VCENTER = 0x0004;
inline constexpr WORD DT_NOCLIP = 0x0100;
inline constexpr WORD DT_END_ELLIPSIS = 0x8000;

// One scale for both axes: the smaller of the two that the extents give. A negative viewport
// extent turns its axis round.
struct IsotropicMapping {
    CSize windowExtent;
    CSize viewportExtent;
    CPoint viewportOrigin;
};

class CDC {
public:
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    void SelectObject(const CPen& pen) { m_state.pen = pen; }
    void SelectObject(const CBrush& brush) { m_state.brush = brush; }
    void SelectObject(const CFont& font) { m_state.font = font; }
    void SetROP2(RasterOp operation) { m_state.inverts = operation == R2_NOT; }  // lines only
    void SetTextColor(COLORREF color) { m_state.textColor = color; }
    void SetBkColor(COLORREF color) { m_state.textBackground = color; }  // at first kNoColor
    void SetTextAlign(TextAlign align) { m_state.align = align; }        // for TextOut
    void IntersectClipRect(const CRect& area) { m_state.clip = m_state.clip.Intersection(area); }

    // Concerns lines, rectangles and pies; text and clipping are always in pixels.
    void SetMapping(std::optional<IsotropicMapping> mapping) { m_state.mapping = mapping; }

    // With the pen. A line stops one pixel short of its end; a polyline reaches its last point.
    void MoveTo(CPoint point) { m_position = point; }
    void LineTo(CPoint point);
    void Line(CPoint from, CPoint to);
    void Polyline(std::span<const CPoint> points);

    void FillRect(const CRect& area, COLORREF color);

    // With the pen and the brush. The outline lies inside the rectangle.
    void Rectangle(const CRect& area);

    // Anticlockwise, as it is seen, from the ray through `start` to the ray through `end`: the
    // whole ellipse when the two are the same.
    void Pie(const CRect& bounds, CPoint start, CPoint end);

    // Text is one line. `at` is on its top edge.
    void TextOut(CPoint at, std::string_view text);
    void TabbedTextOut(CPoint at, std::string_view text, int tabWidth);
    void DrawText(std::string_view text, const CRect& area, WORD format);
    CSize GetTextExtent(std::string_view text) const { return m_state.font.Extent(text); }
    TEXTMETRIC GetTextMetrics() const { return m_state.font.Metrics(); }

    void DrawPicture(const CRect& area, Picture picture, bool faded = false);
    void DrawIcon(CPoint at, std::string_view name, HINSTANCE module = kThisModule);

    // ScrollWindow also has the uncovered strip painted.
    void ScrollPixels(int dx, int dy, const CRect& area);

    // kNoColor outside the window and on paper.
    COLORREF GetPixel(CPoint point);

    int GetDeviceCaps(DeviceCap cap) const;

protected:
    CDC() = default;

    struct Target {
        display::Canvas* canvas = nullptr;
        CRect area;                       // on the canvas
        std::vector<display::Box> holes;  // child windows
        HWND window{};
    };
    virtual Target FindTarget() const = 0;

private:
    friend class SavedDC;

    struct State {
        CPen pen;
        CBrush brush;
        CFont font;
        bool inverts = false;
        COLORREF textColor = kBlack;
        COLORREF textBackground = kNoColor;
        TextAlign align = TA_LEFT;
        CRect clip = kEverywhere;
        std::optional<IsotropicMapping> mapping;
    };

    // The target with its clipping set; nothing if no pixel could change.
    std::optional<Target> Prepare() const;
    CPoint ToPixels(CPoint point) const;
    CRect ToPixels(const CRect& area) const;
    void StrokePixels(std::vector<CPoint> points);
    void FillPixels(const CRect& area, COLORREF color);

    State m_state;
    CPoint m_position;
};

using HDC = CDC*;

// Puts a context's pen, brush, font, colours, clipping and mapping back at the end of a scope.
class SavedDC {
public:
    explicit SavedDC(CDC& dc) : m_dc(dc), m_state(dc.m_state) {}
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;
    ~SavedDC() { m_dc.m_state = m_state; }

private:
    CDC& m_dc;
    CDC::State m_state;
};

// Draws in a window's client area at any time, around its visible child windows.
class CClientDC : public CDC {
public:
    explicit CClientDC(HWND window) : m_window(window) {}

private:
    Target FindTarget() const override;

    HWND m_window;
};

// For WM_PAINT: validates the window, erases what asked for it, and clips to what was invalid.
class CPaintDC : public CClientDC {
public:
    explicit CPaintDC(HWND window);
};

// For tests: is told of every text that is drawn, with no window when it goes on paper.
using TextObserver = std::function<void(HWND window, std::string_view text, const CRect& extent)>;
void SetTextObserver(TextObserver observer);

}  // namespace marquent
