#include "probewatch/result_chain.h"

#include <algorithm>

#include "host/tarsik/tarsik.h"
#include "platform/system/text.h"

namespace marquent::probewatch {

std::optional<ResultChain> ResultChain::Of(std::span<const Row> rows) {
    ResultChain chain;
    if (rows.empty())
        return chain;
    chain.m_rowOffsets.Reset(hTrackAlloc(kSharedBlock, rows.size() * sizeof(DWORD)));
    const LockedBlock offsets = chain.m_rowOffsets.Lock();
    if (!offsets)
        return std::nullopt;

    std::string text;
    DWORD rowsInText = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string row;
        for (const std::string& value : rows[i])
            row.append(TextOf(value)).push_back('\0');
        if (row.size() > kMaxResultText)
            return std::nullopt;
        if (text.size() + row.size() > kMaxResultText &&
            !chain.AppendBlock(std::exchange(text, {}), std::exchange(rowsInText, 0)))
            return std::nullopt;
        offsets.Array<Unaligned<DWORD>>()[i] = static_cast<DWORD>(text.size());
        text += row;
        ++rowsInText;
    }
    if (!chain.AppendBlock(text, rowsInText))
        return std::nullopt;
    return chain;
}

bool ResultChain::AppendBlock(std::string_view text, DWORD rowCount) {
    OwnedBlock block(hTrackAlloc(kSharedBlock, sizeof(ResultHeader) + text.size() + 1));
    const LockedBlock lock = block.Lock();
    if (!lock)
        return false;
    *lock.As<ResultHeader>() = {.rowCount = rowCount, .rowOffsets = m_rowOffsets.Handle()};
    std::ranges::copy(BytesOfText(text), lock.Data().subspan(sizeof(ResultHeader)).begin());
    if (!m_blocks.empty())
        m_blocks.back().Lock().As<ResultHeader>()->next = block.Handle();
    m_blocks.push_back(std::move(block));
    return true;
}

}  // namespace marquent::probewatch
