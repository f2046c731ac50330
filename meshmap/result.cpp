#include "meshmap/result.h"

#include <algorithm>
#include <set>

#include "host/objgate/catalogue.h"
#include "host/tarsik/tarsik.h"
#include "meshmap/node_records.h"
#include "meshmap/trace.h"
#include "platform/system/text.h"

namespace marquent::meshmap {
namespace {

using BlockHandle = Unaligned<HGLOBAL>;

WORD iCountResultNodes(std::span<const TopologyNode> nodes) {
    const auto total = static_cast<WORD>(std::min(nodes.size(), kMeshmapMaxRecords));
    vTraceLine(Format("\tTotal Nodes: %d\n", total));
    if (total < nodes.size()) {
        vTraceLine(Format("\t%d records beyond the %d that a result holds are left out\n",
                          static_cast<int>(nodes.size() - total),
                          static_cast<int>(kMeshmapMaxRecords)));
    }
    return total;
}

static_assert(MissingColumn::kMaxName == kMaxObjectName);

MissingColumn MakeMissingColumn(const NETADDRESS& address, std::string_view object) {
    MissingColumn column{.address = address};
    CopyText(column.object, object);
    return column;
}

WORD iCountAddressTypes(const NmmList& list, const NETADDRESS& seed) {
    std::set<NetAddrKind> kinds{seed.kind};
    for (const NMMRECORD& nmm : list.records) {
        if (!nmm.IsReported())
            continue;
        kinds.insert(nmm.address.kind);
        for (const HostRow& host : nmm.hosts)
            kinds.insert(host.address.kind);
    }
    return static_cast<WORD>(kinds.size());
}

OwnedBlock MakeNodeBlock(std::span<const TopologyNode> nodes, WORD maxNet) {
    const size_t size = GetNodeRecordSize(maxNet);
    OwnedBlock block(hTrackAlloc(kSharedBlock, nodes.size() * size));
    const LockedBlock lock = block.Lock();
    for (size_t i = 0; lock && i < nodes.size(); ++i) {
        const TopologyNode& node = nodes[i];
        *lock.As<NodeRecord>(i * size) = node.record;
        const auto slots = lock.Array<NETADDRESS>(i * size + sizeof(NodeRecord), maxNet);
        std::copy_n(node.addresses.begin(), std::min(node.addresses.size(), slots.size()),
                    slots.begin());
    }
    return block;
}

HGLOBAL MakeResult(std::span<const TopologyNode> nodes, WORD maxNet, const RunLosses& losses) {
    const size_t perBlock = iGetNodeRecordsPerBlock(kNodeRecordLayout, maxNet);
    std::vector<OwnedBlock> blocks;
    for (size_t first = 0; first < nodes.size(); first += perBlock) {
        blocks.push_back(
            MakeNodeBlock(nodes.subspan(first, std::min(perBlock, nodes.size() - first)), maxNet));
        if (!blocks.back())
            return {};
    }

    const size_t lostModules = std::min<size_t>(losses.modules.size(), UINT16_MAX);
    const size_t missingColumns = std::min<size_t>(losses.columns.size(), UINT16_MAX);
    const size_t lossesAt = sizeof(NodeResultHeader) + blocks.size() * sizeof(BlockHandle);
    const size_t lostAt = lossesAt + sizeof(NodeResultLosses);
    const size_t missingAt = lostAt + lostModules * sizeof(LostModule);
    const LockedBlock result(
        hTrackAlloc(kSharedBlock, missingAt + missingColumns * sizeof(MissingColumn)));
    if (!result)
        return {};
    *result.As<NodeResultHeader>() = {.total = static_cast<WORD>(nodes.size()), .maxNet = maxNet};
    std::ranges::transform(blocks, result.Array<BlockHandle>(sizeof(NodeResultHeader)).begin(),
                           [](OwnedBlock& block) { return BlockHandle{block.Release()}; });
    *result.As<NodeResultLosses>(lossesAt) = {
        .entriesLeftOut = static_cast<WORD>(std::min<size_t>(losses.entriesLeftOut, UINT16_MAX)),
        .lostModules = static_cast<WORD>(lostModules),
        .missingColumns = static_cast<WORD>(missingColumns),
        .recordsLeftOut = static_cast<DWORD>(std::min<size_t>(losses.recordsLeftOut, UINT32_MAX))};
    std::ranges::copy_n(losses.modules.begin(), static_cast<std::ptrdiff_t>(lostModules),
                        result.Array<LostModule>(lostAt).begin());
    std::ranges::copy_n(losses.columns.begin(), static_cast<std::ptrdiff_t>(missingColumns),
                        result.Array<MissingColumn>(missingAt).begin());
    return result.Handle();
}

}  // namespace

RunLosses CollectLosses(const NmmList& list, const NETADDRESS& seed,
                        std::span<const std::string> seedMissingColumns) {
    RunLosses losses{.entriesLeftOut = list.entriesLeftOut};
    for (const std::string& object : seedMissingColumns)
        losses.columns.push_back(MakeMissingColumn(seed, object));
    if (list.entriesLeftOut != 0) {
        vTraceLine(Format("(CollectLosses) %d entries beyond the list's %d modules left out\n",
                          static_cast<int>(list.entriesLeftOut), static_cast<int>(kMaxNmmRecords)));
    }
    for (const NMMRECORD& nmm : list.records) {
        if (nmm.IsReported() && nmm.IsListedBy(seed) && nmm.loss != ModuleLoss::None) {
            vTraceLine(Format("(CollectLosses) [%s] is reported without all of its tables\n",
                              vNetAddrToText(nmm.address).c_str()));
            losses.modules.push_back({nmm.address, nmm.loss});
        }
        if (nmm.IsReported() && nmm.IsListedBy(seed)) {
            for (const std::string& object : nmm.missingColumns)
                losses.columns.push_back(MakeMissingColumn(nmm.address, object));
        }
    }
    return losses;
}

HGLOBAL FormatNodes(const NmmList& list, std::span<const StationRow> stations,
                    const NETADDRESS& seed, RunLosses losses) {
    vTraceLine("(FormatNodes): before\n");
    const std::vector<TopologyNode> nodes =
        stations.empty() ? bFormatEnetNodes(list) : bFormatTRNodes(list, stations);
    vTraceLine("(FormatNodes): after\n");
    const WORD total = iCountResultNodes(nodes);
    if (total == 0)
        return {};
    losses.recordsLeftOut = nodes.size() - total;
    const HGLOBAL result =
        MakeResult(std::span(nodes).first(total), iCountAddressTypes(list, seed), losses);
    if (!result)
        vTraceLine("MESHMAP: Not enough memory.\n");
    return result;
}

void vFillResultHeader(HGLOBAL result, const NmmList& list, const SegmentInfo& segment,
                       const NETADDRESS& seed) {
    const LockedBlock lock(result);
    auto* header = lock.As<NodeResultHeader>();
    if (!header)
        return;
    header->ringNumber = LOWORD(segment.ringNumber);
    header->backplane = LOBYTE(segment.repAttachment);
    header->ringSpeed = LOBYTE(segment.ringSpeed);
    header->networkType = segment.networkType;

    const auto own = std::ranges::find_if(
        list.records, [&](const NMMRECORD& nmm) { return !nmm.excluded && nmm.address == seed; });
    if (own != list.records.end()) {
        header->seedInterface = own->ifIndex;
        header->seedSlot = own->slot;
        header->backplane = LOBYTE(own->attachmentPoint);
    }
}

void vFreeNodeResult(HGLOBAL result) {
    const OwnedBlock header(result);
    const LockedBlock lock = header.Lock();
    const auto* fields = lock.As<NodeResultHeader>();
    if (!fields)
        return;
    for (const HGLOBAL block :
         lock.Array<BlockHandle>(sizeof(NodeResultHeader), NodeBlockCount(*fields)))
        vTrackFree(block);
}

}  // namespace marquent::meshmap
