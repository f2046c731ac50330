#pragma once

#include <set>
#include <span>
#include <vector>

#include "host/tarsik/net_address.h"

namespace marquent::hubscan {

// Distinct addresses, in the order in which they came.
class CAddrList {
public:
    // False if it was there already.
    bool Add(const NETADDRESS& address) {
        const bool isNew = m_index.insert(address).second;
        if (isNew)
            m_addresses.push_back(address);
        return isNew;
    }

    bool Contains(const NETADDRESS& address) const { return m_index.contains(address); }
    std::span<const NETADDRESS> Addresses() const { return m_addresses; }

private:
    std::vector<NETADDRESS> m_addresses;
    std::set<NETADDRESS> m_index;
};

}  // namespace marquent::hubscan
