// The seed's topology tables, whose values are strings of packed entries. Bytes that are left over
// after the last whole entry are ignored.
#pragma once

#include "meshmap/nmm_list.h"
#include "meshmap/plans.h"

namespace marquent::meshmap {

// Looks at as many entries as the list has room for records, and counts the others as left out.
// Adds each entry to the address table while it has room, and makes a record of each that is on
// the seed's segment and can be asked, unless the list has it already.
void hDecodeNmmTable(ConstBytes entries, const ModuleEntryLayout& layout, const NETADDRESS& seed,
                     NmmList& list);

void hDecodeTRNmmTable(ConstBytes entries, const RingEntryLayout& layout,
                       std::vector<RingEntry>& list);

}  // namespace marquent::meshmap
