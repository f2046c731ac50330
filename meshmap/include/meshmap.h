// What a client of meshmap, the node topology server, needs. See docs/meshmap.md.
//
// Start kMeshmapProgram with "-nSEED -cWINDOW -mMESSAGE". The message comes once, with
// MAKELONG(result, the server's window); a result of 0 means failure. The result stays the
// server's, and is valid until the client posts WM_CLOSE to that window, as it must either way.
// A result that is not whole says so: see NodeResultLosses.
#pragma once

#include <optional>
#include <vector>

#include "host/meshgate/meshgate.h"
#include "host/tarsik/net_address.h"
#include "platform/system/memory.h"

namespace marquent {

inline constexpr std::string_view kMeshmapProgram = "MESHMAP.EXE";
// The modules that a run takes from the seed's lists.
inline constexpr size_t kMeshmapMaxModules = 289;

enum class NetworkType : WORD { Unknown = 0, Ethernet = 2, TokenRing = 3 };
enum class NodeKind : BYTE { Module = 0, Node = 1 };
enum class NodeStatus : BYTE { Unknown = 0, Active = 1, Inactive = 2 };

// An object identifier that ends at its first 0, or after 20 sub-identifiers.
struct [[gnu::packed]] ShortOid {
    std::array<Unaligned<WORD>, 20> ids{};

    bool IsEmpty() const { return ids.front() == 0; }
    std::string ToString() const {
        std::string text;
        for (size_t i = 0; i < ids.size() && ids[i] != 0; ++i)
            text.append(i == 0 ? "" : ".").append(std::to_string(ids[i].value));
        return text;
    }
};
static_assert(sizeof(ShortOid) == 40);

// The handles of the node blocks follow it. Each block but the last holds as many records as
// iGetNodeRecordsPerBlock says.
struct [[gnu::packed]] NodeResultHeader {
    WORD total = 0;
    WORD ringNumber = 0;
    BYTE backplane = 0;  // the seed's attachment point
    BYTE ringSpeed = 0;
    NetworkType networkType{};
    BYTE seedInterface = 0;
    BYTE seedSlot = 0;
    WORD maxNet = 0;  // the address slots in each record
};
static_assert(sizeof(NodeResultHeader) == 12);

// Why a module is listed without all that its tables hold.
enum class ModuleLoss : BYTE {
    None = 0,
    NoAnswer = 1,  // it could not be identified: silent, or an agent of no known kind
    Unread = 2,    // a table or value could not be read, also when it was asked once more
    NotAsked = 3,  // a request to it could not be made
    Cut = 4,       // a table of it is longer than a run reads: its first rows are kept
};

// One module that the result holds without all of its tables.
struct [[gnu::packed]] LostModule {
    NETADDRESS address;
    ModuleLoss loss = ModuleLoss::None;
};
static_assert(sizeof(LostModule) == 12);

// An object of a module's table that its agent did not give in every row. The rows that lack it
// are not in the result, but for a node that lacks only its status, which has none.
struct [[gnu::packed]] MissingColumn {
    static constexpr size_t kMaxName = 40;  // the longest name of a MIB object

