/*
 * Keeps one popup's bar chart in step with its requests: the constructor places, fills and shows
 * the widget, and Execute later moves it, gives it new data or prints it. Printing works on
 * copies, because the chart itself may be gone before the user has chosen a printer.
 */
#include "programs/chartsrv/chart.h"

#include "platform/graphics/prompts.h"
#include "platform/system/text.h"

namespace marquent::chartsrv {
namespace {

constexpr int kPageMargin = 40;

// The chart as it was at the call, on one page.
void PrintChart(HWND owner, const std::string& title, const BarData& data) {
    const std::unique_ptr<CPrintDC> dc = ChoosePrinter(owner);
    if (!dc || !dc->StartDoc(title))
        return;
    dc->StartPage();
    if (QPainter* painter = PainterOf(*dc)) {
        painter->save();
        painter->setClipping(false);
        const int width = dc->GetDeviceCaps(HORZRES);
        const int height = dc->GetDeviceCaps(VERTRES);
        painter->drawText(QRect(kPageMargin, kPageMargin, width - 2 * kPageMargin, kPageMargin),
                          Qt::AlignLeft | Qt::AlignVCenter, display::ToQt(title));
        // Two thirds as high as it is wide, unless the page is too short: on 2400 by 3200 the
        // chart is 2320 wide and min(3080, 1546) = 1546 high.
        DrawBars(*painter,
                 QRect(kPageMargin, 2 * kPageMargin, width - 2 * kPageMargin,
                       std::min(height - 3 * kPageMargin, (width - 2 * kPageMargin) * 2 / 3)),
                 data);
        painter->restore();
    }
    dc->EndPage();
    dc->EndDoc();
}

}  // namespace

Chart::Chart(const CHARTREQ& request)
    : m_popup(request.hWnd),
      m_isBars(request.wKind == ChartKind::GroupBars),
      m_widget(request.hWnd, std::make_unique<BarChartWidget>()) {
    // A request of another kind leaves the widget unplaced and without data, and the server then
    // gives it no id.
    if (!IsAlive())
        return;
    Place(request);
    m_widget.Get()->SetData(BarData::From(request));
    m_widget.Get()->show();
}

bool Chart::Execute(CHARTREQ& request) {
    switch (request.wCmd) {
    case ChartCommand::Moved:
    case ChartCommand::Sized:
        Place(request);
        return true;
    case ChartCommand::Shown:
    case ChartCommand::Hidden:
        return true;  // the widget lies inside the popup's window, and comes and goes with it
    case ChartCommand::Data:
        m_widget.Get()->SetData(BarData::From(request));
        return true;
    case ChartCommand::Print: {
        // A copy, since the wait in PrintChart may outlive this object; no member may be touched
        // after that call.
        const BarData data = m_widget.Get()->Data();
        PrintChart(m_popup, std::string(TextOf(request.title.Array())), data);
        return true;
    }
    default:
        return false;
    }
}

void Chart::Place(const CHARTREQ& request) {
    m_widget.MoveTo(CRect::At({request.x, request.y}, {request.cx, request.cy}));
}

}  // namespace marquent::chartsrv
