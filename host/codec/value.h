#pragma once

#include <array>

#include "host/codec/oid.h"

namespace marquent::snmp {

// The tag of a value on the wire. A decoded value may carry one that is not named here.
enum class Tag : uint8_t {
    Integer = 2,
    OctetString = 4,
    Null = 5,
    ObjectId = 6,
    IpAddress = 64,
    Counter = 65,
    Gauge = 66,
    TimeTicks = 67,
    Opaque = 68,
};

// An IPv4 address in network order.
using IpBytes = std::array<uint8_t, 4>;

inline std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The value of a variable binding; Null by default. Asking a value for what it does not hold gives
// zero or nothing, so check GetTag() first.
class Value {
public:
    Value() = default;

    static Value Integer(int32_t number) { return {Tag::Integer, number}; }
    static Value Counter(uint32_t number) { return {Tag::Counter, number}; }
    static Value Gauge(uint32_t number) { return {Tag::Gauge, number}; }
    static Value TimeTicks(uint32_t number) { return {Tag::TimeTicks, number}; }
    // For a tag that holds a number; an Integer takes the bits as signed.
    static Value Numeric(Tag tag, uint32_t bits);
    static Value Octets(std::span<const uint8_t> bytes) { return {Tag::OctetString, bytes}; }
    static Value Text(std::string_view text) { return Octets(AsBytes(text)); }
    static Value Opaque(std::span<const uint8_t> bytes) { return {Tag::Opaque, bytes}; }
    static Value IpAddress(const IpBytes& address) { return {Tag::IpAddress, address}; }
    // A message that holds an identifier without an encoding (see Oid::ToBer) cannot be encoded.
    static Value ObjectId(const Oid& oid);

    // Takes the tag and the contents octets of a BER element, keeping this object's storage. False,
    // and no change, if they do not belong together. The contents of an unknown tag are kept as
    // they are.
    [[nodiscard]] bool AssignBer(Tag tag, std::span<const uint8_t> contents);

    Tag GetTag() const { return m_tag; }
    bool IsNumeric() const;

    // Integer, Counter, Gauge, TimeTicks. Some agents send an Integer as large as 2^32 - 1.
    int64_t Number() const { return m_number; }
    // OctetString, Opaque, IpAddress (always four bytes), and the BER contents of an ObjectId.
    std::span<const uint8_t> Bytes() const { return AsBytes(m_bytes); }
    std::string_view Text() const { return m_bytes; }
    IpBytes ToIpAddress() const;
    Oid ToOid() const;

    // For people: `Counter 7`, `OctetString "eth0"`, `OctetString 02:00:1f`.
    std::string ToString() const;

    bool operator==(const Value&) const = default;

private:
    Value(Tag tag, int64_t number) : m_tag(tag), m_number(number) {}
    Value(Tag tag, std::span<const uint8_t> bytes) : m_tag(tag), m_bytes(AsText(bytes)) {}

    Tag m_tag = Tag::Null;
    int64_t m_number = 0;
    std::string m_bytes;  // a string, so that addresses and short texts need no allocation
};

std::ostream& operator<<(std::ostream& out, const Value& value);

}  // namespace marquent::snmp
