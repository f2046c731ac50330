#pragma once

#include <bitset>

namespace marquent::swmgmt {

// The sequence numbers of the filters that the last SETFILTERS touched, on whichever switch. The
// ports that use them have to be written again.
const std::bitset<256>& ChangedFilters();

}  // namespace marquent::swmgmt
