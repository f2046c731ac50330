// The blocks that the client reads; include/meshmap.h has their layout.
#pragma once

#include "meshmap/nmm_list.h"

namespace marquent::meshmap {

// What the seed has said about its segment.
struct SegmentInfo {
    NetworkType networkType{};
    WORD repAttachment = 0;
    DWORD ringNumber = 0;
    WORD ringSpeed = 0;
};

// What the result could not take in.
struct RunLosses {
    size_t entriesLeftOut = 0;
    std::vector<LostModule> modules;
    std::vector<MissingColumn> columns;
    size_t recordsLeftOut = 0;
};

// The reported modules that have lost a table or lack a column, the seed's own columns that it
// lacks, and the entries that the list had no room for.
RunLosses CollectLosses(const NmmList& list, const NETADDRESS& seed,
                        std::span<const std::string> seedMissingColumns);

// The result's header block, with its total, address slots and losses filled in; 0 if there is no
// node or no memory. Records beyond the kMeshmapMaxRecords that the header can count are left out,
// and counted among the losses.
HGLOBAL FormatNodes(const NmmList& list, std::span<const StationRow> stations,
                    const NETADDRESS& seed, RunLosses losses);

void vFillResultHeader(HGLOBAL result, const NmmList& list, const SegmentInfo& segment,
                       const NETADDRESS& seed);

// Frees the header and its node blocks. Does nothing for 0.
void vFreeNodeResult(HGLOBAL result);

}  // namespace marquent::meshmap
