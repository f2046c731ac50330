// Bounded access to the entries of the callers' records.
#pragma once

#include <algorithm>
#include <cstring>
#include <list>
#include <new>
#include <span>
#include <vector>

#include "swmgmt/failure.h"

namespace marquent::swmgmt {

// A record, or a part of one: all of its value is in its bytes.
template <typename T>
concept Plain = std::has_unique_object_representations_v<T>;

template <Plain T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The first `length` bytes of a caller's field. Refuses a length beyond the field.
template <Plain T>
std::span<const uint8_t> FirstBytes(const T& field, size_t length) {
    Require(length <= sizeof(T), swresult::kBadArgument);
    return BytesOf(field).first(length);
}

// Up to eight bytes as a number that orders as they do.
inline uint64_t BigEndian(std::span<const uint8_t> bytes) {
    uint64_t number = 0;
    for (uint8_t byte : bytes)
        number = number << 8 | byte;
    return number;
}

// The entries in use. Refuses a count beyond the record's room.
template <typename Entry, size_t kRoom>
std::span<Entry> Used(Entry (&entries)[kRoom], size_t count) {
    Require(count <= kRoom, swresult::kBadArgument);
    return {entries, count};
}

// The entry at `position`. Fails with an overflow when the record has no such entry.
template <typename Entry, size_t kRoom>
Entry& Place(Entry (&entries)[kRoom], size_t position) {
    Require(position < kRoom, swresult::kOverflow);
    return entries[position];
}

// The entry at `position`, or null when the record has no room for it.
template <typename Entry, size_t kRoom>
Entry* PlaceIfRoom(Entry (&entries)[kRoom], size_t position) {
    return position < kRoom ? &entries[position] : nullptr;
}

// Counts and returns the record's next free entry.
template <typename Record, typename Entry, size_t kRoom>
Entry& Append(Record& record, Entry (&entries)[kRoom]) {
    Entry& entry = Place(entries, record.count);
    ++record.count;
    return entry;
}

// For the records whose count stays 0 when reading them fails. One that overflowed keeps its count.
template <typename Record, typename Fill>
void CountOnlyIfRead(Record& record, Fill fill) {
    const int code = Attempt(fill);
    if (code != swresult::kOk && code != swresult::kOverflow)
        record.count = 0;
    Check(code);
}

// An entry of a record whose entries vary in length.
template <typename Header, typename Item>
struct PackedEntry {
    Header header{};
    std::vector<Item> items;

    size_t Size() const { return sizeof(Header) + items.size() * sizeof(Item); }
};

inline size_t ItemCount(const FilterHeader& header) {
    return header.ruleCount;
}
inline size_t ItemCount(const FilterPortHeader& header) {
    return size_t{header.countFirst} + header.countSecond;
}
inline size_t ItemCount(const NetBiosPortHeader& header) {
    return header.nameCount;
}
inline size_t ItemCount(const CellCircuitHeader& header) {
    return header.legCount;
}

using Filter = PackedEntry<FilterHeader, FilterRule>;
using FilterPort = PackedEntry<FilterPortHeader, uint8_t>;
using NetBiosPort = PackedEntry<NetBiosPortHeader, NetBiosName>;
using CellCircuit = PackedEntry<CellCircuitHeader, CircuitLeg>;

template <typename Header, typename Item>
bool Same(const PackedEntry<Header, Item>& a, const PackedEntry<Header, Item>& b);

template <typename A, typename B>
bool SameRows(const A& a, const B& b) {
    return std::ranges::equal(a, b, [](const auto& x, const auto& y) { return Same(x, y); });
}

template <typename Header, typename Item>
bool Same(const PackedEntry<Header, Item>& a, const PackedEntry<Header, Item>& b) {
    return Same(a.header, b.header) && SameRows(a.items, b.items);
}

// Takes `count` entries out of a caller's bytes. Refuses counts that reach beyond them.
template <typename Entry>
std::vector<Entry> Unpack(std::span<const uint8_t> bytes, size_t count) {
    const auto take = [&bytes](auto& part) {
        Require(sizeof(part) <= bytes.size(), swresult::kBadArgument);
        std::memcpy(&part, bytes.data(), sizeof(part));
        bytes = bytes.subspan(sizeof(part));
    };
    std::vector<Entry> entries;
    while (entries.size() < count) {
        Entry& entry = entries.emplace_back();
        take(entry.header);
        while (entry.items.size() < ItemCount(entry.header))
            take(entry.items.emplace_back());
    }
    return entries;
}

// Lays headers and items one after another into a record's bytes.
class Packer {
public:
    explicit Packer(std::span<uint8_t> bytes) : m_rest(bytes) {}

    bool Fits(size_t size) const { return size <= m_rest.size(); }
    // Fails with an overflow unless so many more bytes fit.
    void Reserve(size_t size) const { Require(Fits(size), swresult::kOverflow); }

    // Returns the part as it lies in the record.
    template <Plain T>
    T& Add(const T& part) {
        static_assert(alignof(T) == 1);
        Reserve(sizeof(T));
        T& placed = *new (m_rest.data()) T(part);
        m_rest = m_rest.subspan(sizeof(T));
        return placed;
    }

    template <typename Header, typename Item>
    void Add(const PackedEntry<Header, Item>& entry) {
        Reserve(entry.Size());
        Add(entry.header);
        for (const Item& item : entry.items)
            Add(item);
    }

private:
    std::span<uint8_t> m_rest;
};

}  // namespace marquent::swmgmt
