#include "meshmap/nmm_list.h"

#include <algorithm>

namespace marquent::meshmap {

bool NMMRECORD::SeesItself() const {
    return std::ranges::any_of(nodes, [this](const NodeRow& row) { return IsOwn(row); });
}

bool NMMRECORD::HasUnwalkedChassis() const {
    constexpr BYTE kUnwalkedChassis[] = {16, 22, 29};
    return std::ranges::count(kUnwalkedChassis, identity.chassisCode) != 0;
}

WORD iLookupAttachment(std::span<const AttachmentRow> rows, WORD board, WORD index) {
    const auto found = std::ranges::find_if(
        rows, [&](const AttachmentRow& row) { return row.board == board && row.index == index; });
    return found == rows.end() ? 0 : found->current;
}

}  // namespace marquent::meshmap
