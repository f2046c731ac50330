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
    // An answer has moved the index fields on from where the request put them. Until then every
    // step is the first one, lowered in a range walk, so that the first row still comes back.
    bool answered = false;
    snmp::Oid lastPackedName;
    // By object: the agent's view ended there, so the object is no longer asked for. The
    // bindings of a step are those of the other objects, in order.
    std::vector<bool> ended;
    // By object: the error index of the answer that ended it so, and whether a row lacks it.
    std::vector<BYTE> endedAt;
    std::vector<bool> lacking;

    bool HasEnded(size_t object) const { return object < ended.size() && ended[object]; }

    size_t BytesUsed() const { return rowCount * rowSize; }

    // The error index of the first object that the end of the agent's view cost a value; 0 if it
    // cost none, since a table that ends with the view has simply ended.
    BYTE LossAtEndOfView() const {
        for (size_t i = 0; i < std::min(endedAt.size(), lacking.size()); ++i) {
            if (endedAt[i] != 0 && lacking[i])
                return endedAt[i];
        }
        return 0;
    }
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
