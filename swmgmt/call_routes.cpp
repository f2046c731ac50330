#include "swmgmt/merge.h"
#include "swmgmt/mib.h"

namespace marquent::swmgmt {
namespace {

constexpr Table kRoutes{"1.3.6.1.4.1.930.2.2.3.4.1.1."};
constexpr Column kIndex = kRoutes[1];
constexpr Column kAddress = kRoutes[2].Octets(25);
constexpr Column kType = kRoutes[3];
constexpr Column kSlot = kRoutes[4];
constexpr Column kPort = kRoutes[5];
constexpr Column kStatus = kRoutes[8];

// The switch has no type for the default route: it is a route of this type without an address.
constexpr int32_t kTypeOfDefaultRoute = 2;
constexpr uint8_t kDefaultRoute = 0;

bool IsNoAddress(std::span<const uint8_t> address) {
    if (!address.empty() && (address[0] == '\'' || address[0] == '-' || address[0] == '/'))
        address = address.subspan(1);
    return std::ranges::all_of(address, [](uint8_t byte) { return byte == 0; });
}

void GetRoutes(Operation& op, ATM_CALL_ROUTE_CFG_& record) {
    record = {};
    const Numbering numbers = op.Numbers();
    op.Refresh(&SessionCache::callRoutes, [&] {
        for (const Reply& row :
             op.Top().Walk({kIndex, kType, kAddress, kSlot, kPort, kRoutes[6]})) {
            CallRoute& route = Append(record, record.routes);
            const bool isDefault =
                row[kType] == kTypeOfDefaultRoute && IsNoAddress(row.Bytes(kAddress));
            route.routeType = isDefault ? kDefaultRoute : row[kType];
            row.CopyTo(kAddress, route.address);
            const PortPlace place = numbers.In(row[kSlot], row[kPort]);
            route.slot = place.slot;
            route.port = place.port;
            route.value6 = row[kRoutes[6]];
        }
        return Used(record.routes, record.count);
    });
}

void SetRoutes(Operation& op, ATM_CALL_ROUTE_CFG_& record) {
    const auto create = [&op](uint32_t number, const CallRoute& route) {
        const PortPlace agent =
            op.Numbers().Out({static_cast<uint8_t>(route.slot), static_cast<uint8_t>(route.port)});
        op.At(number)
            .Put(kStatus, kCreateRow)
            .Put(kType, route.routeType == kDefaultRoute ? kTypeOfDefaultRoute : route.routeType)
            .Put(kAddress, route.address)
            .Put(kSlot, agent.slot)
            .Put(kPort, agent.port)
            .Put(kRoutes[6], route.value6)
            .Set();
    };
    RewriteRows(op, op.Cached(&SessionCache::callRoutes), Used(record.routes, record.count), kIndex,
                kStatus, kDeleteRow, create);
}

}  // namespace
}  // namespace marquent::swmgmt

namespace marquent {

SWMGMT_OPERATION(GETLANECALLINFO, ATM_CALL_ROUTE_CFG_, GetRoutes)
SWMGMT_OPERATION(SETLANECALLINFO, ATM_CALL_ROUTE_CFG_, SetRoutes)

}  // namespace marquent
