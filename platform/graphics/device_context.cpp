/*
 * Turns drawing in a window's own coordinates into calls on a display canvas. A drawing method
 * maps its points to pixels, asks Prepare for a target with its clipping set, and shifts the
 * result by the place of the window on that canvas; without a target it draws nothing. Pen, brush,
 * font, clip and mapping are read from m_state at the moment of each call, so they must be set
 * beforehand. FindTarget is the one part that depends on the kind of context.
 */
#include "platform/graphics/device_context.h"

#include <cmath>
#include <numbers>

#include "platform/graphics/icon.h"
#include "platform/graphics/peers.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

constexpr int kIconSize = 32;
constexpr double kFullCircle = 360;
constexpr std::string_view kEllipsis = "...";

TextObserver g_textObserver;

// A wild coordinate must not overflow, or have the display walk a line of a billion pixels.
CPoint Bounded(double x, double y) {
    const auto bound = [](double value) {
        return static_cast<int>(
            std::lround(std::clamp<double>(value, kEverywhere.left, kEverywhere.right)));
    };
    return {bound(x), bound(y)};
}

// With an origin at (100, 50), a rectangle at (10, 10) lands at (110, 60).
display::Box OnCanvas(const CRect& area, const CRect& origin) {
    return area.Moved(origin.left, origin.top).ToBox();
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// In UTF-8 the bytes after the first of a character have 10 as their top two bits: 0xA9 gives 0x80
// here, while the lead byte 0xC3 gives 0xC0.
bool IsUtf8Continuation(char byte) {
    return (static_cast<BYTE>(byte) & 0xC0) == 0x80;
}

// Text that fits is returned whole. Otherwise bytes are taken off the end until the rest fits
// together with the ellipsis. In a very narrow width only the ellipsis is left, even if that is
// too wide itself.
std::string Shortened(std::string_view text, const CFont& font, int width) {
    if (font.Extent(text).cx <= width)
        return std::string(text);
    const int room = width - font.Extent(kEllipsis).cx;
    // Counting at least one pixel to a byte, no more than `width` bytes can fit, so a text of
    // 10000 bytes in 80 pixels is measured from 80 downwards and not from its end. The subtraction
    // needs a text that is not empty, which DrawText ensures.
    size_t length = std::min(text.size() - 1, static_cast<size_t>(std::max(width, 0)));
    // text[length] is the first byte to be dropped; if it continues a character, cutting there
    // would split that character.
    while (length > 0 &&
           (IsUtf8Continuation(text[length]) || font.Extent(text.substr(0, length)).cx > room))
        --length;
    return std::string(text.substr(0, length)).append(kEllipsis);
}

}  // namespace

void SetTextObserver(TextObserver observer) {
    g_textObserver = std::move(observer);
}

// Clips to the part of m_state.clip that lies inside the window, whose own area starts at (0, 0).
// The canvas can be shared with other windows, so clipping and holes are set again before each
// drawing call and not just once per context.
std::optional<CDC::Target> CDC::Prepare() const {
    Target target = FindTarget();
    const CRect clip = m_state.clip.Intersection(CRect::At({}, target.area.Size()));
    if (!target.canvas || clip.IsEmpty())
        return std::nullopt;
    target.canvas->Clip(OnCanvas(clip, target.area), target.holes);
    return target;
}

// Scales both axes by the smaller factor but keeps the sign of each. A window extent of 100 by 100
// and a viewport of 200 by -300 give 2 and -3, hence 2 and -2; with the origin at (0, 300), the
// point (10, 20) becomes (20, 260).
CPoint CDC::ToPixels(CPoint point) const {
    if (!m_state.mapping)
        return Bounded(point.x, point.y);
    const auto& [window, viewport, origin] = *m_state.mapping;
    // A zero extent has no scale and would divide by zero, so every point falls on the origin.
    if (window.cx == 0 || window.cy == 0)
        return origin;
    const double scaleX = static_cast<double>(viewport.cx) / window.cx;
    const double scaleY = static_cast<double>(viewport.cy) / window.cy;
    const double scale = std::min(std::abs(scaleX), std::abs(scaleY));
    return Bounded(origin.x + point.x * std::copysign(scale, scaleX),
                   origin.y + point.y * std::copysign(scale, scaleY));
}

