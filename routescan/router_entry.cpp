#include "routescan/router_entry.h"

#include <algorithm>

#include "routescan/router_log.h"

namespace marquent::routescan {

bool ROUTERENTRY::CanLeadTo(const NETADDRESS& reported) const {
    return reported.kind == NetAddrKind::Ip && !bIsNullNetAddr(reported) &&
           (!reported.Ip().IsLoopback() || record.address.Ip().IsLoopback());
}

bool ROUTERENTRY::HasInterface(const NETADDRESS& address) const {
    return CanLeadTo(address) && std::ranges::any_of(interfaces, [&](const ROUTERENTRY& each) {
               return bEqualNetAddr(each.record.address, address);
           });
}

void ROUTERENTRY::SetState(RouterState newState) {
    state = newState;
    continuation.Reset();
}

void ROUTERENTRY::Retry(RouterStep newStep) {
    SetState(RTR_ST_TODO);
    step = newStep;
}

void ROUTERENTRY::ContinueWith(HGLOBAL block) {
    state = block ? RTR_ST_TODO : RTR_ST_DONE;
    continuation.Reset(block);
}

bool CanHoldAgent(const NETADDRESS& reported, const NETADDRESS& mask) {
    if (bIsNullNetAddr(reported))
        return false;
    const char* reason = pszNoAgentReason(reported, mask);
    if (reason)
        LogNoAgent(reported, reason);
    return !reason;
}

bool IsKnownRouter(std::span<const ROUTERENTRY> routers, const NETADDRESS& address) {
    return std::ranges::any_of(routers, [&](const ROUTERENTRY& router) {
        return bEqualNetAddr(router.record.address, address) || router.HasInterface(address);
    });
}

bool IsDuplicate(std::span<const ROUTERENTRY> routers, const ROUTERENTRY& router) {
    return std::ranges::any_of(routers, [&](const ROUTERENTRY& other) {
        return &other != &router && other.state != RTR_ST_DUPLICATE &&
               other.HasInterface(router.record.address);
    });
}

}  // namespace marquent::routescan
