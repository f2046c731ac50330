#pragma once

#include <optional>

#include "routescan/texts.h"

namespace marquent::routescan {

// How hard the network is driven: [XltrInterface] of DISCOVER.INI.
struct Settings {
    WORD timerCycle = 500;  // milliseconds
    WORD pdusPerCycle = 10;
    WORD maxOutstandingPdus = 50;
    WORD softTimeOutMultiply = 15;
    WORD hopCount = 16;
    bool runRouterDiscoveryAlways = false;
    bool passDataOnForced = false;
};

// A value outside its bounds takes its default. False after an error box.
bool ReadSettings(Settings& settings);

// The topology walk has bounds of its own.
Settings BoundedForWalk(Settings settings);

// The path of a file in the platform directory; or else the text that says why there is none.
std::optional<TextId> FindPlatformPath(std::string_view name, std::string& path);

}  // namespace marquent::routescan