CRect CDC::ToPixels(const CRect& area) const {
    const CPoint a = ToPixels(area.TopLeft());
    const CPoint b = ToPixels(CPoint{area.right, area.bottom});
    // A mapping can turn an axis round, so its corners are put back in order below. Without one, a
    // rectangle given back to front stays that way.
    if (!m_state.mapping)
        return {a.x, a.y, b.x, b.y};
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Takes points in the window's pixels, already mapped. The pen's width is not scaled by the
// mapping, and a width below 1 counts as 1.
void CDC::StrokePixels(std::vector<CPoint> points) {
    const CPen& pen = m_state.pen;
    const std::optional<Target> target = pen.color == kNoColor ? std::nullopt : Prepare();
    if (!target)
        return;
    for (CPoint& point : points)
        point = {point.x + target->area.left, point.y + target->area.top};
    target->canvas->Polyline(
        points, {InkOf(pen.color), std::max(pen.width, 1), pen.style == PS_DOT, m_state.inverts});
}

void CDC::FillPixels(const CRect& area, COLORREF color) {
    if (color == kNoColor || area.IsEmpty())
        return;
    if (const std::optional<Target> target = Prepare())
        target->canvas->Fill(OnCanvas(area, target->area), InkOf(color));
}

void CDC::LineTo(CPoint point) {
    // The position is kept unmapped and moves on even when nothing is drawn, so a chain of LineTo
    // calls stays connected.
    const CPoint from = ToPixels(std::exchange(m_position, point));
    CPoint to = ToPixels(point);
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    if (dx == 0 && dy == 0)
        return;
    // Takes one pixel off along the longer axis, or off both when they are equal, since the canvas
    // draws the last point too. From (0, 0), a line to (5, 2) ends at (4, 2) and one to (5, 5) at
    // (4, 4).
    if (std::abs(dx) >= std::abs(dy))
        to.x -= Sign(dx);
    if (std::abs(dy) >= std::abs(dx))
        to.y -= Sign(dy);
    StrokePixels({from, to});
}

void CDC::Line(CPoint from, CPoint to) {
    MoveTo(from);
    LineTo(to);
}

void CDC::Polyline(std::span<const CPoint> points) {
    std::vector<CPoint> pixels;
    pixels.reserve(points.size());
    for (const CPoint point : points)
        pixels.push_back(ToPixels(point));
    StrokePixels(std::move(pixels));
}

void CDC::FillRect(const CRect& area, COLORREF color) {
    FillPixels(ToPixels(area), color);
}

void CDC::Rectangle(const CRect& area) {
    const CRect pixels = ToPixels(area);
    if (pixels.IsEmpty())
        return;
    // The fill comes first, as the outline covers its outermost pixels.
    FillPixels(pixels, m_state.brush.color);
    // Right and bottom lie just outside the rectangle: one from 0 to 10 has its outline at 0 and
    // 9.
    const int right = pixels.right - 1;
    const int bottom = pixels.bottom - 1;
    StrokePixels({pixels.TopLeft(),
                  {right, pixels.top},
                  {right, bottom},
                  {pixels.left, bottom},
                  pixels.TopLeft()});
}

void CDC::Pie(const CRect& bounds, CPoint start, CPoint end) {
    const CRect pixels = ToPixels(bounds);
    const std::optional<Target> target = pixels.IsEmpty() ? std::nullopt : Prepare();
    if (!target)
        return;
    // The rays are taken before rounding to pixels, which would merge those of a thin slice.
    const CPoint far = ToPixels(CPoint{kEverywhere.right, kEverywhere.bottom});
    // Comparing where a far point and the origin land shows which way each axis runs under the
    // mapping.
    const CPoint origin = ToPixels(CPoint{});
    // Gives the angle in degrees, anticlockwise from the right, as if the ellipse were stretched
    // to a circle. The y is negated because pixels count downwards: a point straight above the
    // centre on the screen is at 90.
    const auto angleOf = [&](CPoint point) {
        const double x = (point.x - (bounds.left + bounds.right) / 2.0) * Sign(far.x - origin.x);
        const double y = (point.y - (bounds.top + bounds.bottom) / 2.0) * Sign(far.y - origin.y);
        return std::atan2(-y / pixels.Height(), x / pixels.Width()) * 180 / std::numbers::pi;
    };
    // Two angles can differ by anything from -360 to 360, so a full circle is added before the
    // remainder is taken. From 90 to -90 is -180, which becomes 180. Equal rays give 0, drawn
    // below as the whole ellipse.
    const double sweep = std::fmod(angleOf(end) - angleOf(start) + kFullCircle, kFullCircle);
    target->canvas->Pie(OnCanvas(pixels, target->area), angleOf(start),
                        sweep > 0 ? sweep : kFullCircle, InkOf(m_state.brush.color),
                        InkOf(m_state.pen.color));
}

void CDC::TextOut(CPoint at, std::string_view text) {
    const std::optional<Target> target = text.empty() ? std::nullopt : Prepare();
    if (!target)
        return;
    const CSize size = GetTextExtent(text);
    at = Bounded(at.x, at.y);
    // A text 50 pixels wide at x = 100 starts at 75 when centred and at 50 when aligned right.
    if (m_state.align != TA_LEFT)
        at.x -= m_state.align == TA_CENTER ? size.cx / 2 : size.cx;
    const CRect extent = CRect::At(at, size);
    const display::Box box = OnCanvas(extent, target->area);
    if (m_state.textBackground != kNoColor)
        target->canvas->Fill(box, InkOf(m_state.textBackground));
    // The canvas wants the baseline, which lies the font's ascent below the top edge.
    target->canvas->Text({box.x, box.y + GetTextMetrics().tmAscent}, text,
                         m_state.font.ForDisplay(), InkOf(m_state.textColor));
    // The observer gets the extent in the window's coordinates, not the canvas's, and hears
    // nothing of text for which Prepare found no target.
    if (g_textObserver)
        g_textObserver(target->window, text, extent);
}

// Each piece starts at the next tab stop strictly beyond the end of the one before. With stops
// every 40 pixels, a piece 30 wide is followed at 40, and one exactly 40 wide at 80. The width is
// raised to 1 so that the division cannot be by zero.
void CDC::TabbedTextOut(CPoint at, std::string_view text, int tabWidth) {
    tabWidth = std::max(tabWidth, 1);
    int offset = 0;
    for (const std::string_view piece : Split(text, '\t')) {
        TextOut({at.x + offset, at.y}, piece);
        offset = ((offset + GetTextExtent(piece).cx) / tabWidth + 1) * tabWidth;
    }
}

void CDC::DrawText(std::string_view text, const CRect& area, WORD format) {
    if (text.empty())
        return;
    // Brings back the caller's clip and alignment, both of which change below.
    const SavedDC saved(*this);
    if (!(format & DT_NOCLIP))
        IntersectClipRect(area);
    CPoint at = area.TopLeft();
    SetTextAlign(TA_LEFT);
    // The anchor moves along with the alignment, to the middle or the right edge. If both flags
    // are set, DT_CENTER wins.
    if (format & (DT_CENTER | DT_RIGHT)) {
        SetTextAlign(format & DT_CENTER ? TA_CENTER : TA_RIGHT);
        at.x = format & DT_CENTER ? area.Center().x : area.right;
    }
    if (format & DT_VCENTER)
        at.y += (area.Height() - GetTextMetrics().tmHeight) / 2;
    if (format & DT_END_ELLIPSIS)
        TextOut(at, Shortened(text, m_state.font, area.Width()));
    else
        TextOut(at, text);
}

void CDC::DrawPicture(const CRect& area, Picture picture, bool faded) {
    if (const std::optional<Target> target = Prepare())
        target->canvas->Draw(OnCanvas(area, target->area), picture, faded);
}

void CDC::DrawIcon(CPoint at, std::string_view name, HINSTANCE module) {
    DrawPicture(CRect::At(at, {kIconSize, kIconSize}), FindIcon(name, module));
}

void CDC::ScrollPixels(int dx, int dy, const CRect& area) {
    if (const std::optional<Target> target = Prepare())
        target->canvas->Scroll(OnCanvas(area, target->area), Bounded(dx, dy));
}

// Uses FindTarget and not Prepare, so the context's clip has no influence on what can be read, and
// the canvas's clipping stays as it is.
COLORREF CDC::GetPixel(CPoint point) {
    const Target target = FindTarget();
    const CPoint onCanvas{point.x + target.area.left, point.y + target.area.top};
    if (!target.canvas || !target.area.Contains(onCanvas))
        return kNoColor;
    return ColorOf(target.canvas->Pixel(onCanvas));
}

int CDC::GetDeviceCaps(DeviceCap cap) const {
    if (cap == LOGPIXELSY)
        return display::kPixelsPerInch;
    const CRect area = FindTarget().area;
    return cap == HORZRES ? area.Width() : area.Height();
}

// Children draw on a surface shared with their parent, so a hidden child gets no target; otherwise
// it would paint over what is visible there. A hidden top-level window can still be drawn in.
CDC::Target CClientDC::FindTarget() const {
    display::Surface* surface = graphics::SurfaceOf(m_window);
    const bool isChild = GetWindowStyle(m_window) & WS_CHILD;
    if (!surface || (isChild && !IsWindowVisible(m_window)))
        return {};
    Target target{&surface->Image(), graphics::AreaOnSurface(m_window), {}, m_window};
    for (const HWND child : ChildWindows(m_window)) {
        // Controls float above the image, and show what is drawn behind their corners.
        if (IsWindowVisible(child) && !graphics::PeerOf(child)->controlKind)
            target.holes.push_back(graphics::AreaOnSurface(child).ToBox());
    }
    return target;
}

CPaintDC::CPaintDC(HWND window) : CClientDC(window) {
    graphics::Peer* peer = graphics::PeerOf(window);
    if (!peer)
        return;
    // The invalid area is cleared as it is read, before any painting, so an area invalidated while
    // painting goes on is kept for the next round. The clip must be set before the erasing, which
    // would otherwise wipe the whole client area.
    IntersectClipRect(std::exchange(peer->invalid, {}));
    if (std::exchange(peer->erase, false))
        FillRect(GetClientRect(window), graphics::BackgroundOf(window));
}

}  // namespace marquent
