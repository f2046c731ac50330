#pragma once

#include <cstddef>
#include <cstdint>

namespace marquent::swmgmt {

// Translates an enumeration between the agent's values and a record's. The first pair that matches
// decides, and each direction has a value for everything that no pair names.
template <size_t kCount>
struct CodeMap {
    struct Pair {
        int32_t agent;
        int32_t record;
    };

    Pair pairs[kCount];
    Pair otherwise;

    constexpr int32_t ToRecord(int32_t agent) const {
        for (const Pair& pair : pairs) {
            if (pair.agent == agent)
                return pair.record;
        }
        return otherwise.record;
    }

    constexpr int32_t ToAgent(int32_t record) const {
        for (const Pair& pair : pairs) {
            if (pair.record == record)
                return pair.agent;
        }
        return otherwise.agent;
    }
};

// VlanWord::kind.
constexpr CodeMap<2> kVlanKinds{{{2, 0}, {3, 1}}, {1, 15}};

}  // namespace marquent::swmgmt
