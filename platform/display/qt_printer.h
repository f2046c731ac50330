#pragma once

#include <QPrinter>

#include "platform/display/qt_canvas.h"

namespace marquent::display {

class QtPrinter final : public Printer {
public:
    QtPrinter();
    ~QtPrinter() override;

    // For choosing the destination, before Begin().
    QPrinter& Settings() { return m_printer; }

    Box Page() const override;
    bool Begin(std::string_view title) override;
    bool NewPage() override { return m_printer.newPage(); }
    bool End() override;
    Canvas& Sheet() override { return m_canvas; }
    void* NativePainter() override { return &m_canvas.Painter(); }

private:
    QPrinter m_printer;
    QtCanvas m_canvas;
    // A file is written under another name, so that an abandoned job leaves the old one as it was.
    QString m_finalPath;
    QString m_draftPath;
};

}  // namespace marquent::display
