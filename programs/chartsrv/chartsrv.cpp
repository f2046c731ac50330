// The chart program: draws group bars inside the popups' windows.
#include "programs/chartsrv/chart.h"
#include "programs/helper_server.h"

namespace marquent::chartsrv {
namespace {

using CChartServerWnd = CHelperServerWnd<Chart, CHARTREQ, kChartProgram>;
CHelperApp<CChartServerWnd, kChartProgram> theApp;

}  // namespace
}  // namespace marquent::chartsrv
