#pragma once

#include "host/objhelp/objhelp.h"
#include "host/seekkit/record_block.h"

namespace marquent::routescan {

enum RouterState : WORD {
    RTR_ST_DONE = 256,
    RTR_ST_PASSED = 257,  // a request is in flight
    RTR_ST_TODO = 258,
    RTR_ST_FAILED = 259,
    RTR_ST_DUPLICATE = 260,  // another entry is the same router
};

enum RouterStep : WORD {
    RTR_STEP_ADDRTABLE = 1,
    RTR_STEP_NETTOMEDIA = 2,
    RTR_STEP_ATTABLE = 4,
    RTR_STEP_ROUTES = 5,
    RTR_STEP_IFTYPES = 6,
    RTR_STEP_SYSNAME = 7,
};

// A router, or one of its interfaces, and what is to be asked of it next.
struct ROUTERENTRY {
    DEVRECORD record;
    std::string community;
    RouterStep step = RTR_STEP_ADDRTABLE;
    RouterState state = RTR_ST_TODO;
    WORD hop = 0;
    NETADDRESS subnet;  // that its devices are tagged with; empty when the whole table is wanted
    std::vector<ROUTERENTRY> interfaces;
    OwnedRequest continuation;  // submitted in place of a new request

    bool IsPending() const { return state == RTR_ST_TODO || state == RTR_ST_PASSED; }

    // Whether an address that this router has reported means anything to us. Its loopback
    // addresses are its own affair, unless that is where we reach it.
    bool CanLeadTo(const NETADDRESS& reported) const;

    bool HasInterface(const NETADDRESS& address) const;

    void SetState(RouterState newState);
    void Retry(RouterStep newStep);
    void ContinueWith(HGLOBAL block);
};

// Whether an agent can be at an address that a router has reported, as a next hop, an interface or
// a neighbour, on a subnet of this mask when it is known. Nothing is asked at an address that is
// refused, nor is it listed: it would take the community to whoever listens there.
bool CanHoldAgent(const NETADDRESS& reported, const NETADDRESS& mask = {});

// Whether the address is one of these routers' or of their interfaces.
bool IsKnownRouter(std::span<const ROUTERENTRY> routers, const NETADDRESS& address);

// Whether another of these routers has reported this one's address as its own.
bool IsDuplicate(std::span<const ROUTERENTRY> routers, const ROUTERENTRY& router);

}  // namespace marquent::routescan
