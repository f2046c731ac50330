#pragma once

#include "swmgmt/operation.h"

namespace marquent::swmgmt {

// Deletes, with their ports and VLANs, the groups whose deletion the session has put off. A group
// that cannot be deleted stays pending and does not hold up the others.
void DeletePendingGroups(Operation& op);

}  // namespace marquent::swmgmt
