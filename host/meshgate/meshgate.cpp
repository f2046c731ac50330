/*
 * Computes record sizes and block capacities for lists of node records.
 */
#include "host/meshgate/meshgate.h"

#include <algorithm>

#include "host/tarsik/net_address.h"

namespace marquent {

size_t GetNodeRecordSize(size_t addressSlots) {
    return kNodeRecordFixedSize + addressSlots * sizeof(NETADDRESS);
}

size_t iGetNodeRecordsPerBlock(int layout, size_t addressSlots) {
    if (layout != kNodeRecordLayout)
        return 0;
    // Without address slots this gives 65535 / 189 = 346; an oversized record still gets a block.
    return std::max<size_t>(1, UINT16_MAX / GetNodeRecordSize(addressSlots));
}

}  // namespace marquent
