// The counter rule of the table and value popups.
#pragma once

#include "platform/system/types.h"

namespace marquent {

// Modulo 2^32: from 4294967290 to 5 is 11.
constexpr DWORD CounterDelta(DWORD previous, DWORD current) {
    return current - previous;
}

struct CounterState {
    DWORD previous = 0;
    DWORD current = 0;
    DWORD accumulated = 0;  // since it was last cleared; it wraps as the counter does

    constexpr void Take(DWORD value) {
        accumulated += CounterDelta(current, value);
        previous = current;
        current = value;
    }
};

}  // namespace marquent