    NETADDRESS address;
    char object[kMaxName + 1] = {};
};
static_assert(sizeof(MissingColumn) == 52);

// The records that a result can hold; the header counts them in a WORD.
inline constexpr size_t kMeshmapMaxRecords = UINT16_MAX;

// What the run could not take in. It follows the handles of the node blocks in the header block,
// and is followed by `lostModules` LostModule records and then `missingColumns` MissingColumn
// records; a client that reads only the handles reads the result as before.
struct [[gnu::packed]] NodeResultLosses {
    WORD entriesLeftOut = 0;  // of the seed's lists of modules, beyond kMeshmapMaxModules
    WORD lostModules = 0;
    WORD missingColumns = 0;
    DWORD recordsLeftOut = 0;  // beyond kMeshmapMaxRecords, the last ones found
};
static_assert(sizeof(NodeResultLosses) == 10);

// The number of node blocks that a header lists.
inline size_t NodeBlockCount(const NodeResultHeader& header) {
    const size_t perBlock = iGetNodeRecordsPerBlock(kNodeRecordLayout, header.maxNet);
    return perBlock == 0 ? 0 : (header.total + perBlock - 1) / perBlock;
}

// What only the record of a module itself has; all zero in a node's.
struct [[gnu::packed]] ModuleIdentity {
    ShortOid sysObjectId;
    ShortOid componentType;
    ShortOid chassisType;
    char serialNumber[32] = {};
    DWORD agentId = 0;
    DWORD vendorId = 0;
    DWORD deviceId = 0;
    BYTE chassisCode = 0;
    BYTE backplaneCode = 0;
};

// maxNet of NETADDRESS follow each record: one for each kind of address, and then empty ones.
struct [[gnu::packed]] NodeRecord {
    MacAddress mac;
    MacAddress moduleMac;  // the module through which the node is seen
    BYTE slot = 0;
    BYTE port = 0;
    BYTE moduleInterface = 0;
    BYTE cluster = 0;
    WORD encodeFactor = 0;
    WORD relativePosition = 0;
    BYTE attachmentPoint = 0;  // of a module on Ethernet
    ModuleIdentity identity;
    NodeKind kind = NodeKind::Node;
    NodeStatus status{};
};
static_assert(sizeof(NodeRecord) == kNodeRecordFixedSize);
static_assert(offsetof(NodeRecord, identity.sysObjectId) == 21 &&
              offsetof(NodeRecord, identity.serialNumber) == 141 &&
              offsetof(NodeRecord, identity.agentId) == 173 && offsetof(NodeRecord, kind) == 187);

// A record with its addresses, outside the blocks.
struct TopologyNode {
    NodeRecord record;
    std::vector<NETADDRESS> addresses;
};

struct NodeTopology {
    NodeResultHeader header;
    std::vector<TopologyNode> nodes;
    WORD entriesLeftOut = 0;
    std::vector<LostModule> lostModules;
    std::vector<MissingColumn> missingColumns;
    DWORD recordsLeftOut = 0;

    bool IsWhole() const {
        return entriesLeftOut == 0 && lostModules.empty() && missingColumns.empty() &&
               recordsLeftOut == 0;
    }
};

// A copy of a result that outlives the server; nothing for 0 or for blocks that are too short.
inline std::optional<NodeTopology> ReadNodeResult(HGLOBAL result) {
    const LockedBlock lock(result);
    const auto* header = lock.As<NodeResultHeader>();
    if (!header)
        return std::nullopt;
    NodeTopology topology{*header, {}};
    const size_t size = GetNodeRecordSize(header->maxNet);
    const auto handles = lock.Array<Unaligned<HGLOBAL>>(sizeof *header, NodeBlockCount(*header));
    for (const HGLOBAL handle : handles) {
        const LockedBlock block(handle);
        for (size_t at = 0; at + size <= block.Data().size(); at += size) {
            const auto slots = block.Array<NETADDRESS>(at + sizeof(NodeRecord), header->maxNet);
            topology.nodes.push_back({*block.As<NodeRecord>(at), {slots.begin(), slots.end()}});
        }
    }
    const size_t lossesAt = sizeof *header + handles.size_bytes();
    if (const auto* losses = lock.As<NodeResultLosses>(lossesAt)) {
        topology.entriesLeftOut = losses->entriesLeftOut;
        topology.recordsLeftOut = losses->recordsLeftOut;
        const size_t lostAt = lossesAt + sizeof *losses;
        const auto lost = lock.Array<LostModule>(lostAt, losses->lostModules);
        topology.lostModules.assign(lost.begin(), lost.end());
        const auto missing =
            lock.Array<MissingColumn>(lostAt + lost.size_bytes(), losses->missingColumns);
        topology.missingColumns.assign(missing.begin(), missing.end());
        for (MissingColumn& column : topology.missingColumns)
            column.object[MissingColumn::kMaxName] = '\0';
    }
    return topology.nodes.size() == header->total ? std::optional(topology) : std::nullopt;
}

}  // namespace marquent
