// Group bars: for each group a bar of each series, with the groups' names below and a legend of
// the series above.
#pragma once

#include <QPainter>
#include <QWidget>
#include <string>
#include <vector>

#include "host/popbroker/chart_protocol.h"

namespace marquent::chartsrv {

struct BarData {
    std::vector<std::string> series;
    std::vector<std::string> groups;
    std::vector<float> values;  // group by group; missing ones are 0

    // What the request's blocks hold, as far as they reach.
    static BarData From(const CHARTREQ& request);
    float Value(size_t group, size_t number) const;
};

// Draws into `whole` of any painter: the screen's or a printer's.
void DrawBars(QPainter& painter, const QRect& whole, const BarData& data);

class BarChartWidget : public QWidget {
public:
    void SetData(BarData values);
    const BarData& Data() const { return m_data; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BarData m_data;
};

}  // namespace marquent::chartsrv
