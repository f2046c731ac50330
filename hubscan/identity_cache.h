// What the devices have said they are. It lasts for the whole run, so that none is queried twice.
#pragma once

#include <string>

#include "host/codec/oid.h"
#include "hubscan/collections/far_map.h"
#include "hubscan/settings.h"

namespace marquent::hubscan {

// The kinds of management module. whatunit may give other numbers, and gives 0 for any other
// device.
enum class NmmType {
    None = 0,
    BrioEnet = 10,
    CairnEnet = 11,
    CairnMultiSegment = 12,
    BrioRing = 13,
    CairnRing = 14,
    MultiSegmentAndCairn = 16,
    CairnRingV2 = 17,
};

NmmType NmmTypeOf(const snmp::Oid& sysObjectId);

// "SWITCH,4" for a switch and its kind, "BOX,11" for a module and its type; else the bare class.
std::string IdentityOf(const snmp::Oid& sysObjectId);

class IdentityCache {
public:
    IdentityCache();
    ~IdentityCache() { DeleteValues<CFarString>(m_identities); }

    // Also for a device that was queried and has not answered.
    bool Holds(const NETADDRESS& address) const;
    bool HasIdentity(const NETADDRESS& address) const { return Find(address) != nullptr; }
    void AddPlaceholder(const NETADDRESS& address) { m_identities[address]; }
    void Store(const NETADDRESS& address, const std::string& identity);

    // True for a switch, and for a module that has a type. What the device is not comes back None.
    bool bCachedDeviceType(const NETADDRESS& address, SwitchKind& kind, NmmType& type) const;
    SwitchKind SwitchKindAt(const NETADDRESS& address) const;
    // Nothing unless the device is a module that has a type.
    std::optional<NmmType> NmmTypeAt(const NETADDRESS& address) const;

private:
    CFarString* Find(const NETADDRESS& address) const;

    CFarMapNetaddressToPtr m_identities;  // to a CFarString; null for a placeholder
};

}  // namespace marquent::hubscan
