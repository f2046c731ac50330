#include "host/codec/oid.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <ostream>

#include "host/codec/ber.h"

namespace marquent::snmp {

std::optional<Oid> Oid::Parse(std::string_view text) {
    if (text.starts_with('.'))
        text.remove_prefix(1);
    Oid oid;
    while (oid.size() < kMaxLength) {
        uint32_t id = 0;
        const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), id);
        if (error != std::errc())
            break;
        oid.Append(id);
        text.remove_prefix(static_cast<size_t>(next - text.data()));
        if (text.empty())
            return oid;
        if (text.front() != '.')
            break;
        text.remove_prefix(1);
    }
    return std::nullopt;
}

std::string Oid::ToString() const {
    std::string text;
    for (uint32_t id : m_ids) {
        if (!text.empty())
            text += '.';
        text += std::to_string(id);
    }
    return text;
}

std::optional<Oid> Oid::FromBer(std::span<const uint8_t> contents) {
    Oid oid;
    if (!oid.AssignBer(contents))
        return std::nullopt;
    return oid;
}

bool Oid::AssignBer(std::span<const uint8_t> contents) {
    m_ids.clear();
    m_ids.reserve(std::min(contents.size() + 1, kMaxLength));
    return ber::ReadSubIdentifiers(contents, [this](uint32_t id) { m_ids.push_back(id); });
}

std::optional<std::vector<uint8_t>> Oid::ToBer() const {
    constexpr size_t kMaxBytesPerId = 5;
    std::array<uint8_t, kMaxLength * kMaxBytesPerId> buffer;
    ber::Writer writer(buffer);
    writer.PutOidContents(*this);
    if (writer.Failed())
        return std::nullopt;
    const auto contents = writer.Written();
    return std::vector<uint8_t>(contents.begin(), contents.end());
}

bool Oid::StartsWith(const Oid& prefix) const {
    return prefix.size() <= size() && std::equal(prefix.begin(), prefix.end(), begin());
}

Oid Oid::First(size_t count) const {
    return Oid(Ids().first(std::min(count, size())));
}

Oid Oid::After(size_t count) const {
    return Oid(Ids().subspan(std::min(count, size())));
}

void Oid::Truncate(size_t count) {
    m_ids.resize(std::min(count, size()));
}

Oid Oid::operator+(const Oid& tail) const {
    Oid joined;
    joined.m_ids.reserve(size() + tail.size());
    joined.Append(*this);
    joined.Append(tail);
    return joined;
}

std::strong_ordering Oid::operator<=>(const Oid& other) const {
    const uint32_t* const mine = m_ids.data();
    const uint32_t* const theirs = other.m_ids.data();
    for (size_t at = 0, common = std::min(size(), other.size()); at < common; ++at) {
        if (mine[at] != theirs[at])
            return mine[at] <=> theirs[at];
    }
    return size() <=> other.size();
}

std::ostream& operator<<(std::ostream& out, const Oid& oid) {
    return out << oid.ToString();
}

}  // namespace marquent::snmp
