#include "host/swpollaux/dt_group.h"

#include <algorithm>
#include <array>

#include "host/tarsik/tarsik.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

constexpr size_t kListGrowth = 10;

// A client's handle may be anything.
LockedBlock LockIfLive(HGLOBAL block) {
    return GlobalSize(block) != 0 ? LockedBlock(block) : LockedBlock();
}

template <Record T>
bool GetEntry(size_t i, DtList list, T& out) {
    const LockedBlock block = LockIfLive(list.block);
    const std::span<T> entries = block.Array<T>(0, list.count);
    if (i < entries.size())
        out = entries[i];
    return i < entries.size();
}

template <class T>
bool ReadList(const DtRecord& record, DtList list, bool (*get)(size_t, const DtRecord&, T&),
              std::vector<T>& entries) {
    for (T entry{}; get(entries.size(), record, entry);)
        entries.push_back(entry);
    return entries.size() == list.count;
}

bool AddVlan(DtRecord& record, const DWORD& id) {
    const Unaligned<DWORD> entry{id};
    return bAppendRecord(record.vlans, BytesOf(entry));
}

template <class T>
bool AddAll(DtRecord& record, bool (*add)(DtRecord&, const T&), const std::vector<T>& entries) {
    return std::ranges::all_of(entries, [&](const T& entry) { return add(record, entry); });
}

void FreeLists(const DtRecord& record) {
    for (const DtList list : {record.monitorPorts, record.ports, record.stations, record.vlans}) {
        if (list.count != 0 && GlobalSize(list.block) != 0)
            vTrackFree(list.block);
    }
}

bool AppendEntry(HGLOBAL group, const DtEntry& entry) {
    DtRecord record{.index = entry.index,
                    .type = entry.type,
                    .state = entry.state,
                    .adminStatus = entry.adminStatus,
                    .removeMode = entry.removeMode};
    const bool appended = AddAll(record, bAddMonitorPort, entry.monitorPorts) &&
                          AddAll(record, bAddPort, entry.ports) &&
                          AddAll(record, bAddStation, entry.stations) &&
                          AddAll(record, AddVlan, entry.vlans) && bAppendDtRecord(group, record);
    if (!appended)
        FreeLists(record);
    return appended;
}

}  // namespace

std::string_view DtTypeName(DtType type) {
    constexpr std::array kNames{"",
                                "port-mirror",
                                "inter-port",
                                "port-bcast",
                                "port-mcast",
                                "inter-station",
                                "station-ports",
                                "station-to-ports",
                                "ports-to-station",
                                "intra-VLAN-port-port",
                                "inter-VLAN",
                                "vlan-mirror",
                                "port-bcast-mcast"};
    const auto number = static_cast<size_t>(type);
    return number < kNames.size() ? kNames.at(number) : "";
}

bool vGetPort(size_t i, const DtRecord& record, PortEntry& out) {
    return GetEntry(i, record.ports, out);
}

bool vGetMonitorPort(size_t i, const DtRecord& record, PortEntry& out) {
    return GetEntry(i, record.monitorPorts, out);
}

bool vGetStation(size_t i, const DtRecord& record, StationEntry& out) {
    return GetEntry(i, record.stations, out);
}

bool vGetVlan(size_t i, const DtRecord& record, DWORD& out) {
    Unaligned<DWORD> id{out};
    const bool found = GetEntry(i, record.vlans, id);
    out = id;
    return found;
}

bool bAppendRecord(DtList& list, ConstBytes entry) {
    const size_t offset = list.count * entry.size();
    const size_t grown = offset + kListGrowth * entry.size();
    if (list.count == 0)
        list.block = hTrackAlloc(GHND, grown);
    if (!list.block || list.count == UINT16_MAX ||
        (GlobalSize(list.block) < offset + entry.size() && !GlobalReAlloc(list.block, grown)))
        return false;
    std::ranges::copy(entry, LockedBlock(list.block).Data().subspan(offset).begin());
    ++list.count;
    return true;
}

bool bAddPort(DtRecord& record, const PortEntry& entry) {
    return bAppendRecord(record.ports, BytesOf(entry));
}

bool bAddMonitorPort(DtRecord& record, const PortEntry& entry) {
    return bAppendRecord(record.monitorPorts, BytesOf(entry));
}

bool bAddStation(DtRecord& record, const StationEntry& entry) {
    return bAppendRecord(record.stations, BytesOf(entry));
}

bool bAppendDtRecord(HGLOBAL group, const DtRecord& record) {
    const LockedBlock block(group);
    auto* header = block.As<DtGroupHeader>();
    const std::span<DtRecord> room = block.Array<DtRecord>(sizeof *header, UINT16_MAX);
    if (!header || header->count >= room.size())
        return false;
    room[header->count++] = record;
    return true;
}

void VFREEDTGROUP(HGLOBAL group) {
    LockedBlock block = LockIfLive(group);
    if (!block)
        return;
    if (const auto* header = block.As<DtGroupHeader>())
        std::ranges::for_each(block.Array<DtRecord>(sizeof *header, header->count), FreeLists);
    block.Unlock();
    vTrackFree(group);
}

std::optional<DtGroupContents> ReadDtGroup(HGLOBAL group) {
    const LockedBlock block = LockIfLive(group);
    const auto* header = block.As<DtGroupHeader>();
    if (!header)
        return std::nullopt;
    DtGroupContents contents{
        {}, header->globalStatus, header->tableSize, std::string(TextOf(header->login))};
    for (const DtRecord& record : block.Array<DtRecord>(sizeof *header, header->count)) {
        DtEntry& entry = contents.entries.emplace_back(DtEntry{.index = record.index,
                                                               .type = record.type,
                                                               .state = record.state,
                                                               .adminStatus = record.adminStatus,
                                                               .removeMode = record.removeMode});
        if (!ReadList(record, record.monitorPorts, vGetMonitorPort, entry.monitorPorts) ||
            !ReadList(record, record.ports, vGetPort, entry.ports) ||
            !ReadList(record, record.stations, vGetStation, entry.stations) ||
            !ReadList(record, record.vlans, vGetVlan, entry.vlans))
            return std::nullopt;
    }
    return contents.entries.size() == header->count ? std::optional(contents) : std::nullopt;
}

OwnedDtGroup MakeDtGroup(const DtGroupContents& contents, size_t room) {
    DtGroupHeader header{0, contents.globalStatus, contents.tableSize};
    OwnedDtGroup group(hTrackAlloc(GHND, sizeof header + room * sizeof(DtRecord)));
    if (!group.Handle() || !CopyText(header.login, contents.login))
        return OwnedDtGroup();
    *LockedBlock(group.Handle()).As<DtGroupHeader>() = header;
    for (const DtEntry& entry : contents.entries) {
        if (!AppendEntry(group.Handle(), entry))
            return OwnedDtGroup();
    }
    return group;
}

}  // namespace marquent
