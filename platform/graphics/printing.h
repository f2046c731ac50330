#pragma once

#include <memory>

#include "platform/graphics/device_context.h"

namespace marquent {

// Called with code 0 at each end of a page. It may deliver messages; false abandons the document.
using ABORTPROC = bool (*)(HDC dc, SHORT code);

// One document for a printer or a PDF file: StartDoc, then StartPage, drawing and EndPage for each
// page, then EndDoc. Each is false once the document has failed or been abandoned. A document that
// does not reach EndDoc leaves no output. HORZRES and VERTRES give the page's size.
class CPrintDC : public CDC {
public:
    explicit CPrintDC(std::unique_ptr<display::Printer> printer) : m_printer(std::move(printer)) {}

    void SetAbortProc(ABORTPROC procedure) { m_abortProcedure = procedure; }

    bool StartDoc(std::string_view title);
    bool StartPage();
    bool EndPage();
    bool EndDoc();
    void AbortDoc();

    // The toolkit's painter while a document is open, for platform/display/embedded_widget.h.
    void* NativePainter() const { return m_open ? m_printer->NativePainter() : nullptr; }

private:
    Target FindTarget() const override;

    std::unique_ptr<display::Printer> m_printer;  // null once the document is over
    ABORTPROC m_abortProcedure = nullptr;
    bool m_open = false;
    int m_pages = 0;
};

}  // namespace marquent
