/*
 * Prints one page that the caller draws, with a Cancel dialog open meanwhile. Windows calls
 * PRINTABORTPROC during the job; it runs pending messages so that a click on Cancel can reach
 * PRINTABORTDLG. The two callbacks and PrintPage share g_aborted.
 */
#include "trendpop/print_job.h"

#include "platform/graphics/dialog_box.h"
#include "platform/graphics/prompts.h"

namespace marquent::trendpop {
namespace {

constexpr int kPageInset = 10;

constexpr DialogItem kPrintingItems[] = {
    {ControlKind::Text, kNoId, "Printing Line Chart ...", 16, 16, 208, 22},
    {ControlKind::Button, IDCANCEL, "&Cancel", 76, 52, 88, 28},
};
constexpr DialogTemplate kPrintingDialog{"Printing ...", {240, 96}, kPrintingItems};

bool g_aborted = false;

}  // namespace

MARQUENT_EXPORT bool PRINTABORTPROC(HDC /*dc*/, SHORT code) {
    g_aborted |= code != 0;
    // The flag is read again after this, so a Cancel handled here stops the job at once.
    if (!g_aborted)
        RunPending();
    return !g_aborted;
}

MARQUENT_EXPORT bool PRINTABORTDLG(HWND /*dialog*/, WORD message, WPARAM wParam, LPARAM) {
    const bool cancelled = message == WM_COMMAND && wParam == IDCANCEL;
    g_aborted |= cancelled;
    return cancelled;
}

void PrintPage(HWND popup, const std::string& title,
               const std::function<void(CDC& dc, const CRect& page)>& draw) {
    const std::unique_ptr<CPrintDC> dc = ChoosePrinter(popup);
    if (!dc || !IsWindow(popup))
        return;
    // Otherwise an earlier cancelled job would cancel this one.
    g_aborted = false;
    const HWND dialog = CreateDialog(kPrintingDialog, popup, PRINTABORTDLG);
    dc->SetAbortProc(PRINTABORTPROC);
    EnableWindow(popup, false);

    bool printed = dc->StartDoc(title) && dc->StartPage();
    if (printed) {
        const CRect page{0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)};
        draw(*dc, page.Inflated(-kPageInset, -kPageInset));
        printed = dc->EndPage() && dc->EndDoc();
    }
    // Enabled before the dialog goes, or Windows would activate some other window.
    EnableWindow(popup, true);
    DestroyWindow(dialog);
    if (!printed && !g_aborted && IsWindow(popup))
        MessageBox(popup, "Failed to print the chart.", title, MB_OK | MB_ICONSTOP);
}

}  // namespace marquent::trendpop
