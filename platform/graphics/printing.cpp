/*
 * Carries one document through the Printer that it owns. A refused page or abort procedure ends in
 * AbortDoc, which frees the printer, so the object cannot start a second document.
 */
#include "platform/graphics/printing.h"

namespace marquent {

bool CPrintDC::StartDoc(std::string_view title) {
    m_open = m_printer && !m_open && m_printer->Begin(title);
    return m_open;
}

bool CPrintDC::StartPage() {
    // Begin already supplies the first page; only later calls need NewPage.
    if (m_open && m_pages++ > 0 && !m_printer->NewPage())
        AbortDoc();
    return m_open;
}

bool CPrintDC::EndPage() {
    if (m_open && m_abortProcedure && !m_abortProcedure(this, 0))
        AbortDoc();
    return m_open;
}

bool CPrintDC::EndDoc() {
    const bool printed = m_open && m_printer->End();
    // Frees the printer after success as well, hence after End.
    AbortDoc();
    return printed;
}

void CPrintDC::AbortDoc() {
    m_open = false;
    m_printer.reset();
}

CDC::Target CPrintDC::FindTarget() const {
    if (!m_printer)
        return {};
    const display::Box page = m_printer->Page();
    return {m_open ? &m_printer->Sheet() : nullptr, {0, 0, page.width, page.height}};
}

}  // namespace marquent
