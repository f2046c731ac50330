#pragma once

#include <optional>
#include <vector>

#include "hubscan/trace.h"

namespace marquent::hubscan {

struct CommandLine {
    // Nothing if the line is refused.
    static std::optional<CommandLine> Parse(std::string_view line, const Trace& trace);

    HWND caller{};  // empty: nobody waits for the result
    WORD message = 0;
    std::vector<NETADDRESS> seeds;
    std::string community;  // empty: each device's own
};

}  // namespace marquent::hubscan
