/*
 * Runs a print job from Begin to End through a painter on the Qt printer. Output to a file goes to
 * a draft, which takes the final name only when End succeeds.
 */
#include "platform/display/qt_printer.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "platform/display/conversions.h"

namespace marquent::display {

constexpr double kMarginMillimetres = 12;

QtPrinter::QtPrinter() {
    m_printer.setResolution(kPixelsPerInch);
    m_printer.setPageOrientation(QPageLayout::Landscape);
    m_printer.setPageMargins(QMarginsF() + kMarginMillimetres, QPageLayout::Millimeter);
}

QtPrinter::~QtPrinter() {
    if (m_canvas.Painter().isActive()) {
        m_printer.abort();
        m_canvas.Painter().end();
    }
    // After a successful End the draft has been renamed, and this finds nothing to remove.
    if (!m_draftPath.isEmpty())
        QFile::remove(m_draftPath);
}

Box QtPrinter::Page() const {
    const QRect page = m_printer.pageLayout().paintRectPixels(kPixelsPerInch);
    return {0, 0, page.width(), page.height()};
}

bool QtPrinter::Begin(std::string_view title) {
    m_printer.setDocName(ToQt(title));
    // Settings() may have changed it since construction, while Page() measures in kPixelsPerInch.
    m_printer.setResolution(kPixelsPerInch);
    m_finalPath = m_printer.outputFileName();
    if (!m_finalPath.isEmpty()) {
        // In process 4711, "a.pdf" is drafted as "a.pdf.4711.pdf" in the same directory, so End
        // can simply rename it.
        m_draftPath =
            m_finalPath + QStringLiteral(".%1.pdf").arg(QCoreApplication::applicationPid());
        m_printer.setOutputFileName(m_draftPath);
    }
    return m_canvas.Painter().begin(&m_printer);
}

bool QtPrinter::End() {
    if (!m_canvas.Painter().end())
        return false;
    return m_draftPath.isEmpty() || std::rename(QFile::encodeName(m_draftPath).constData(),
                                                QFile::encodeName(m_finalPath).constData()) == 0;
}

}  // namespace marquent::display
