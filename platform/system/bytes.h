// Bounded access to bytes that come from the network, a file or another module.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "platform/system/types.h"

namespace marquent {

using Bytes = std::span<BYTE>;
using ConstBytes = std::span<const BYTE>;

// A number that may lie at any address: ViewArray<Unaligned<WORD>>(...).
template <class T>
struct [[gnu::packed]] Unaligned {
    T value;

    constexpr operator T() const { return value; }  // NOLINT(google-explicit-constructor)
    constexpr Unaligned& operator=(T other) {
        value = other;
        return *this;
    }
};

// A type that can be laid over bytes at any offset.
template <class T>
concept Record = std::is_trivially_copyable_v<T> && alignof(T) == 1;

// T, const if the bytes are.
template <class T, class Byte>
using LikeBytes = std::conditional_t<std::is_const_v<Byte>, const T, T>;

// The `size` bytes at `offset`; nothing if they do not all lie inside.
template <class Byte>
constexpr std::optional<std::span<Byte>> Slice(std::span<Byte> bytes, size_t offset, size_t size) {
    if (offset > bytes.size() || size > bytes.size() - offset)
        return std::nullopt;
    return bytes.subspan(offset, size);
}

// The bytes from `offset` on; empty if it lies beyond the end.
template <class Byte>
constexpr std::span<Byte> SliceFrom(std::span<Byte> bytes, size_t offset) {
    return offset <= bytes.size() ? bytes.subspan(offset) : std::span<Byte>{};
}

// The record at `offset`; null if it does not lie wholly inside.
template <Record T, class Byte>
LikeBytes<T, Byte>* ViewAs(std::span<Byte> bytes, size_t offset = 0) {
    const auto slice = Slice(bytes, offset, sizeof(T));
    return slice ? reinterpret_cast<LikeBytes<T, Byte>*>(slice->data()) : nullptr;
}

// The records from `offset` on: as many whole ones as lie inside, and at most `limit`.
template <Record T, class Byte>
std::span<LikeBytes<T, Byte>> ViewArray(std::span<Byte> bytes, size_t offset = 0,
                                        size_t limit = SIZE_MAX) {
    const std::span<Byte> rest = SliceFrom(bytes, offset);
    const size_t room = rest.size() / sizeof(T);
    return {reinterpret_cast<LikeBytes<T, Byte>*>(rest.data()), room < limit ? room : limit};
}

template <Record T>
std::span<LikeBytes<BYTE, T>> BytesOf(T& record) {
    return {reinterpret_cast<LikeBytes<BYTE, T>*>(&record), sizeof(T)};
}

inline ConstBytes BytesOfText(std::string_view text) {
    return {reinterpret_cast<const BYTE*>(text.data()), text.size()};
}

// All of the bytes as characters, NULs included. See also TextOf.
inline std::string_view AsChars(ConstBytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Unsigned numbers that fill a field of up to four bytes.
constexpr DWORD ReadLittleEndian(ConstBytes field) {
    DWORD value = 0;
    for (size_t i = field.size(); i-- > 0;)
        value = value << 8 | field[i];
    return value;
}

constexpr DWORD ReadBigEndian(ConstBytes field) {
    DWORD value = 0;
    for (const BYTE byte : field)
        value = value << 8 | byte;
    return value;
}

constexpr void WriteLittleEndian(Bytes field, DWORD value) {
    for (BYTE& byte : field) {
        byte = static_cast<BYTE>(value);
        value >>= 8;
    }
}

constexpr void WriteBigEndian(Bytes field, DWORD value) {
    for (size_t i = field.size(); i-- > 0; value >>= 8)
        field[i] = static_cast<BYTE>(value);
}

}  // namespace marquent
