// The boards that a switch of this line can hold.
#pragma once

#include <cstdint>
#include <span>

namespace marquent::swmgmt {

// The port types of a board: one for the agent's ports below `secondFrom`, another for the rest.
struct PortTypes {
    uint8_t first = 0;
    uint8_t secondFrom = UINT8_MAX;
    uint8_t second = first;

    uint8_t Of(uint32_t agentPort) const { return agentPort < secondFrom ? first : second; }
};

enum class BoardQuirk {
    None,
    // Has no variant, no option value and no Ethernet mode to read.
    FixedSettings,
    // Its variant value tells the medium.
    MediumByVariant,
};

struct Board {
    uint16_t number;  // the last component of its type
    uint8_t boardClass;
    bool hasOption;
    uint8_t ports;
    uint8_t boardCode;
    PortTypes portTypes;
    BoardQuirk quirk = BoardQuirk::None;
};

// Whether a received identifier, up to its first zero byte, begins the identifier `name`.
bool MatchesIdentifier(std::span<const uint8_t> received, const char* name);

// Whether a component's type is as long as a board's.
bool LooksLikeBoard(std::span<const uint8_t> componentType);

// Null for a component that is no known board.
const Board* FindBoard(std::span<const uint8_t> componentType);

}  // namespace marquent::swmgmt
