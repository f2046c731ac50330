#pragma once

#include <chrono>

#include "host/codec/value.h"
#include "platform/system/clock.h"

namespace marquent::simnet {

using Milliseconds = std::chrono::milliseconds;

enum class Access : uint8_t {
    ReadOnly,
    ReadWrite,
    WriteOnly,   // accepts a SET but keeps showing what it was given at first, as a password does
    UntilValid,  // a column that can be written only while its row's status is not valid (1)
};

// What a SET may write: the range of a number, or of a string's length.
struct Range {
    int64_t least = INT32_MIN;
    int64_t most = UINT32_MAX;

    bool Admits(const snmp::Value& value) const;
};

// How a number grows. It wraps at 32 bits.
struct Movement {
    uint32_t perSecond = 0;
    bool uneven = false;  // the rate swings about its mean, as traffic does
};

struct Object {
    Object() = default;
    Object(snmp::Value initial, Access allowed = Access::ReadOnly, Range limits = {})
        : value(std::move(initial)), range(limits), access(allowed) {}

    static Object Moving(snmp::Value start, Movement movement);

    // The value as it is now.
    snmp::Value Read() const;
    // A moving number moves on from the new value.
    void Write(snmp::Value newValue);

    snmp::Value value;  // as it was at `since`
    Instant since{};
    Range range;
    Movement movement;
    Access access = Access::ReadOnly;
};

}  // namespace marquent::simnet
