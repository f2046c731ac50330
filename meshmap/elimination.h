// Every module of a shared segment hears every node. These passes leave each node to the module
// that it is plugged into, by marking rows as removed and records as excluded.
#pragma once

#include "meshmap/nmm_list.h"

namespace marquent::meshmap {

// Removes the rows of a module's other interfaces, and of the ports that lead to other modules.
void NodeEliminate(NmmList& list);

// A module that is listed under several topology addresses is reported once.
void NmmEliminate(NmmList& list);

// Removes the nodes whose cluster is attached to another segment than their module is, and gives
// the module its attachment point. The clusters must have been assigned.
void vNodeEliminateByAttPoint(NmmList& list);

}  // namespace marquent::meshmap
