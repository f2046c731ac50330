#pragma once

#include "host/seekkit/record_block.h"

namespace marquent::routescan {

// The subnets that the topology walk has found, each with the routers on it.
class SubnetList {
public:
    // A listed subnet gets the new mask. The router may be empty. Once the list is full, a new
    // subnet is left out, and the first is named.
    void Add(const NETADDRESS& network, const NETADDRESS& mask, const NETADDRESS& router);

    // Does nothing for a subnet that is not listed.
    void SetMedia(const NETADDRESS& network, const NETADDRESS& mask, Media media);

    const RecordList& Records() const { return m_subnets; }

private:
    DiscoveryRecord* Find(const NETADDRESS& network);

    RecordList m_subnets;
    bool m_overflowed = false;
};

}  // namespace marquent::routescan
