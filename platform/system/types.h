// The scalar types and handles that cross module boundaries. Their widths are exact.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace marquent {

static_assert(std::endian::native == std::endian::little, "records are read in place");

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using SHORT = std::int16_t;
using LONG = std::int32_t;

using WPARAM = WORD;
using LPARAM = DWORD;
using LRESULT = LONG;

// A handle converts to its number, but a number becomes a handle only by saying so: HWND(wParam).
// The empty handle is HWND{}. Each kind has its own range of numbers, so that a handle of the wrong
// kind is never mistaken for a live one.
enum HINSTANCE : WORD {};
enum HWND : WORD {};
enum HGLOBAL : WORD {};

// A task is named by the instance of its program.
using HTASK = HINSTANCE;

struct HandleRange {
    WORD first;
    WORD last;
};
inline constexpr HandleRange kInstanceHandles{0x0040, 0x03FF};
inline constexpr HandleRange kWindowHandles{0x0400, 0x1FFF};
inline constexpr HandleRange kMemoryHandles{0x2000, 0xDFFF};
inline constexpr HandleRange kSelectors{0xE000, 0xFFFE};

constexpr WORD LOWORD(DWORD value) {
    return static_cast<WORD>(value);
}
constexpr WORD HIWORD(DWORD value) {
    return static_cast<WORD>(value >> 16);
}
constexpr BYTE LOBYTE(WORD value) {
    return static_cast<BYTE>(value);
}
constexpr BYTE HIBYTE(WORD value) {
    return static_cast<BYTE>(value >> 8);
}
constexpr WORD MAKEWORD(BYTE low, BYTE high) {
    return static_cast<WORD>(low | high << 8);
}
constexpr DWORD MAKELONG(WORD low, WORD high) {
    return low | DWORD{high} << 16;
}

using COLORREF = DWORD;
constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
    return red | DWORD{green} << 8 | DWORD{blue} << 16;
}

// A rectangle as records hold it. The right and bottom edges lie outside.
struct [[gnu::packed]] RECT {
    SHORT left;
    SHORT top;
    SHORT right;
    SHORT bottom;

    bool operator==(const RECT&) const = default;
};
static_assert(sizeof(RECT) == 8);

}  // namespace marquent
