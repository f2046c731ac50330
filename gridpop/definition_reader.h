// Reads a table popup's definition and makes a request for each of its tables.
#pragma once

#include "gridpop/grid_table.h"

namespace marquent::gridpop {

using Tables = std::vector<std::unique_ptr<GridTable>>;

// From one to three tables, each with its request; 0 or a PopupError. The descriptor's option word
// gains the group-bar bit if the definition asks for a chart.
int iBuildService(POPBROKER& descriptor, Tables& tables);

}  // namespace marquent::gridpop
