/*
 * Shows top-level windows whose picture is kept in an image and whose input goes to a listener.
 * Drawing changes the image and asks for a repaint; paintEvent only copies the image, so the
 * listener is not needed for it. Show brings the window to a wanted state, while moves, clicks and
 * close requests travel the other way as reports. Controls are child widgets that lie over the
 * picture.
 */
#include "platform/display/qt_surface.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include "platform/display/conversions.h"
#include "platform/display/qt_canvas.h"
#include "platform/display/qt_control.h"

namespace marquent::display {
namespace {

Qt::WindowFlags FlagsOf(SurfaceKind kind) {
    switch (kind) {
    case SurfaceKind::Dialog:
        return Qt::Dialog;
    case SurfaceKind::Bubble:
        return Qt::ToolTip | Qt::WindowTransparentForInput;
    default:
        return Qt::Window;
    }
}

class QtSurface final : public QWidget, public Surface {
public:
    QtSurface(const SurfaceSpec& spec, SurfaceListener& listener)
        : QWidget(nullptr, FlagsOf(spec.kind)),
          m_kind(spec.kind),
          m_listener(listener),
          m_canvas(*this, QColor(spec.background)) {
        // Child controls inherit this palette, so those that paint a window background match the
        // surface.
        QPalette colors = palette();
        colors.setColor(QPalette::Window, QColor(spec.background));
        setPalette(colors);
        setMouseTracking(true);
        // A bubble that became active would take the keyboard from the window in use.
        setAttribute(Qt::WA_ShowWithoutActivating, m_kind == SurfaceKind::Bubble);
        if (!spec.icon.empty())
            setWindowIcon(MakeIcon(spec.icon));
        else if (spec.owner)
            setWindowIcon(static_cast<QWidget*>(spec.owner->Native())->windowIcon());
        // Otherwise Qt puts the focus into the first edit field, which a frame takes for editing.
        if (m_kind == SurfaceKind::Frame) {
            setFocusPolicy(Qt::ClickFocus);
            setFocus();
        }
        KeepAbove(*this, spec.owner);
    }

    void Show(const SurfaceState& state) override {
        const QRect box = ToQt(state.box);
        // The image gets its size first, so that a repaint caused by the new geometry finds it
        // ready. On a visible window, setGeometry can reach OnPlaced before Show returns.
        m_canvas.Resize(box.size());
        if (state.box != m_shown.box) {
            if (m_kind == SurfaceKind::Dialog)
                setFixedSize(box.size());
            // Repeating what the user has just done would disturb a drag and end a maximisation.
            if (box != geometry())
                setGeometry(box);
        }
        if (state.title != m_shown.title)
            setWindowTitle(ToQt(state.title));
        // Only this flag changes, so a maximised window is still maximised when it is restored.
        if (state.minimized != m_shown.minimized)
            setWindowState(windowState().setFlag(Qt::WindowMinimized, state.minimized));
        setEnabled(state.enabled);
        setVisible(state.visible);
        m_shown = state;
    }

    // Leaves out the window manager's frame, as setGeometry does, so a reported box can be shown
    // again without the window creeping.
    Box Placement() const override { return {geometry().x(), geometry().y(), width(), height()}; }
    bool IsMinimized() const override { return isMinimized(); }
    void Focus() override { setFocus(); }
    Canvas& Image() override { return m_canvas; }
    // grab() paints the child controls too, which the canvas image lacks.
    bool SavePng(const std::string& path) override { return grab().save(ToQt(path), "PNG"); }
    // The class has two bases, and users of the pointer cast it straight back to QWidget*, so it
    // must be a QWidget* before it becomes void*.
    void* Native() override { return static_cast<QWidget*>(this); }

    void Activate() override {
        raise();
        activateWindow();
    }

    std::unique_ptr<Control> CreateControl(ControlKind kind, ControlListener& listener) override {
        return MakeControl(*this, kind, listener);
    }

private:
    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            // Spontaneous events come from the window system. Placing a window that is still
            // hidden is the program's own doing and is not reported.
            if (event->spontaneous() || isVisible())
                m_listener.OnPlaced();
            break;
        case QEvent::ActivationChange:
            m_listener.OnActivated(isActiveWindow());
            break;
        case QEvent::Leave:
            m_listener.OnMouse(MouseAction::Leave, {}, false);
            break;
        default:
            break;
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_canvas.Pixels());
        // Sets a dialog off from its owner even where no window manager frames it.
        if (m_kind == SurfaceKind::Dialog) {
            painter.setPen(palette().color(QPalette::Mid));
            // A one-pixel outline reaches one pixel beyond the rectangle's size: for 200 by 100, a
            // rectangle of 199 by 99 keeps the right and bottom edges inside.
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }

    void closeEvent(QCloseEvent* event) override {
        // Accepting would hide the window at once. It stays as it is, and the listener decides
        // what follows.
        event->ignore();
        m_listener.OnCloseRequested();
    }

    // A key that the focused control handles itself does not get here. Keys other than these are
    // dropped.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            m_listener.OnKey(Key::Enter);
        else if (event->key() == Qt::Key_Escape)
            m_listener.OnKey(Key::Escape);
    }

    void mouseMoveEvent(QMouseEvent* event) override { Report(MouseAction::Move, *event); }

    void mousePressEvent(QMouseEvent* event) override {
        // Where no window manager runs, nobody else hands the keyboard to a clicked window.
        activateWindow();
        ReportButton(*event, MouseAction::LeftDown, MouseAction::RightDown);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        ReportButton(*event, MouseAction::LeftUp, MouseAction::RightUp);
    }

    void ReportButton(const QMouseEvent& event, MouseAction left, MouseAction right) {
        if (event.button() == Qt::LeftButton)
            Report(left, event);
        else if (event.button() == Qt::RightButton)
            Report(right, event);
    }

    void Report(MouseAction action, const QMouseEvent& event) {
        // buttons() is the state after the event, so the flag is true for LeftDown, false for
        // LeftUp, and true for moves during a left drag.
        m_listener.OnMouse(action, {event.pos().x(), event.pos().y()},
                           event.buttons().testFlag(Qt::LeftButton));
    }

    SurfaceKind m_kind;
    SurfaceListener& m_listener;
    ImageCanvas m_canvas;
    // The state last asked for, not what the user has made of the window since; Show therefore
    // also compares with geometry().
    SurfaceState m_shown;
};

}  // namespace

std::unique_ptr<Surface> MakeSurface(const SurfaceSpec& spec, SurfaceListener& listener) {
    return std::make_unique<QtSurface>(spec, listener);
}

void KeepAbove(QWidget& window, Surface* owner) {
    if (!owner)
        return;
    window.winId();  // makes the window handle
    // Both handles are needed here; Qt makes the owner's at the latest when it is first shown.
    window.windowHandle()->setTransientParent(
        static_cast<QWidget*>(owner->Native())->windowHandle());
}

}  // namespace marquent::display
