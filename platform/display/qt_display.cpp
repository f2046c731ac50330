// The display on Qt: the application object, waiting, and the questions that Qt asks by itself.

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMenu>
#include <QPrintDialog>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <clocale>
#include <list>

#include "platform/display/conversions.h"
#include "platform/display/qt_printer.h"
#include "platform/display/qt_surface.h"

namespace marquent::display {
namespace {

// Qt's own idea of an absent screen is too small for a wide table.
constexpr Box kAbsentScreen{0, 0, 1920, 1080};

template <typename Widget>
struct WidgetPrompt : Prompt {
    ~WidgetPrompt() override { widget.blockSignals(true); }
    Widget widget;
};

struct PrinterPrompt : Prompt {
    std::unique_ptr<QtPrinter> printer = std::make_unique<QtPrinter>();
    QPrintDialog dialog{&printer->Settings()};
};

// Qt takes the first of these that works.
QByteArray PlatformsToTry() {
    QByteArray platforms;
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        platforms += "xcb;";
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        platforms += "wayland;";
    return platforms + "offscreen";
}

// The same light look everywhere, since the popups' own colours are made for one.
void ChooseLook() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    QPalette colors(QColor(0xF4F4F4), QColor(0xEFEFEF));
    colors.setColor(QPalette::Highlight, QColor(0x2F6FD0));
    colors.setColor(QPalette::HighlightedText, Qt::white);
    colors.setColor(QPalette::AlternateBase, QColor(0xF4F6F9));
    QApplication::setPalette(colors);
    QApplication::setFont(ToQt(Font{}));
}

class QtDisplay final : public Display {
public:
    QtDisplay() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", PlatformsToTry());
        // Scrolled images and inverted lines are exact only at whole scale factors.
        QApplication::setHighDpiScaleFactorRoundingPolicy(
            Qt::HighDpiScaleFactorRoundingPolicy::Round);
        qInstallMessageHandler(ReportQtMessage);
        m_application.emplace(m_argumentCount, m_arguments);
        // Qt has just adopted the user's locale, which would put commas into exported numbers.
        std::setlocale(LC_NUMERIC, "C");
        QApplication::setQuitOnLastWindowClosed(false);
        ChooseLook();
    }

    bool HasScreen() const override { return QApplication::platformName() != u"offscreen"; }

    Box Screen() const override {
        const QSize size = QApplication::primaryScreen()->size();
        return HasScreen() ? Box{0, 0, size.width(), size.height()} : kAbsentScreen;
    }

    Point CursorPosition() const override { return {QCursor::pos().x(), QCursor::pos().y()}; }

    FontMetrics Metrics(Font font) override {
        const QFontMetrics metrics(ToQt(font));
        return {metrics.ascent(), metrics.descent(), std::max(metrics.leading(), 0),
                metrics.horizontalAdvance(u'x')};
    }

    int TextWidth(Font font, std::string_view text) override {
        return QFontMetrics(ToQt(font)).horizontalAdvance(ToQt(text));
    }

    std::unique_ptr<Surface> CreateSurface(const SurfaceSpec& spec,
                                           SurfaceListener& listener) override {
        return MakeSurface(spec, listener);
    }

    std::unique_ptr<Printer> CreatePdfPrinter(const std::string& path) override {
        auto printer = std::make_unique<QtPrinter>();
        printer->Settings().setOutputFormat(QPrinter::PdfFormat);
        printer->Settings().setOutputFileName(ToQt(path));
        return printer;
    }

    void Beep() override { QApplication::beep(); }

    void Wait(std::span<pollfd> descriptors, int timeoutMs) override {
        if (timeoutMs == 0)
            QApplication::processEvents();
        else
            SleepUntilEvent(descriptors, timeoutMs);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        poll(descriptors.data(), descriptors.size(), 0);
    }

    std::unique_ptr<Prompt> AskMenu(Surface* owner, Point where, std::span<const MenuEntry> entries,
                                    std::function<void(int)> done) override {
        auto prompt = std::make_unique<WidgetPrompt<QMenu>>();
        QMenu& menu = prompt->widget;
        for (const MenuEntry& entry : entries) {
            QAction* action =
                entry.id == 0 ? menu.addSeparator() : menu.addAction(ToQt(entry.text));
            action->setEnabled(entry.enabled);
            QObject::connect(action, &QAction::triggered, [done, id = entry.id] { done(id); });
        }
        // A menu hides before it tells what was chosen, and the later answer counts.
        QObject::connect(&menu, &QMenu::aboutToHide, [done] { done(0); });
        KeepAbove(menu, owner);
        menu.popup({where.x, where.y});
        return prompt;
    }

    std::unique_ptr<Prompt> AskSavePath(Surface* owner, const SaveQuestion& question,
                                        std::function<void(std::string)> done) override {
        auto prompt = std::make_unique<WidgetPrompt<QFileDialog>>();
        QFileDialog& dialog = prompt->widget;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setWindowTitle(ToQt(question.title));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(ToQt(question.defaultExtension));
        dialog.setNameFilter(ToQt(question.filter));
        // A pattern is no name to save under; the filter already shows it.
        if (question.initialName.find('*') == std::string::npos)
            dialog.selectFile(ToQt(question.initialName));
        QObject::connect(&dialog, &QDialog::finished, [&dialog, done](int result) {
            done(result == QDialog::Accepted ? dialog.selectedFiles().value(0).toStdString() : "");
        });
        Present(dialog, owner);
        return prompt;
    }

    std::unique_ptr<Prompt> AskPrinter(
        Surface* owner, std::function<void(std::unique_ptr<Printer>)> done) override {
        auto prompt = std::make_unique<PrinterPrompt>();
        // Printing to a file stays on offer: it is how a PDF is made.
        prompt->dialog.setOptions(QPrintDialog::PrintToFile | QPrintDialog::PrintShowPageSize);
        QObject::connect(&prompt->dialog, &QDialog::finished,
                         [&printer = prompt->printer, done](int result) {
                             done(result == QDialog::Accepted ? std::move(printer) : nullptr);
                         });
        Present(prompt->dialog, owner);
        return prompt;
    }

private:
    // Qt's warnings are about what an absent screen or desktop session cannot do.
    static void ReportQtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "display: %s\n", qPrintable(text));
    }

    static void Present(QDialog& dialog, Surface* owner) {
        KeepAbove(dialog, owner);
        dialog.show();
        dialog.activateWindow();
    }

    static void SleepUntilEvent(std::span<const pollfd> descriptors, int timeoutMs) {
        std::list<QSocketNotifier> notifiers;
        for (const pollfd& descriptor : descriptors) {
            if (descriptor.events & POLLIN)
                notifiers.emplace_back(descriptor.fd, QSocketNotifier::Read);
            if (descriptor.events & POLLOUT)
                notifiers.emplace_back(descriptor.fd, QSocketNotifier::Write);
        }
        QTimer timeout;
        timeout.setTimerType(Qt::PreciseTimer);
        if (timeoutMs > 0)
            timeout.start(timeoutMs);
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    char m_programName[9] = "marquent";
    char* m_arguments[2] = {m_programName, nullptr};
    int m_argumentCount = 1;
    std::optional<QApplication> m_application;
};

}  // namespace

// Never destroyed: windows of other modules may still be closing while the process exits.
extern "C" [[gnu::visibility("default")]] Display* MarquentOpenDisplay() {
    static Display* const display = new QtDisplay;
    return display;
}

}  // namespace marquent::display
