/*
 * Hands a handle of counters to the popup found for an ID, and returns 1 even if none takes it.
 */
#include "trendpop/pop_wnd.h"
#include "trendpop/variant.h"

namespace marquent::trendpop {

const bool kIsAppTrend = true;

MARQUENT_EXPORT int IXSETAPPLDATA(SHORT popupID, HGLOBAL counters, SHORT item) {
    if (CPopWnd* popup = counters ? CPopWnd::Find(PopupOfRequest(popupID)) : nullptr)
        popup->iOnApplData(item, counters);
    return 1;
}

}  // namespace marquent::trendpop
