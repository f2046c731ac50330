#pragma once

#include <map>
#include <string>
#include <variant>

#include "host/codec/oid.h"

namespace marquent::simnet {

// An object as a caller writes it: an identifier, "1.3.6.1.2.1.1.5.0", or "sysName.0" with a name
// that the network's description defines.
class ObjectName {
public:
    ObjectName(snmp::Oid oid) : m_name(std::move(oid)) {}
    ObjectName(std::string text) : m_name(std::move(text)) {}
    ObjectName(const char* text) : m_name(std::string(text)) {}

private:
    friend class Names;
    std::variant<snmp::Oid, std::string> m_name;
};

// The names that stand for identifiers. `mib2`, `rmon` and `enterprises` are always known.
class Names {
public:
    Names();

    // A name may be defined again, but only as the same identifier.
    void Define(const std::string& name, const snmp::Oid& oid);

    std::optional<snmp::Oid> Find(std::string_view text) const;
    // Throws Error where Find gives nothing.
    snmp::Oid Resolve(const ObjectName& name) const;

private:
    std::map<std::string, snmp::Oid, std::less<>> m_oids;
};

}  // namespace marquent::simnet
