#include "routescan/subnet_list.h"

#include <algorithm>

#include "routescan/notices.h"
#include "routescan/router_log.h"

namespace marquent::routescan {
namespace {

constexpr size_t kMaxSubnets = 405;

}  // namespace

void SubnetList::Add(const NETADDRESS& network, const NETADDRESS& mask, const NETADDRESS& router) {
    if (bIsNullNetAddr(network) || bIsNullNetAddr(mask))
        return;
    DiscoveryRecord* subnet = Find(network);
    if (!subnet) {
        if (m_subnets.size() == kMaxSubnets) {
            if (!std::exchange(m_overflowed, true))
                SaySubnetsFull(network, kMaxSubnets);
            return;
        }
        subnet = &m_subnets.emplace_back(DiscoveryRecord{{.address = network}});
        CopyText(subnet->fields.typeName, kSubnetTypeName);
        Log(IDS_LOG_NEW_SUBNET, vNetAddrToText(network), vNetAddrToText(mask),
            vNetAddrToText(router));
    }
    subnet->fields.secondAddress = mask;

    std::vector<DEVRECORD>& routers = subnet->subRecords;
    if (!bIsNullNetAddr(router) && std::ranges::count(routers, router, &DEVRECORD::address) == 0) {
        routers.push_back({.address = router});
        Log(IDS_LOG_NEW_SUB_RECORD, vNetAddrToText(router));
    }
}

void SubnetList::SetMedia(const NETADDRESS& network, const NETADDRESS& mask, Media media) {
    if (DiscoveryRecord* subnet = Find(network)) {
        subnet->fields.secondAddress = mask;
        subnet->fields.media = media;
    }
}

DiscoveryRecord* SubnetList::Find(const NETADDRESS& network) {
    const auto found = std::ranges::find_if(m_subnets, [&](const DiscoveryRecord& subnet) {
        return bEqualNetAddr(subnet.fields.address, network);
    });
    return found != m_subnets.end() ? &*found : nullptr;
}

}  // namespace marquent::routescan
