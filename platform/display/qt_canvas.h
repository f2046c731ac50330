#pragma once

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "platform/graphics/display.h"

namespace marquent::display {

// Draws with a painter that somebody else keeps active.
class QtCanvas : public Canvas {
public:
    void Clip(Box box, std::span<const Box> holes) override;
    void Fill(Box box, Ink ink) override;
    void Polyline(std::span<const Point> points, const Stroke& stroke) override;
    void Pie(Box box, double start, double sweep, Ink fill, Ink outline) override;
    void Text(Point baseline, std::string_view text, Font font, Ink ink) override;
    void Draw(Box box, Picture picture, bool faded) override;
    // Paper cannot be scrolled or read.
    void Scroll(Box, Point) override {}
    Ink Pixel(Point) override { return kNoInk; }

    QPainter& Painter() { return m_painter; }

protected:
    virtual void OnChanged(const QRect& /*area*/) {}

private:
    QPainter m_painter;
    QRegion m_clip;
};

// The backing image of a widget, which is told to repaint what changes.
class ImageCanvas final : public QtCanvas {
public:
    ImageCanvas(QWidget& widget, QColor background);
    ~ImageCanvas() override;

    // Keeps the pixels that the old and the new size have in common.
    void Resize(QSize size);
    const QImage& Pixels() const { return m_image; }

    void Scroll(Box box, Point by) override;
    Ink Pixel(Point point) override;

private:
    void OnChanged(const QRect& area) override { m_widget.update(area); }
    int Scale() const { return static_cast<int>(m_image.devicePixelRatio()); }

    QWidget& m_widget;
    QColor m_background;
    QImage m_image;
};

QIcon MakeIcon(Picture picture);

}  // namespace marquent::display
