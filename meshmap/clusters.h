#pragma once

#include "meshmap/nmm_list.h"

namespace marquent::meshmap {

// Completes each module's slot, interface index and component type, and gives its nodes their
// clusters and relative positions.
void vAssignRestInfo(NmmList& list);

}  // namespace marquent::meshmap
