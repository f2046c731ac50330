#pragma once

#include <cstring>

#include "host/tarsik/net_address.h"
#include "platform/system/far_ptr.h"

namespace marquent {

// Names one thing on a device: an interface, a port, a station. The catalogue says, for each table,
// which of these fields make up its index. Two are the same when all their bytes are.
struct [[gnu::packed]] MibInstance {
    int32_t lIndex = 0;
    uint8_t bySlot = 0;
    uint8_t byPort = 0;
    MacAddress abyMacAddr{};
    NETADDRESS stAddr{};
    // A name of at most kMaxName characters, which the caller keeps mapped while an instance handle
    // is made. Indexes are built from lpName alone.
    FarPtr<uint16_t> lpNameWords{};
    FarPtr<char> lpName{};
    FarPtr<char> lpNameBytes{};
    int32_t lSubIndex = 0;
    int32_t lSrcIndex = 0;
    uint8_t byAttach = 0;
    uint8_t byComponent = 0;
    uint8_t byGroup = 0;
    uint8_t byFPU = 0;
    uint8_t byCluster = 0;
    uint8_t bySegment = 0;
    uint8_t byInterface = 0;
    uint16_t wReserved = 0;

    static constexpr size_t kMaxName = 80;

    static MibInstance AtIndex(int32_t index) { return {.lIndex = index}; }
    static MibInstance AtAddress(const NETADDRESS& address) { return {.stAddr = address}; }
    // The upper bound of a walk that is to reach the end of any table.
    static MibInstance Highest() {
        MibInstance instance;
        std::memset(static_cast<void*>(&instance), 0xFF, sizeof instance);
        return instance;
    }

    bool operator==(const MibInstance& other) const {
        return std::memcmp(this, &other, sizeof other) == 0;
    }
};
static_assert(sizeof(MibInstance) == 52);
static_assert(offsetof(MibInstance, stAddr) == 12 && offsetof(MibInstance, lSubIndex) == 35);

}  // namespace marquent
