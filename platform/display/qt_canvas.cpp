/*
 * Draws boxes, lines, pies, text and small vector pictures with a QPainter that stays open between
 * calls. Whatever a method changes in that painter therefore lasts, unless it is put back. The
 * drawing methods end by reporting the area they may have changed through OnChanged. ImageCanvas
 * points the painter at an image, which it replaces when the size or the screen's scale changes,
 * and it can move or read back what was drawn.
 */
#include "platform/display/qt_canvas.h"

#include <QPainterPath>
#include <array>
#include <sstream>

#include "platform/display/conversions.h"

namespace marquent::display {
namespace {

constexpr double kFadedOpacity = 0.3;
constexpr int kAngleUnitsPerDegree = 16;

// Numbers that are missing or unreadable become 0. The stream has then failed, which also ends the
// loop in ParsePath.
template <size_t Count>
std::array<double, Count> ReadNumbers(std::istream& steps) {
    std::array<double, Count> numbers{};
    for (double& number : numbers)
        steps >> number;
    return numbers;
}

// Each step is a letter followed by its numbers, so "M 2 3 L 8 3 Z" draws from (2, 3) to (8, 3)
// and back. A letter that is not known is skipped.
QPainterPath ParsePath(const char* text) {
    QPainterPath path;
    std::istringstream steps(text);
    for (char step = 0; steps >> step;) {
        if (step == 'M') {
            const auto [x, y] = ReadNumbers<2>(steps);
            path.moveTo(x, y);
        } else if (step == 'L') {
            const auto [x, y] = ReadNumbers<2>(steps);
            path.lineTo(x, y);
        } else if (step == 'C') {
            const auto [x1, y1, x2, y2, x, y] = ReadNumbers<6>(steps);
            path.cubicTo(x1, y1, x2, y2, x, y);
        } else if (step == 'R') {
            const auto [x, y, width, height, radius] = ReadNumbers<5>(steps);
            path.addRoundedRect(x, y, width, height, radius, radius);
        } else if (step == 'O') {
            const auto [x, y, radius] = ReadNumbers<3>(steps);
            path.addEllipse(QPointF(x, y), radius, radius);
        } else if (step == 'Z') {
            path.closeSubpath();
        }
    }
    return path;
}

QBrush BrushOf(Ink ink) {
    return ink == kNoInk ? QBrush() : QBrush(QColor(ink));
}

QPen SmoothPenOf(Ink ink, double width) {
    if (ink == kNoInk)
        return {Qt::NoPen};
    return {QColor(ink), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
}

// Leaves the painter moved, scaled and antialiased, so a caller that goes on using it must save it
// before and restore it after. The move comes before the scaling, or the area's corner would be
// scaled too.
void PaintPicture(QPainter& painter, const QRect& area, Picture picture) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(area.topLeft());
    painter.scale(area.width() / double{kPictureSize}, area.height() / double{kPictureSize});
    for (const Shape& shape : picture) {
        painter.setBrush(BrushOf(shape.fill));
        painter.setPen(SmoothPenOf(shape.stroke, shape.strokeWidth));
        painter.drawPath(ParsePath(shape.path));
    }
}

Ink Greyed(Ink ink) {
    constexpr Ink kAllChannels = 0x010101;
    // The multiplication copies one grey value into all three channels: 0x80 becomes 0x808080. No
    // ink stays no ink, so that a shape without a fill does not gain one.
    return ink == kNoInk ? ink : static_cast<Ink>(qGray(ink)) * kAllChannels;
}

}  // namespace

void QtCanvas::Clip(Box box, std::span<const Box> holes) {
    // Kept as well as set, because the methods that do not work out their own extent report the
    // bounds of this region as changed.
    m_clip = ToQt(box);
    for (const Box& hole : holes)
        m_clip -= ToQt(hole);
    m_painter.setClipRegion(m_clip);
}

void QtCanvas::Fill(Box box, Ink ink) {
    m_painter.fillRect(ToQt(box), QColor(ink));
    OnChanged(ToQt(box));
}

void QtCanvas::Polyline(std::span<const Point> points, const Stroke& stroke) {
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const Point& point : points)
        polygon.append({point.x, point.y});

