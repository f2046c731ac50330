/*
 * Turns the words of a description into typed objects, values and addresses. ParseType supplies an
 * object with a type and a zero value; ParseValue then reads a word according to the tag that
 * object already carries, and ParseOption adjusts its access or range. Text that does not fit ends
 * in an Error that quotes it, so callers need not check results.
 */
#include "simnet/literals.h"

#include <algorithm>

#include "platform/system/text.h"

namespace marquent::simnet {

using snmp::Tag;
using snmp::Value;

namespace {

constexpr size_t kNone = std::string_view::npos;

// Quotes decide the meaning: a quoted word gives its characters as they stand, an unquoted one is
// read as hexadecimal.
std::vector<uint8_t> ParseBytes(const Word& word) {
    if (word.quoted)
        return {word.text.begin(), word.text.end()};
    auto bytes = ParseHex(word.text);
    if (!bytes)
        throw Error("'" + word.text + "' is not hexadecimal bytes; a text needs quotes");
    return *std::move(bytes);
}

// START, START+RATE/s or START~RATE/s.
void ParseNumeric(std::string_view text, Object& object) {
    // Clearing the movement first lets a plain number replace a moving one. For 100~5/s the suffix
    // is cut, the rate 5 is read after the sign, the flag is set by the ~, and 100 remains as the
    // start. A leading minus is not searched for, so -5+2/s starts at -5.
    object.movement = {};
    if (const size_t sign = text.find_first_of("+~"); sign != kNone && text.ends_with("/s")) {
        text.remove_suffix(2);
        object.movement = {static_cast<uint32_t>(ParseNumber(text.substr(sign + 1), 0, UINT32_MAX)),
                           text[sign] == '~'};
        text = text.substr(0, sign);
    }
    const Tag tag = object.value.GetTag();
    // An Integer is signed and the other numeric types are unsigned. The cast below keeps the 32
    // bits of a negative number.
    const int64_t number = tag == Tag::Integer ? ParseNumber(text, INT32_MIN, INT32_MAX)
                                               : ParseNumber(text, 0, UINT32_MAX);
    object.Write(Value::Numeric(tag, static_cast<uint32_t>(number)));
}

}  // namespace

Object ParseType(std::string_view name) {
    constexpr std::array<uint8_t, 6> kNoMac{};
    // These are shared prototypes. The result is a copy, so callers may change it freely. A mac
    // has a range of exactly its 6 bytes.
    static const std::map<std::string_view, Object> types = {
        {"integer", Value::Integer(0)},
        {"counter", Value::Counter(0)},
        {"gauge", Value::Gauge(0)},
        {"ticks", Value::TimeTicks(0)},
        {"string", Value::Text("")},
        {"mac", {Value::Octets(kNoMac), Access::ReadOnly, {kNoMac.size(), kNoMac.size()}}},
        {"opaque", Value::Opaque({})},
        {"ip", Value::IpAddress({})},
        {"oid", Value::ObjectId({0, 0})},
    };
    const auto type = types.find(name);
    if (type == types.end())
        throw Error("'" + std::string(name) + "' is not a type");
    return type->second;
}

void ParseValue(const Word& word, const Names& names, Object& object) {
    const Tag tag = object.value.GetTag();
    if (object.value.IsNumeric()) {
        ParseNumeric(word.text, object);
    } else if (tag == Tag::IpAddress) {
        object.value = Value::IpAddress(ParseIpAddress(word.text).bytes);
    } else if (tag == Tag::ObjectId) {
        object.value = Value::ObjectId(names.Resolve(word.text));
        // An identifier that cannot be encoded shows up here as a value without bytes.
        if (object.value.Bytes().empty())
            throw Error("the identifier " + word.text + " has no encoding");
    } else {
        const auto bytes = ParseBytes(word);
        object.value = tag == Tag::Opaque ? Value::Opaque(bytes) : Value::Octets(bytes);
    }
}

void ParseOption(const Word& word, Object& object) {
    static const std::map<std::string_view, Access> accesses = {{"ro", Access::ReadOnly},
                                                                {"rw", Access::ReadWrite},
                                                                {"wo", Access::WriteOnly},
                                                                {"untilvalid", Access::UntilValid}};
    const std::string_view text = word.text;
    if (const auto access = accesses.find(text); access != accesses.end()) {
        object.access = access->second;
    } else if (const size_t dots = text.find(".."); dots != kNone) {
        // For 0..100 the dots are at 1, so the halves are 0 and 100. The limits span signed and
        // unsigned types alike, and using the lower bound as the minimum of the upper one refuses
        // 5..3.
        object.range.least = ParseNumber(text.substr(0, dots), INT32_MIN, UINT32_MAX);
        object.range.most = ParseNumber(text.substr(dots + 2), object.range.least, UINT32_MAX);
    } else {
        throw Error("'" + word.text + "' is neither an access nor a range");
    }
}

Ipv4Address ParseIpAddress(std::string_view text) {
    const auto address = Ipv4Address::Parse(text);
    if (!address)
        throw Error("'" + std::string(text) + "' is not an IP address");
    return *address;
}

ipx::Address ParseIpxAddress(std::string_view text) {
    ipx::Address address{};
    const auto bytes = ParseHex(text);
    // The length must match before the copy, which writes as many bytes as it is given into a
    // fixed array.
    if (!bytes || bytes->size() != address.size())
        throw Error("'" + std::string(text) + "' is not an IPX address");
    std::ranges::copy(*bytes, address.begin());
    return address;
}

}  // namespace marquent::simnet
