#include "hubscan/identity_cache.h"

#include "host/whatunit/whatunit.h"
#include "platform/system/text.h"

namespace marquent::hubscan {
namespace {

constexpr WORD kBuckets = 1021;
constexpr size_t kMaxAttribute = 20;

constexpr const char* kSwitchClass = "SWITCH";
constexpr const char* kModuleClass = "BOX";
constexpr const char* kUsualSwitchType = "3";

std::string Attribute(const snmp::Oid& sysObjectId, std::string_view name, const char* fallback) {
    char value[kMaxAttribute] = {};
    vGetDeviceAttribute(sysObjectId, name, value);
    return value[0] ? value : fallback;
}

}  // namespace

NmmType NmmTypeOf(const snmp::Oid& sysObjectId) {
    return static_cast<NmmType>(LeadingInteger(Attribute(sysObjectId, "TopoNmmType", "0")));
}

std::string IdentityOf(const snmp::Oid& sysObjectId) {
    const std::string deviceClass = Attribute(sysObjectId, "KVRXDBType", "0");
    std::string type;
    if (deviceClass == kSwitchClass)
        type = Attribute(sysObjectId, "SwitchType", kUsualSwitchType);
    else if (deviceClass == kModuleClass)
        type = Attribute(sysObjectId, "TopoNmmType", "");
    return type.empty() ? deviceClass : deviceClass + "," + type;
}

IdentityCache::IdentityCache() {
    m_identities.InitHashTable(kBuckets);
}

CFarString* IdentityCache::Find(const NETADDRESS& address) const {
    void* identity = nullptr;
    m_identities.Lookup(address, identity);
    return static_cast<CFarString*>(identity);
}

bool IdentityCache::Holds(const NETADDRESS& address) const {
    void* identity = nullptr;
    return m_identities.Lookup(address, identity);
}

void IdentityCache::Store(const NETADDRESS& address, const std::string& identity) {
    delete Find(address);
    m_identities.SetAt(address, new CFarString(identity.c_str()));
}

bool IdentityCache::bCachedDeviceType(const NETADDRESS& address, SwitchKind& kind,
                                      NmmType& type) const {
    kind = SwitchKind::None;
    type = NmmType::None;
    const CFarString* identity = Find(address);
    const int comma = identity ? identity->Find(',') : -1;
    if (comma < 0)
        return false;

    const CFarString deviceClass = identity->Left(comma);
    const int number = LeadingInteger(identity->Mid(comma + 1).View());
    if (deviceClass == kSwitchClass)
        kind = static_cast<SwitchKind>(number);
    else if (deviceClass == kModuleClass)
        type = static_cast<NmmType>(number);
    return kind != SwitchKind::None || type != NmmType::None;
}

SwitchKind IdentityCache::SwitchKindAt(const NETADDRESS& address) const {
    SwitchKind kind{};
    NmmType type{};
    bCachedDeviceType(address, kind, type);
    return kind;
}

std::optional<NmmType> IdentityCache::NmmTypeAt(const NETADDRESS& address) const {
    SwitchKind kind{};
    NmmType type{};
    if (bCachedDeviceType(address, kind, type) && kind == SwitchKind::None)
        return type;
    return std::nullopt;
}

}  // namespace marquent::hubscan
