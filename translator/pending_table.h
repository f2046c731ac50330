// The requests in flight.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "host/codec/message.h"
#include "translator/translator.h"

namespace marquent::xltr {

// What a walk carries from step to step.
struct WalkContinuation {
    size_t rowSize = 0;
    size_t stride = 0;  // of a packed record
    size_t rowCount = 0;
    bool repeated = false;  // the current step has timed out once
    snmp::Oid lastPackedName;
    // By object: the agent's view ended there, so the object is no longer asked for. The
    // bindings of a step are those of the other objects, in order.
    std::vector<bool> ended;

    bool HasEnded(size_t object) const { return object < ended.size() && ended[object]; }

    size_t BytesUsed() const { return rowCount * rowSize; }
};

struct XLTRPENDING {
    HGLOBAL block{};  // empty: the slot is free
    DWORD key = 0;
    WORD ticks = 0;
    snmp::Message sent;  // with its request id
    std::optional<WalkContinuation> walk;

    void Free() {
        block = {};
        ticks = 0;
        walk.reset();
    }
};

inline DWORD PendingKey(const XLTRREQUEST& header) {
    return MAKELONG(header.requester, header.tag);
}

class PendingTable {
public:
    auto begin() { return m_slots.begin(); }
    auto end() { return m_slots.end(); }

    // Each gives null if there is none.
    XLTRPENDING* FindFree() {
        return Find([](const XLTRPENDING& slot) { return !slot.block; });
    }
    XLTRPENDING* FindKey(DWORD key) {
        return Find([&](const XLTRPENDING& slot) { return slot.block && slot.key == key; });
    }
    XLTRPENDING* FindRequestId(DWORD id) {
        return Find(
            [&](const XLTRPENDING& slot) { return slot.block && slot.sent.requestId == id; });
    }

private:
    template <class Predicate>
    XLTRPENDING* Find(Predicate matches) {
        const auto found = std::ranges::find_if(m_slots, matches);
        return found != m_slots.end() ? &*found : nullptr;
    }

    std::array<XLTRPENDING, XLTR_MAX_PENDING> m_slots;
};

}  // namespace marquent::xltr
