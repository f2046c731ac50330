// What a run gathers: the hub management modules (NMMs) of the segment, and each one's tables.
#pragma once

#include <span>

#include "meshmap/include/meshmap.h"

namespace marquent::meshmap {

inline constexpr size_t kMaxNmmRecords = kMeshmapMaxModules;
inline constexpr size_t kMaxAddressEntries = 2825;
// A walk is not continued beyond this many rows, so an agent with an endless table cannot hold up
// the run.
inline constexpr size_t kMaxTableRows = UINT16_MAX;

// The component group of a chassis that holds its boards.
inline constexpr WORD kBoardGroup = 3;

// A MAC address that a module has seen on a port.
struct NodeRow {
    MacAddress mac;
    BYTE slot = 0;
    BYTE port = 0;
    BYTE authStatus = 0;
    NodeStatus status = NodeStatus::Active;
    BYTE ifIndex = 1;
    BYTE cluster = 0;
    WORD relativePosition = 0;
    bool removed = false;
};

// A network address that a module has seen a MAC address use.
struct HostRow {
    MacAddress mac;
    NETADDRESS address;
    LONG timeStamp = 0;
};

struct StationRow {
    MacAddress mac;
    MacAddress upstream;
};

struct ComponentRow {
    WORD group = 0;
    WORD index = 0;
    WORD subIndex = 0;  // 0: the component itself
    WORD relativePosition = 0;
    ShortOid type;

    bool BelongsToBoard(WORD slot) const { return group == kBoardGroup && index == slot; }
};

// A cluster of a board's ports, and the segment that it is attached to.
struct AttachmentRow {
    WORD board = 0;
    WORD index = 0;
    WORD current = 0;
    DWORD portMask = 0;  // bit 0 is port 1
};

enum class NmmState { New, RequestsOut, Finished };

struct NMMRECORD {
    NETADDRESS reporter;
    NETADDRESS address;
    MacAddress topologyMac;
    MacAddress primaryMac;
    BYTE ifIndex = 0;  // 0: not known
    BYTE slot = 0;
    BYTE port = 0;
    BYTE encodeFactor = 0;
    bool local = true;
    ModuleIdentity identity;
    bool inFamily = false;  // its agent is in the family list
    bool excluded = false;  // neither walked nor reported
    WORD attachmentPoint = 0;
    NmmState state = NmmState::New;
    size_t requestsOut = 0;
    ModuleLoss loss = ModuleLoss::None;
    // The objects of its tables that it did not give in every row.
    std::vector<std::string> missingColumns;
    // Its own place in the address table, which also lists modules that have no record.
    std::optional<size_t> addressEntry;

    std::vector<NodeRow> nodes;
    std::vector<HostRow> hosts;
    std::vector<ComponentRow> components;
    std::vector<AttachmentRow> attachments;

    bool IsListedBy(const NETADDRESS& seed) const { return local && reporter == seed; }
    bool IsReported() const { return state == NmmState::Finished && !excluded; }
    bool IsOwn(const NodeRow& row) const { return !row.removed && row.mac == primaryMac; }
    bool SeesItself() const;
    // Chassis of these kinds have no node tables.
    bool HasUnwalkedChassis() const;
};

struct AddressEntry {
    NETADDRESS address;
    MacAddress mac;
};

struct NmmList {
    std::vector<NMMRECORD> records;
    // Every module that the seed knows of, on its own segment or not.
    std::vector<AddressEntry> addresses;
    // Entries that were not looked at, because the list was full.
    size_t entriesLeftOut = 0;
    // Whether an entry naming an address at which no agent can be has been traced yet.
    bool refusedAddress = false;
};

// The ring that a token-ring module is on.
struct RingEntry {
    NETADDRESS module;
    DWORD ringNumber = 0;
    WORD ringSpeed = 0;
};

// The current attachment of a board's cluster; 0 if there is no such row.
WORD iLookupAttachment(std::span<const AttachmentRow> rows, WORD board, WORD index);

}  // namespace marquent::meshmap
