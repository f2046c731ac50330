// meshgate, the host's nodal-access library: how a list of node records is cut into blocks.
#pragma once

#include <cstddef>

namespace marquent {

// The only layout of node records: a fixed part, then the address slots.
inline constexpr int kNodeRecordLayout = 1;
inline constexpr size_t kNodeRecordFixedSize = 189;

// The size of a record, and how many of them a block holds: as many as stay below 64 KiB, and at
// least one. An unknown layout gives 0.
size_t GetNodeRecordSize(size_t addressSlots);
size_t iGetNodeRecordsPerBlock(int layout, size_t addressSlots);

}  // namespace marquent
