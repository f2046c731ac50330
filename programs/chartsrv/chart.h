// One popup's chart: a widget inside the popup's window, and the commands that concern it.
#pragma once

#include "platform/display/embedded_widget.h"
#include "programs/chartsrv/bar_chart.h"

namespace marquent::chartsrv {

class Chart {
public:
    // From the request that registers it. Only group bars are drawn.
    explicit Chart(const CHARTREQ& request);

    bool IsAlive() const { return m_isBars && m_widget.Get() != nullptr; }

    // Any command but Register and Unregister; false if it is unknown. Print waits for the user,
    // and the chart may have been deleted when it returns.
    bool Execute(CHARTREQ& request);

private:
    void Place(const CHARTREQ& request);

    HWND m_popup;
    bool m_isBars;
    EmbeddedWidget<BarChartWidget> m_widget;
};

}  // namespace marquent::chartsrv
