#pragma once

namespace marquent::trendpop {

// False in trendpop, whose items the popup server polls. True in apptrend, which has no server and
// no trace, is given its counters by the application, and raises alarms.
extern const bool kIsAppTrend;

}  // namespace marquent::trendpop
