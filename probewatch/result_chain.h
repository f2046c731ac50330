#pragma once

#include "platform/system/memory.h"
#include "probewatch/client/client.h"

namespace marquent::probewatch {

// The rows of one reply, in the blocks that the client reads.
class ResultChain {
public:
    // Nothing if there is no memory, or one row is too long for a block.
    static std::optional<ResultChain> Of(std::span<const Row> rows);

    // 0 if there are no rows.
    HGLOBAL First() const { return m_blocks.empty() ? HGLOBAL{} : m_blocks.front().Handle(); }

private:
    bool AppendBlock(std::string_view text, DWORD rowCount);

    OwnedBlock m_rowOffsets;
    std::vector<OwnedBlock> m_blocks;
};

}  // namespace marquent::probewatch