    // White combined by exclusive or flips every colour bit, so drawing the same line again brings
    // back what was there.
    QPen pen(stroke.inverts ? QColor(Qt::white) : QColor(stroke.ink), stroke.width);
    if (stroke.dotted) {
        pen.setCapStyle(Qt::FlatCap);
        // Counted in pen widths: a dot of one and a gap of three. Other caps than flat ones would
        // stretch the dots into the gaps.
        pen.setDashPattern({1, 3});
    }
    m_painter.setPen(pen);
    if (stroke.inverts)
        m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (stroke.width == 1) {
        m_painter.drawPolyline(polygon);
    } else {
        // Outlining a wide, jagged line as one shape takes many times longer than its segments.
        QList<QLine> segments;
        for (qsizetype i = 1; i < polygon.size(); ++i)
            segments.append({polygon[i - 1], polygon[i]});
        m_painter.drawLines(segments);
    }
    // The painter outlives this call, and later drawing would be inverted too if the mode stayed.
    if (stroke.inverts)
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    OnChanged(m_clip.boundingRect());
}

void QtCanvas::Pie(Box box, double start, double sweep, Ink fill, Ink outline) {
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setBrush(BrushOf(fill));
    m_painter.setPen(SmoothPenOf(outline, 1));
    // Qt wants sixteenths of a degree, so a sweep of 90 degrees is passed as 1440.
    m_painter.drawPie(ToQt(box), qRound(start * kAngleUnitsPerDegree),
                      qRound(sweep * kAngleUnitsPerDegree));
    m_painter.restore();
    OnChanged(m_clip.boundingRect());
}

void QtCanvas::Text(Point baseline, std::string_view text, Font font, Ink ink) {
    m_painter.setFont(ToQt(font));
    m_painter.setPen(QColor(ink));
    m_painter.drawText(baseline.x, baseline.y, ToQt(text));
    OnChanged(m_clip.boundingRect());
}

void QtCanvas::Draw(Box box, Picture picture, bool faded) {
    // A copy, since greying changes the shapes and the caller's picture must keep its colours.
    std::vector<Shape> shapes(picture.begin(), picture.end());
    m_painter.save();
    if (faded) {
        m_painter.setOpacity(kFadedOpacity);
        for (Shape& shape : shapes)
            shape = {shape.path, Greyed(shape.fill), Greyed(shape.stroke), shape.strokeWidth};
    }
    PaintPicture(m_painter, ToQt(box), shapes);
    m_painter.restore();
    OnChanged(ToQt(box));
}

ImageCanvas::ImageCanvas(QWidget& widget, QColor background)
    : m_widget(widget), m_background(background) {
    // Gives the painter an image at once, so that it is active before the first real size is
    // known.
    Resize({1, 1});
}

ImageCanvas::~ImageCanvas() {
    // The image is destroyed right after this, and no painter may still be active on it then.
    Painter().end();
}

void ImageCanvas::Resize(QSize size) {
    const int scale = qRound(m_widget.devicePixelRatio());
    // A ratio of 1.5 is rounded to 2, so a size of 100 by 50 gets 200 by 100 pixels. The lower
    // bound of 1 by 1 keeps the image from being null.
    const QSize pixels = size.expandedTo({1, 1}) * scale;
    if (pixels == m_image.size())
        return;
    QImage resized(pixels, QImage::Format_RGB32);
    // If there is no memory for the new image, the old one and its painter stay in use.
    if (resized.isNull())
        return;
    resized.setDevicePixelRatio(scale);
    resized.fill(m_background);
    if (Painter().isActive())
        Painter().end();
    // The painter must have left the old image before the swap. Afterwards `resized` holds the old
    // image, which is drawn at the top left over the background. Since begin() resets the painter,
    // the clip has to be set anew before further drawing.
    m_image.swap(resized);
    Painter().begin(&m_image);
    Painter().drawImage(0, 0, resized);
}

void ImageCanvas::Scroll(Box box, Point by) {
    const QRect area = ToQt(box);
    // Copied first because source and target overlap. The strip that the move uncovers keeps its
    // old pixels: after a move up by 10, the lowest 10 rows are still to be redrawn by the caller.
    const QImage moved = m_image.copy({area.topLeft() * Scale(), area.size() * Scale()});
    Painter().save();
    Painter().setClipRect(area, Qt::IntersectClip);
    Painter().drawImage(area.translated(by.x, by.y), moved);
    Painter().restore();
    OnChanged(area);
}

Ink ImageCanvas::Pixel(Point point) {
    const QPoint pixel = QPoint(point.x, point.y) * Scale();
    // The mask takes off the alpha byte, so that the result compares equal to an ink. A point
    // outside the image gives kNoInk.
    return m_image.valid(pixel) ? m_image.pixel(pixel) & RGB_MASK : kNoInk;
}

QIcon MakeIcon(Picture picture) {
    QIcon icon;
    for (const int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        PaintPicture(painter, pixmap.rect(), picture);
        // The painter has to let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace marquent::display
