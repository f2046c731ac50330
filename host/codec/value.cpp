#include "host/codec/value.h"

#include <algorithm>
#include <ostream>

#include "host/codec/ber.h"

namespace marquent::snmp {
namespace {

bool HoldsNumber(Tag tag) {
    return tag == Tag::Integer || tag == Tag::Counter || tag == Tag::Gauge || tag == Tag::TimeTicks;
}

// Many agents leave out the zero byte that keeps a large counter positive, so only an Integer is
// read with its sign.
std::optional<int64_t> ReadNumber(Tag tag, std::span<const uint8_t> contents) {
    constexpr size_t kMaxBytes = sizeof(uint32_t) + 1;
    if (contents.empty() || contents.size() > kMaxBytes)
        return std::nullopt;
    int64_t number = tag == Tag::Integer && contents[0] > INT8_MAX ? -1 : 0;
    for (uint8_t byte : contents)
        number = number * 256 + byte;
    if (number < INT32_MIN || number > UINT32_MAX)
        return std::nullopt;
    return number;
}

bool AreValidBytes(Tag tag, std::span<const uint8_t> contents) {
    switch (tag) {
    case Tag::Null:
        return contents.empty();
    case Tag::IpAddress:
        return contents.size() == sizeof(IpBytes);
    case Tag::ObjectId:
        return ber::ReadSubIdentifiers(contents, [](uint32_t) {});
    default:
        return true;
    }
}

std::string ShowBytes(std::string_view bytes) {
    if (std::ranges::all_of(bytes, [](char c) { return c >= ' ' && c <= '~'; }))
        return '"' + std::string(bytes) + '"';
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : AsBytes(bytes)) {
        if (!text.empty())
            text += ':';
        text += kDigits[byte / 16];
        text += kDigits[byte % 16];
    }
    return text;
}

}  // namespace

Value Value::Numeric(Tag tag, uint32_t bits) {
    return tag == Tag::Integer ? Integer(static_cast<int32_t>(bits)) : Value(tag, bits);
}

Value Value::ObjectId(const Oid& oid) {
    return {Tag::ObjectId, oid.ToBer().value_or(std::vector<uint8_t>())};
}

bool Value::AssignBer(Tag tag, std::span<const uint8_t> contents) {
    // Some agents write the identifier 0.0, "none", with no contents at all.
    static constexpr uint8_t kZeroDotZero[] = {0};
    if (tag == Tag::ObjectId && contents.empty())
        contents = kZeroDotZero;

    if (HoldsNumber(tag)) {
        const auto number = ReadNumber(tag, contents);
        if (!number)
            return false;
        m_number = *number;
        m_bytes.clear();
    } else {
        if (!AreValidBytes(tag, contents))
            return false;
        m_number = 0;
        m_bytes = AsText(contents);
    }
    m_tag = tag;
    return true;
}

bool Value::IsNumeric() const {
    return HoldsNumber(m_tag);
}

IpBytes Value::ToIpAddress() const {
    IpBytes address{};
    if (m_tag == Tag::IpAddress)
        std::ranges::copy(Bytes(), address.begin());
    return address;
}

Oid Value::ToOid() const {
    return m_tag == Tag::ObjectId ? Oid::FromBer(Bytes()).value_or(Oid()) : Oid();
}

std::string Value::ToString() const {
    switch (m_tag) {
    case Tag::Integer:
        return "Integer " + std::to_string(m_number);
    case Tag::Counter:
        return "Counter " + std::to_string(m_number);
    case Tag::Gauge:
        return "Gauge " + std::to_string(m_number);
    case Tag::TimeTicks:
        return "TimeTicks " + std::to_string(m_number);
    case Tag::OctetString:
        return "OctetString " + ShowBytes(m_bytes);
    case Tag::Opaque:
        return "Opaque " + ShowBytes(m_bytes);
    case Tag::ObjectId:
        return "ObjectId " + ToOid().ToString();
    case Tag::IpAddress: {
        const IpBytes ip = ToIpAddress();
        return "IpAddress " + Oid{ip[0], ip[1], ip[2], ip[3]}.ToString();
    }
    case Tag::Null:
        return "Null";
    }
    return "Tag" + std::to_string(static_cast<int>(m_tag)) + ' ' + ShowBytes(m_bytes);
}

std::ostream& operator<<(std::ostream& out, const Value& value) {
    return out << value.ToString();
}

}  // namespace marquent::snmp
