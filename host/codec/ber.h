// The Basic Encoding Rules, as far as SNMP uses them: one-byte tags and definite lengths.
// Private to the codec.
#pragma once

#include <algorithm>
#include <cstring>
#include <limits>

#include "host/codec/oid.h"

namespace marquent::snmp::ber {

constexpr uint8_t kSequence = 0x30;
constexpr uint8_t kLongLength = 0x80;
constexpr uint8_t kMoreFollows = 0x80;
constexpr uint8_t kSevenBits = 0x7F;
// The first two sub-identifiers travel as one: first * 40 + second.
constexpr uint32_t kArcsPerRoot = 40;
constexpr uint32_t kLastRoot = 2;

struct Element {
    uint8_t tag = 0;
    std::span<const uint8_t> contents;
};

// Takes elements off the front of some bytes, and never looks beyond them.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : m_rest(bytes) {}

    bool AtEnd() const { return m_rest.empty(); }

    // `cut`: an element that runs on beyond the bytes gives those that are there.
    std::optional<Element> Next(bool cut = false) {
        constexpr uint8_t kLongTag = 0x1F;
        if (m_rest.size() < 2 || (m_rest[0] & kLongTag) == kLongTag)
            return std::nullopt;
        size_t header = 2;
        size_t length = m_rest[1];
        if (length & kLongLength) {
            // Agents commonly spend more bytes on a length than it needs.
            const size_t digits = length & kSevenBits;
            if (digits == 0 || digits > sizeof(uint32_t) || digits > m_rest.size() - header)
                return std::nullopt;
            length = 0;
            for (uint8_t digit : m_rest.subspan(header, digits))
                length = length << 8 | digit;
            header += digits;
        }
        if (length > m_rest.size() - header) {
            if (!cut)
                return std::nullopt;
            length = m_rest.size() - header;
        }
        const Element element{m_rest[0], m_rest.subspan(header, length)};
        m_rest = m_rest.subspan(header + length);
        return element;
    }

    // The contents of the next element, if it has this tag.
    std::optional<std::span<const uint8_t>> Next(uint8_t tag) {
        const auto element = Next();
        if (!element || element->tag != tag)
            return std::nullopt;
        return element->contents;
    }

private:
    std::span<const uint8_t> m_rest;
};

// Fills a buffer from its end, so that every length is known by the time it is written: the
// elements of a sequence are put last to first. A failure is remembered.
class Writer {
public:
    explicit Writer(std::span<uint8_t> buffer) : m_buffer(buffer), m_front(buffer.size()) {}

    bool Failed() const { return m_failed; }
    void Fail() { m_failed = true; }
    size_t Size() const { return m_buffer.size() - m_front; }
    std::span<const uint8_t> Written() const { return m_buffer.subspan(m_front); }

    void PutByte(uint8_t byte) {
        if (m_front == 0)
            return Fail();
        m_buffer[--m_front] = byte;
    }

    void PutBytes(std::span<const uint8_t> bytes) {
        if (bytes.size() > m_front)
            return Fail();
        m_front -= bytes.size();
        std::ranges::copy(bytes, m_buffer.data() + m_front);
    }

    // Makes one element of all that was put since Size() returned `mark`.
    void Wrap(uint8_t tag, size_t mark) {
        size_t length = Size() - mark;
        if (length < kLongLength) {
            PutByte(static_cast<uint8_t>(length));
        } else {
            uint8_t digits = 0;
            for (; length != 0; length >>= 8, ++digits)
                PutByte(static_cast<uint8_t>(length));
            PutByte(kLongLength | digits);
        }
        PutByte(tag);
    }

    // Two's complement, in as few bytes as keep the sign.
    void PutNumberContents(int64_t number) {
        for (; number < INT8_MIN || number > INT8_MAX; number >>= 8)
            PutByte(static_cast<uint8_t>(number));
        PutByte(static_cast<uint8_t>(number));
    }

    void PutOidContents(const Oid& oid) {
        const uint64_t first = oid.empty() ? 0 : oid[0];
        const uint64_t second = oid.size() < 2 ? 0 : oid[1];
        const uint64_t joined = first * kArcsPerRoot + second;
        if (oid.size() > Oid::kMaxLength || first > kLastRoot || joined > UINT32_MAX ||
            (first < kLastRoot && second >= kArcsPerRoot))
            return Fail();
        for (size_t at = oid.size(); at > 2; --at)
            PutSubIdentifier(oid[at - 1]);
        PutSubIdentifier(static_cast<uint32_t>(joined));
    }

private:
    void PutSubIdentifier(uint32_t id) {
        PutByte(id & kSevenBits);
        while ((id >>= 7) != 0)
            PutByte(kMoreFollows | (id & kSevenBits));
    }

    std::span<uint8_t> m_buffer;
    size_t m_front;
    bool m_failed = false;
};

// Calls `visit` with each sub-identifier of an identifier's contents. False if they are malformed.
template <typename Visit>
bool ReadSubIdentifiers(std::span<const uint8_t> contents, Visit visit) {
    size_t count = 0;
    uint32_t id = 0;
    for (uint8_t byte : contents) {
        const bool padded = id == 0 && byte == kMoreFollows;
        if (padded || id > UINT32_MAX >> 7)
            return false;
        id = id << 7 | (byte & kSevenBits);
        if (byte & kMoreFollows)
            continue;
        if (count == 0) {
            const uint32_t root = std::min(id / kArcsPerRoot, kLastRoot);
            visit(root);
            id -= root * kArcsPerRoot;
            ++count;
        }
        if (++count > Oid::kMaxLength)
            return false;
        visit(id);
        id = 0;
    }
    return count != 0 && id == 0;
}

}  // namespace marquent::snmp::ber
