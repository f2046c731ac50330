// A table popup's frame around the helper program's view, and its status bar.
#include "gridpop/pop_wnd.h"

#include "platform/system/text.h"

namespace marquent::gridpop {
namespace {

constexpr int kLeastHeightForFrame = 11;

// A walked table is named by its rows, and has no caption of its own.
std::string Caption(const Tables& tables) {
    const GridTable& first = *tables.front();
    const POPBROKER& descriptor = first.Descriptor();
    if (!TextOf(descriptor.szHeader).empty())
        return std::string(TextOf(descriptor.szHeader));
    if (std::ranges::any_of(tables, [](const auto& table) { return table->Has(kTableWalked); }))
        return {};
    return vGetInstanceCaption(descriptor, first.names);
}

}  // namespace

void CPopWnd::OnPaint() {
    CPaintDC dc(m_hWnd);
    DrawToolBarEdge(dc);
    if (m_tables.empty())
        return;
    const CRect content = ContentRect();
    if (content.Height() >= kLeastHeightForFrame) {
        DrawCaption(dc, Caption(m_tables), content);
        vDrawFrame3D(dc, content, kFrameSunken | kFrameDouble);
    }
    vSendHelperData();
    vUpdatePane();
}

void CPopWnd::OnSize(int width, int height) {
    CPopupWindow::OnSize(width, height);
    TellArea(static_cast<WORD>(SheetCommand::Sized));
    Invalidate();
    vUpdatePane(kPaneStatus);
}

void CPopWnd::OnMove() {
    TellArea(static_cast<WORD>(SheetCommand::Moved));
}

void CPopWnd::vUpdateToolBar() {
    if (IsWindowVisible(m_hWnd))
        UpdateCommandUI();
}

void CPopWnd::vUpdatePane(WORD pane) {
    if (!IsOpen() || !IsWindowVisible(m_hWnd) || m_tables.empty())
        return;
    const GridTable& first = *m_tables.front();
    const bool showsDelta = first.baseline && first.counterMode == CounterMode::Delta;
    const auto wants = [pane](WORD each) { return pane == 0 || pane == each; };
    if (wants(kPaneStatus)) {
        // Rows without some of their values are no whole answer, though the rest is shown.
        std::vector<std::string> lacking;
        for (const auto& table : m_tables)
            lacking.insert(lacking.end(), table->lacking.begin(), table->lacking.end());
        ShowPollStatus(first.status, lacking.empty() ? "" : "Not given: " + Join(lacking, ", "));
    }
    if (wants(kPaneDate))
        m_statusBar.SetPaneText(kPaneDate, showsDelta ? first.resetDate : first.date);
    if (wants(kPaneTime))
        m_statusBar.SetPaneText(kPaneTime, showsDelta ? first.resetTime : first.time);
    if (wants(kPaneText))
        m_statusBar.SetPaneText(kPaneText, showsDelta ? "Delta" : "    ");
}

}  // namespace marquent::gridpop
