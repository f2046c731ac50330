#pragma once

#include "swmgmt/operation.h"

namespace marquent::swmgmt {

// Deletes a row in a bridge group's tables. If the switch is too busy to answer, waits for it and
// looks whether the row is gone.
void DeleteBridgingRow(Operation& op, Request row, const Column& status);

// Reads the VLANs of all groups into the cache, the hidden one too, and deletes those without
// ports.
void PruneAndCacheVlans(Operation& op);

// The time-out for a SET after which the switch rebuilds its bridging.
constexpr uint16_t kBridgingTimeout = 8;

}  // namespace marquent::swmgmt
