#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marquent::snmp {

// An object identifier, or a part of one such as an instance. Identifiers compare in the order in
// which GetNext visits them.
class Oid {
public:
    // The most sub-identifiers that an identifier on the wire may have.
    static constexpr size_t kMaxLength = 128;

    Oid() = default;
    Oid(std::initializer_list<uint32_t> ids) : m_ids(ids) {}
    explicit Oid(std::span<const uint32_t> ids) : m_ids(ids.begin(), ids.end()) {}

    // Reads "1.3.6.1"; one dot may lead. Nothing for any other text, the empty one included.
    static std::optional<Oid> Parse(std::string_view text);
    std::string ToString() const;

    // The contents octets of the BER encoding, without tag and length. An identifier shorter than
    // two is padded with zeros. Nothing for one that is too long or whose first two
    // sub-identifiers name no arc (3.1, 1.40).
    static std::optional<Oid> FromBer(std::span<const uint8_t> contents);
    std::optional<std::vector<uint8_t>> ToBer() const;

    // As FromBer, keeping this object's storage. After a failure the value is unspecified.
    [[nodiscard]] bool AssignBer(std::span<const uint8_t> contents);

    size_t size() const { return m_ids.size(); }
    bool empty() const { return m_ids.empty(); }
    auto begin() const { return m_ids.begin(); }
    auto end() const { return m_ids.end(); }
    uint32_t operator[](size_t at) const { return m_ids[at]; }
    uint32_t& operator[](size_t at) { return m_ids[at]; }
    std::span<const uint32_t> Ids() const { return m_ids; }

    // True also for an equal identifier.
    bool StartsWith(const Oid& prefix) const;
    // The first `count` sub-identifiers, and those after them; `count` may exceed the size.
    Oid First(size_t count) const;
    Oid After(size_t count) const;

    void Clear() { m_ids.clear(); }
    void Truncate(size_t count);
    void Append(uint32_t id) { m_ids.push_back(id); }
    void Append(std::span<const uint32_t> ids) {
        m_ids.insert(m_ids.end(), ids.begin(), ids.end());
    }
    void Append(const Oid& tail) { Append(tail.Ids()); }

    Oid operator+(const Oid& tail) const;
    Oid operator+(uint32_t id) const { return *this + Oid{id}; }

    bool operator==(const Oid&) const = default;
    std::strong_ordering operator<=>(const Oid& other) const;

private:
    std::vector<uint32_t> m_ids;
};

std::ostream& operator<<(std::ostream& out, const Oid& oid);

}  // namespace marquent::snmp
