// How the operations name MIB objects and say what they expect of them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/codec/value.h"

namespace marquent::swmgmt {

using snmp::Tag;

// A column of a table, or a scalar of a group. An INTEGER unless it is given another type.
struct Column {
    std::string_view parent;  // ends in a dot
    unsigned number = 0;
    Tag type = Tag::Integer;
    uint16_t size = sizeof(int32_t);  // the room for its value
    uint16_t minLength = 1;

    constexpr Column As(Tag numeric) const { return {parent, number, numeric}; }
    constexpr Column Octets(uint16_t room, uint16_t least = 0) const {
        return {parent, number, Tag::OctetString, room, least};
    }
    constexpr Column Identifier(uint16_t least = 1) const {
        return {parent, number, Tag::ObjectId, 100, least};
    }
    constexpr Column IpAddress() const { return {parent, number, Tag::IpAddress, 4, 4}; }

    // Ends in a dot, ready for an instance.
    std::string Prefix() const { return std::string(parent) + std::to_string(number) + '.'; }
    bool Is(const Column& other) const { return number == other.number && parent == other.parent; }
};

// The entry of a table, or a group of scalars.
struct Table {
    std::string_view prefix;  // ends in a dot

    constexpr Column operator[](unsigned number) const { return {prefix, number}; }
};

// An instance as dotted text. Each part is a number, or bytes that stand for one number each.
template <typename... Parts>
std::string Instance(const Parts&... parts) {
    std::string text;
    const auto addNumber = [&text](uint32_t number) {
        text += (text.empty() ? "" : ".") + std::to_string(number);
    };
    [[maybe_unused]] const auto add = [&addNumber](const auto& part) {
        if constexpr (std::is_convertible_v<decltype(part), std::span<const uint8_t>>) {
            for (uint8_t byte : part)
                addNumber(byte);
        } else {
            addNumber(part);
        }
    };
    (add(parts), ...);
    return text;
}

}  // namespace marquent::swmgmt
