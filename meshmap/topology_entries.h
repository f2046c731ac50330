// The seed's topology tables, whose values are strings of packed entries. Bytes that are left over
// after the last whole entry are ignored.
#pragma once

#include "meshmap/nmm_list.h"
#include "meshmap/plans.h"

namespace marquent::meshmap {

// Until the list is full, adds every entry to its address table, and a record for each entry that
// is on the seed's segment.
void hDecodeNmmTable(ConstBytes entries, const ModuleEntryLayout& layout, const NETADDRESS& seed,
                     NmmList& list);

void hDecodeTRNmmTable(ConstBytes entries, const RingEntryLayout& layout,
                       std::vector<RingEntry>& list);

}  // namespace marquent::meshmap
