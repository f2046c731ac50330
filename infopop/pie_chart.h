// The slices of a value popup's pie: its counters, largest first.
#pragma once

#include <string>
#include <vector>

#include "infopop/pop_wnd.h"

namespace marquent::infopop {

inline constexpr size_t kMaxSlices = 16;
inline constexpr BYTE kOthers = 255;

struct Slice {
    const ValueRecord* value = nullptr;  // null for "others"
    DWORD count = 0;
    BYTE index = kOthers;  // the value's place in the group
};

// Of the first 16 values, those that are counters. With more than `wanted`, the last slice is
// "others" and holds all that do not fit.
std::vector<Slice> PrepareSlices(std::span<const ValueRecord> values, size_t wanted,
                                 CounterMode mode, bool baseline);

COLORREF SliceColor(const Slice& slice);

}  // namespace marquent::infopop
