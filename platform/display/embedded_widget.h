// For helper programs that show a Qt widget inside another module's window. Link `embedding`, and
// call OpenDisplay() before making any widget.
//
// Qt calls a widget's handlers while the process sleeps. They may post messages but must not send
// them: the receiver could open a menu, or destroy the widget, from inside Qt.
#pragma once

#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "platform/display/conversions.h"
#include "platform/graphics/painting.h"
#include "platform/graphics/printing.h"

namespace marquent {

// Owns a widget that lies above a window's own drawing, moves and hides with the window, and
// appears in its snapshots. The widget also goes when the window does.
template <class Widget>
class EmbeddedWidget {
public:
    // The widget is hidden at first. There is none if `window` is no window or has no display.
    EmbeddedWidget(HWND window, std::unique_ptr<Widget> widget)
        : m_window(GetTopLevelWindow(window)) {
        if (auto* parent = static_cast<QWidget*>(NativeWindow(m_window))) {
            m_widget = widget.release();
            m_widget->setParent(parent);
            m_widget->hide();
        }
    }
    EmbeddedWidget(const EmbeddedWidget&) = delete;
    EmbeddedWidget& operator=(const EmbeddedWidget&) = delete;
    ~EmbeddedWidget() { delete m_widget.data(); }

    // Null once the window is gone.
    Widget* Get() const { return m_widget.data(); }

    void MoveTo(const CRect& onScreen) const {
        const CRect area = CRect::At(ScreenToClient(m_window, onScreen.TopLeft()), onScreen.Size());
        if (m_widget)
            m_widget->setGeometry(display::ToQt(area.ToBox()));
    }

private:
    HWND m_window;
    QPointer<Widget> m_widget;
};

// The painter of a document between StartDoc and EndDoc, in the pixels of HORZRES and VERTRES.
inline QPainter* PainterOf(const CPrintDC& dc) {
    return static_cast<QPainter*>(dc.NativePainter());
}

}  // namespace marquent
