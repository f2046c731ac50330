#pragma once

#include <set>

#include "host/objhelp/reply.h"
#include "routescan/access.h"
#include "routescan/input.h"
#include "routescan/request_slots.h"

namespace marquent::routescan {

// The routers whose ARP tables may be wanted, and the reading of those tables.
class RouterTable {
public:
    // The input and the access must outlive it.
    RouterTable(const Settings& settings, const DiscoveryInput& input, const Access& access);

    // Each passes over an address that is empty, or that a router of the table has already.
    void AddListedRouter(const NETADDRESS& address);
    void AddWalkedRouter(ROUTERENTRY router);

    // Both with the window that the requests name as their requester.
    void CountCycle(HWND requester);
    void SendCycle(HWND requester);

    // Right after SendCycle, this means that all has been read.
    bool IsIdle() const { return m_slots.IsEmpty(); }

    // Returns the devices in it that have not been seen before.
    RecordList TakeReply(MibReply& reply);

private:
    void PrepareInterfaces(ROUTERENTRY& router) const;
    bool IsArpRouter(const NETADDRESS& address) const;
    bool IsListedSubnet(const NETADDRESS& network) const;
    bool Qualify(const ROUTERENTRY& router, ROUTERENTRY& interface) const;
    void ShareTable(ROUTERENTRY& router, ROUTERENTRY& reader) const;
    std::optional<EntryPlace> PickTarget();
    void TakeAddressTable(ROUTERENTRY& router, const MibReply& reply);
    RecordList TakeArpTable(const ROUTERENTRY& router, ROUTERENTRY& interface, MibReply& reply);

    const DiscoveryInput& m_input;
    const Access& m_access;
    std::vector<ROUTERENTRY> m_routers;
    RequestSlots m_slots;
    std::set<NETADDRESS> m_addressTree;
};

}  // namespace marquent::routescan
