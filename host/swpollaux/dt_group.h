// DT groups: the Dovetap (traffic steering) entries of one switch, as they pass between swpoll and
// its clients. A group is a block with a header and records; each record's lists are blocks too.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/tarsik/net_address.h"
#include "platform/system/memory.h"

namespace marquent {

enum class DtType : WORD {
    None = 0,
    PortMirror = 1,
    InterPort = 2,
    PortBroadcast = 3,
    PortMulticast = 4,
    InterStation = 5,
    StationPorts = 6,
    StationToPorts = 7,
    PortsToStation = 8,
    IntraVlanPortPort = 9,
    InterVlan = 10,
    VlanMirror = 11,
    PortBroadcastMulticast = 12,
};

// "port-mirror" and so on; empty for any other number.
std::string_view DtTypeName(DtType type);

// Of an entry and of the whole table. Anything but Enabled is written as disabled.
enum class DtState : WORD { Disabled = 1, Enabled = 2, NotActive = 3 };

struct [[gnu::packed]] PortEntry {
    WORD unit = 0;  // 0: none
    WORD slot = 0;
    WORD port = 0;

    bool operator==(const PortEntry&) const = default;
};

struct [[gnu::packed]] StationEntry {
    PortEntry port;
    MacAddress mac;

    bool operator==(const StationEntry&) const = default;
};
static_assert(sizeof(StationEntry) == 12);

// A count of 0 means no block.
struct [[gnu::packed]] DtList {
    WORD count = 0;
    HGLOBAL block{};
};

// In removeMode: a Zephyr switch keeps the row, and sets its administrative status from `state`.
inline constexpr WORD kSwitchInsteadOfDestroy = 1;

struct [[gnu::packed]] DtRecord {
    WORD index = 0;
    DtType type{};
    DtList monitorPorts;  // PortEntry
    DtState state{};
    DtState adminStatus{};
    DtList ports;     // PortEntry
    DtList stations;  // StationEntry
    DtList vlans;     // 32-bit ids
    WORD reserved = 0;
    WORD removeMode = 0;
};
static_assert(sizeof(DtRecord) == 28);

struct [[gnu::packed]] DtGroupHeader {
    WORD count = 0;
    DtState globalStatus{};
    WORD tableSize = 0;
    char login[30]{};  // for a write or remove job on a Vandrel switch
};
static_assert(sizeof(DtGroupHeader) == 36);

// Each leaves `out` alone, and returns false, unless the list and its block have an entry i.
bool vGetPort(size_t i, const DtRecord& record, PortEntry& out);
bool vGetMonitorPort(size_t i, const DtRecord& record, PortEntry& out);
bool vGetStation(size_t i, const DtRecord& record, StationEntry& out);
bool vGetVlan(size_t i, const DtRecord& record, DWORD& out);

// A list's block grows by ten entries at a time. False, and no change, if there is no memory.
bool bAppendRecord(DtList& list, ConstBytes entry);
bool bAddPort(DtRecord& record, const PortEntry& entry);
bool bAddMonitorPort(DtRecord& record, const PortEntry& entry);
bool bAddStation(DtRecord& record, const StationEntry& entry);

// The record's lists pass to the group. False if the group has no room.
bool bAppendDtRecord(HGLOBAL group, const DtRecord& record);

// Frees a group with its lists. Does nothing for 0.
void VFREEDTGROUP(HGLOBAL group);

class OwnedDtGroup {
public:
    explicit OwnedDtGroup(HGLOBAL group = {}) : m_group(group) {}
    OwnedDtGroup(OwnedDtGroup&& other) noexcept : m_group(other.Release()) {}
    OwnedDtGroup& operator=(OwnedDtGroup&& other) noexcept {
        VFREEDTGROUP(std::exchange(m_group, other.Release()));
        return *this;
    }
    ~OwnedDtGroup() { VFREEDTGROUP(m_group); }

    HGLOBAL Handle() const { return m_group; }
    [[nodiscard]] HGLOBAL Release() { return std::exchange(m_group, {}); }

private:
    HGLOBAL m_group;
};

// The same as plain values.
struct DtEntry {
    WORD index = 0;
    DtType type{};
    std::vector<PortEntry> monitorPorts;
    std::vector<PortEntry> ports;
    std::vector<StationEntry> stations;
    std::vector<DWORD> vlans;
    DtState state = DtState::Enabled;
    DtState adminStatus = DtState::Enabled;
    WORD removeMode = 0;

    bool operator==(const DtEntry&) const = default;
};

struct DtGroupContents {
    std::vector<DtEntry> entries;
    DtState globalStatus = DtState::Enabled;
    WORD tableSize = 0;
    std::string login;
};

// Nothing if the handle is no group, or a count is larger than its block.
std::optional<DtGroupContents> ReadDtGroup(HGLOBAL group);

// A group with room for this many records. Its handle is empty if there is no memory, or if the
// entries or the login text do not fit.
OwnedDtGroup MakeDtGroup(const DtGroupContents& contents, size_t room);

}  // namespace marquent
