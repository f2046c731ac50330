// Request ids are a counter, enciphered under a key that is drawn when the process first needs
// one. So they cannot be guessed from earlier ones, and yet never collide.
#include <array>
#include <random>

#include "host/tarsik/tarsik.h"

namespace marquent {
namespace {

constexpr int kHalfBits = 15;
constexpr DWORD kHalfMask = (1U << kHalfBits) - 1;

// Keeps every id positive, and four bytes long on the wire.
constexpr DWORD kIdMarker = 1U << (2 * kHalfBits);

using RoundKeys = std::array<DWORD, 22>;

RoundKeys DrawKeys() {
    std::random_device source;
    RoundKeys keys{};
    for (DWORD& key : keys)
        key = source() & kHalfMask;
    return keys;
}

DWORD RotateLeft(DWORD half, int bits) {
    return (half << bits | half >> (kHalfBits - bits)) & kHalfMask;
}

// Rounds of add, rotate and xor, each of which can be undone: a permutation of 30-bit numbers.
DWORD Encipher(DWORD number, const RoundKeys& keys) {
    DWORD high = number >> kHalfBits & kHalfMask;
    DWORD low = number & kHalfMask;
    for (const DWORD key : keys) {
        high = ((RotateLeft(high, 8) + low) & kHalfMask) ^ key;
        low = RotateLeft(low, 2) ^ high;
    }
    return high << kHalfBits | low;
}

}  // namespace

DWORD dwGetRequestId() {
    static const RoundKeys keys = DrawKeys();
    static DWORD counter = 0;
    return kIdMarker | Encipher(counter++, keys);
}

}  // namespace marquent
