#pragma once

#include "host/objgate/object_data.h"
#include "host/tarsik/net_address.h"

namespace marquent {

// The value of a MIB object, copied out of its block. Asking it for what it does not hold gives
// zero or nothing.
class MibValue {
public:
    MibValue() = default;
    // Empty if `field` is not the object's size or holds more than it has room for.
    MibValue(const MibObjectRecord& object, ConstBytes field);

    explicit operator bool() const { return m_type != FieldType{}; }
    FieldType Type() const { return m_type; }

    // Of an integer, an enumeration, a counter, a gauge or time ticks.
    int64_t Integer() const { return m_number; }
    // For showing a difference or a sum in the value's own form.
    void SetInteger(int64_t number) { m_number = number; }

    // Of a string or an address.
    ConstBytes Octets() const { return BytesOfText(m_octets); }
    // From 4 or 10 bytes.
    NETADDRESS Address() const { return NETADDRESS::FromBytes(Octets()); }
    // The first six bytes, filled up with zeros.
    MacAddress Mac() const;
    const snmp::Oid& Oid() const { return m_oid; }

    // As docs/catalogue.md gives it for each type, and in the object's format if it has one. A
    // device's text may hold control characters.
    std::string Text() const;

private:
    std::string PlainText() const;

    FieldType m_type{};
    MibSyntax m_syntax{};
    int64_t m_number = 0;
    std::string m_octets;
    snmp::Oid m_oid;
    const MibObject* m_enumeration = nullptr;
    std::string m_format;
};

// Writes the value that `text` stands for into the object's field. False, and no change, if the
// text is not of the object's type or lies outside its range.
bool StoreMibValue(const MibObjectRecord& object, std::string_view text, Bytes field);

}  // namespace marquent
