// From the modules' rows to the records of the result.
#pragma once

#include "meshmap/nmm_list.h"

namespace marquent::meshmap {

// Module by module, each with its nodes in the order of its table.
std::vector<TopologyNode> bFormatEnetNodes(const NmmList& list);

// Downstream from the first station, until the ring closes or breaks off. There must be a station.
std::vector<TopologyNode> bFormatTRNodes(const NmmList& list, std::span<const StationRow> stations);

}  // namespace marquent::meshmap
