#include "swmgmt/vlans.h"

#include "swmgmt/code_map.h"
#include "swmgmt/merge.h"
#include "swmgmt/mib.h"

namespace marquent::swmgmt {
namespace {

constexpr Column kVlanIfIndex = kVlans[4];
constexpr Column kVlanPortCount = kVlans[5];
constexpr Column kVlanType = kVlans[8];
constexpr Column kIfMtu = kIfTable[4];
constexpr CodeMap<4> kVlanTypes{{{2, 1}, {3, 2}, {4, 3}, {5, 2}}, {1, 0}};

// Calls visit(group, row) for the VLANs of every bridge group.
template <typename Visit>
void WalkVlans(Operation& op, const Columns& columns, Visit visit) {
    for (const Reply& groupRow : op.At().Walk({kGroupIndex})) {
        const int group = groupRow[kGroupIndex];
        for (const Reply& row : op.At(0, 0).InGroup(group).Walk(columns))
            visit(group, row);
    }
}

void AppendVlan(Operation& op, int group, const Reply& row, _VLAN_CONFIG& record) {
    Vlan& vlan = Append(record, record.vlans);
    vlan.vlanWord.number = row[kVlanNumber];
    vlan.vlanWord.kind = kVlanKinds.ToRecord(row[kVlanKind]);
    vlan.typeWord.mark10 = vlan.typeWord.mark11 = 1;
    vlan.typeWord.type = kVlanTypes.ToRecord(row[kVlanType]);
    vlan.groupNumber = group - 1u;
    vlan.reserved = UINT8_MAX;
    vlan.mtu = op.At(row[kVlanIfIndex]).Get({kIfMtu})[kIfMtu];
}

bool IsHidden(const Operation& op, const Reply& row) {
    const SessionCache* cache = FindCache(op.Session());
    const int hidden = cache && cache->system ? cache->system->hiddenVlan : 0;
    return hidden != 0 && row[kVlanNumber] == hidden && kVlanKinds.ToRecord(row[kVlanKind]) == 0;
}

void GetVlans(Operation& op, _VLAN_CONFIG& record) {
    record = {};
    op.Refresh(&SessionCache::vlans, [&] {
        WalkVlans(op, {kVlanKind, kVlanNumber, kVlanType, kVlanIfIndex},
                  [&](int group, const Reply& row) {
                      if (!IsHidden(op, row))
                          AppendVlan(op, group, row, record);
                  });
        return Used(record.vlans, record.count);
    });
}

// An entry without number, size or type is a blank line of the caller's.
bool IsBlank(const Vlan& vlan) {
    return vlan.vlanWord.number == 0 && (vlan.mtu == 0 || vlan.typeWord.type == 0);
}

bool NeedsWriting(Vlan wanted, const Vlan* cached) {
    if (!cached)
        return true;
    wanted.mtu = cached->mtu;
    wanted.typeWord.mark10 = cached->typeWord.mark10;
    return !Same(wanted, *cached);
}

void WriteVlan(Operation& op, const Vlan& vlan) {
    const int32_t kind = kVlanKinds.ToAgent(vlan.vlanWord.kind);
    op.At(kind, vlan.vlanWord.number)
        .InGroup(vlan.groupNumber + 1)
        .Put(kVlanStatus, kCreateRow)
        .Put(kVlanKind, kind)
        .Put(kVlanNumber, vlan.vlanWord.number)
        .Put(kVlanType, kVlanTypes.ToAgent(vlan.typeWord.type))
        .Set();
}

void SetVlans(Operation& op, _VLAN_CONFIG& record) {
    auto& cached = op.Cached(&SessionCache::vlans);
    const auto entries = Used(record.vlans, record.count);
    if (cached.Holds(entries))
        return;
    const TableWriter<Vlan> writer{
        .key =
            [](const Vlan& vlan) {
                return vlan.groupNumber << 16 | vlan.vlanWord.number << 4 | vlan.vlanWord.kind;
            },
        // A VLAN goes when its last port does: see PruneAndCacheVlans.
        .remove = [](Vlan&) {},
        .write =
            [&](const Vlan& vlan, Vlan* old) {
                if (NeedsWriting(vlan, old))
                    WriteVlan(op, vlan);
            },
    };
    SortBy(entries, writer.key);
    std::vector<Vlan> wanted(entries.begin(), entries.end());
    std::erase_if(wanted, IsBlank);
    MergeRows(op, cached, wanted, writer);
    op.FinishWriting();
}

}  // namespace

void DeleteBridgingRow(Operation& op, Request row, const Column& status) {
    if (row.DeleteIfAnswered(status, kBridgingTimeout))
        return;
    const auto patience = WhileSwitchRecovers();
    op.At().Walk({kIfIndex}).Next();
    row.ConfirmDeleted(status);
}

void PruneAndCacheVlans(Operation& op) {
    _VLAN_CONFIG record{};
    const auto visit = [&](int group, const Reply& row) {
        if (row[kVlanPortCount] != 0)
            AppendVlan(op, group, row, record);
        else
            DeleteBridgingRow(op, op.AtInstance(row.Instance()).InGroup(group), kVlanStatus);
    };
    op.Refresh(&SessionCache::vlans, [&] {
        WalkVlans(op, {kVlanKind, kVlanNumber, kVlanType, kVlanPortCount, kVlanIfIndex}, visit);
        return Used(record.vlans, record.count);
    });
}

}  // namespace marquent::swmgmt

namespace marquent {

SWMGMT_OPERATION(GETVLANINFO, _VLAN_CONFIG, GetVlans)
SWMGMT_OPERATION(SETVLANINFO, _VLAN_CONFIG, SetVlans)

}  // namespace marquent
