/*
 * Reads and writes bridge groups with their spanning-tree settings, and keeps the rows in the
 * session's cache. Reading walks the groups and takes each one's tree settings from the group's
 * own view. Writing merges the wanted groups with the cached ones and sends the differences. A
 * group that still has VLANs is not removed at once: its index waits in the session's
 * pendingGroups until DeletePendingGroups clears out its ports and VLANs and then the group.
 * Creating a group takes its index off those lists in all sessions of the host.
 */
#include "swmgmt/bridge_groups.h"

#include "swmgmt/code_map.h"
#include "swmgmt/merge.h"
#include "swmgmt/mib.h"
#include "swmgmt/vlans.h"

namespace marquent::swmgmt {
namespace {

// In each group's view.
constexpr Table kSourceRouting{"1.3.6.1.4.1.930.3.17.3."};
constexpr Column kSrFlag = kSourceRouting[3];
constexpr Column kSrSetting = kSourceRouting[4];
constexpr Column kTpFlag = Table{"1.3.6.1.4.1.930.3.17.4."}[5];

// A spanning-tree timer: seconds in the record, hundredths on the switch.
struct Timer {
    Column column;
    int32_t least;
    int32_t most;
    int32_t standard;

    // A value out of range reads as the standard one, and parts of a second are dropped: for
    // kMaxAge, 1999 gives 19 and 4100 gives 20.
    uint8_t ToRecord(int32_t hundredths) const {
        return hundredths >= least * 100 && hundredths <= most * 100 ? hundredths / 100 : standard;
    }
    // The same range applies on the way out, so a hello time of 0 is sent as 200, the standard 2
    // seconds.
    int32_t ToAgent(uint8_t seconds) const {
        return 100 * (seconds >= least && seconds <= most ? seconds : standard);
    }
};
constexpr Timer kMaxAge{kStp[12], 6, 40, 20};
constexpr Timer kHelloTime{kStp[13], 1, 10, 2};
constexpr Timer kForwardDelay{kStp[14], 4, 30, 15};
constexpr uint16_t kStandardPriority = 0x8000;

// A group that does not bridge is a transparent one without a spanning tree.
constexpr CodeMap<4> kModes{{{kGroupTransparent, kBridgeTransparent},
                             {kGroupTransparent, kBridgeOff},
                             {kGroupSourceRouting, kBridgeSourceRouting},
                             {kGroupSourceRoutingTransparent, kBridgeSourceRoutingTransparent}},
                            {kGroupOther, kBridgeOff}};
constexpr CodeMap<3> kSpanningTrees{{{kNoSpanningTree, 255}, {4, 0}, {5, 1}}, {2, 255}};
constexpr CodeMap<2> kKinds{{{2, 0}, {3, 1}}, {1, 255}};

// Group numbers in the record count from 0, the switch's indexes from 1.
int IndexOf(const BridgeGroup& group) {
    return group.groupNumber + 1;
}

bool RoutesBySource(const BridgeGroup& group) {
    return group.mode == kBridgeSourceRouting || group.mode == kBridgeSourceRoutingTransparent;
}

// The spanning-tree objects that a group of this mode has, with the values that the entry asks for.
std::vector<std::pair<Column, int32_t>> TreeSettings(const BridgeGroup& group) {
    std::vector<std::pair<Column, int32_t>> settings;
    if (group.mode == kBridgeTransparent)
        settings = {{kTpFlag, TwoIf(group.tpFlag == 1)}};
    else if (RoutesBySource(group))
        settings = {{kSrSetting, group.srSetting}, {kSrFlag, TwoIf(group.srFlag == 1)}};
    // The timers and the priority are common to all modes; only the flags and the setting above
    // depend on the mode.
    settings.insert(settings.end(),
                    {{kHelloTime.column, kHelloTime.ToAgent(group.helloTime)},
                     {kMaxAge.column, kMaxAge.ToAgent(group.maxAge)},
                     {kForwardDelay.column, kForwardDelay.ToAgent(group.forwardDelay)},
                     {kStpPriority, int32_t{group.priority}}});
    return settings;
}

// Only the mode of `group` matters here, as it picks the columns; the values in the entry are
// ignored. The mode must therefore be set before the call.
Reply AskTreeSettings(Operation& op, int index, const BridgeGroup& group) {
    Request request = op.At().InGroup(index);
    for (const auto& setting : TreeSettings(group))
        request.Ask({setting.first});
    return request.Get();
}

// For groups that bridge. Any mode other than transparent is taken to route by source, so its two
// columns must be among those asked for.
void ReadTreeSettings(Operation& op, int index, BridgeGroup& group) {
    const Reply reply = AskTreeSettings(op, index, group);
    if (group.mode == kBridgeTransparent) {
        // The switch's 1 is 0 in the record and its 2 is 1, which TreeSettings turns back.
        group.tpFlag = reply[kTpFlag] != 1;
    } else {
        group.srSetting = reply[kSrSetting];
        group.srFlag = reply[kSrFlag] != 1;
    }
    group.helloTime = kHelloTime.ToRecord(reply[kHelloTime.column]);
    group.maxAge = kMaxAge.ToRecord(reply[kMaxAge.column]);
    group.forwardDelay = kForwardDelay.ToRecord(reply[kForwardDelay.column]);
    const uint32_t priority = reply[kStpPriority];
    // Zero, or a value too large for the 16-bit field, reads as the standard 0x8000.
    group.priority = priority == 0 || priority > UINT16_MAX ? kStandardPriority : priority;
}

void ReadGroup(Operation& op, int index, BridgeGroup& group) {
    const Reply row = op.At(index).Get({kGroupType, kGroupSpanningTree, kGroupKind});
    // Starting values for a group whose tree settings are not read.
    group = {.srSetting = 1, .helloTime = 2, .maxAge = 6, .forwardDelay = 4};
    // A transparent group without a tree must bypass the maps, since its type alone would read as
    // kBridgeTransparent.
    if (row[kGroupType] != kGroupTransparent || row[kGroupSpanningTree] != kNoSpanningTree) {
        group.mode = kModes.ToRecord(row[kGroupType]);
        group.spanningTree = kSpanningTrees.ToRecord(row[kGroupSpanningTree]);
    }
    group.kind = kKinds.ToRecord(row[kGroupKind]);
    group.groupNumber = index - 1u;
    if (group.mode != kBridgeOff)
        ReadTreeSettings(op, index, group);
}

void GetGroups(Operation& op, BRIDGEGROUP& record) {
    record = {};
    op.Refresh(&SessionCache::bridgeGroups, [&] {
        CountOnlyIfRead(record, [&] {
            TableWalk groups = op.At().Walk({kGroupIndex});
            for (const Reply& row : groups)
                ReadGroup(op, row[kGroupIndex], Append(record, record.groups));
            // An answer that does not fit ends a walk once it has read a group. As the first
            // answer it says nothing of whether the switch has groups, and is a failure.
            if (record.count == 0)
                Check(groups.LastResult());
        });
        return Used(record.groups, record.count);
    });
}

// Compares with what the switch holds now and not with the cache, so only real differences are
// sent, also for a group that was just created.
void WriteTreeSettings(Operation& op, const BridgeGroup& group) {
    // The lambda limits the added patience to this read; it has ended before the write below.
    const Reply current = [&] {
        const auto patience = WhileSwitchRecovers();
        return AskTreeSettings(op, IndexOf(group), group);
    }();
    Request request = op.At().InGroup(IndexOf(group));
    // The columns come from the same TreeSettings as the question above, so each one looked up in
    // the reply was asked for.
    for (const auto& [column, value] : TreeSettings(group))
        request.PutIf(current[column] != value, column, value);
    request.SetWithReadBack(kBridgingTimeout);
}

// From now on the number may stand for a new group, which no session must delete.
void ForgetPendingDeletion(Operation& op, int index) {
    ForEachSessionOfHost(op.Session(),
                         [index](CSNMPCOMM& session) { std::erase(session.pendingGroups, index); });
}

void RemoveGroup(Operation& op, int index) {
    // One VLAN is enough to put the deletion off. Nothing is sent then, and the group stays on the
    // switch.
    if (op.Top().InGroup(index).Walk({kVlanNumber}).Next()) {
        std::vector<int>& pending = op.Session().pendingGroups;
        // Removing the group again before the pending deletion runs must not list it twice.
        if (std::ranges::count(pending, index) == 0)
            pending.push_back(index);
        return;
    }
    Request row = op.At(index);
    if (!row.DeleteIfAnswered(kGroupStatus, kBridgingTimeout))
        row.ConfirmDeleted(kGroupStatus);
    // Reached only after the deletion steps above, so an index is not forgotten while its group
    // may still need deleting.
    ForgetPendingDeletion(op, index);
}

// Two groups that do not bridge are equal whatever their tree settings hold, since WriteGroup
// would not send those.
bool SameSettings(const BridgeGroup& a, const BridgeGroup& b) {
    const auto tree = [](const BridgeGroup& g) {
        return std::tuple(g.spanningTree, g.srSetting, g.helloTime, g.maxAge, g.forwardDelay,
                          uint16_t{g.priority}, g.tpFlag, g.srFlag);
    };
    return a.mode == b.mode && a.kind == b.kind && (a.mode == kBridgeOff || tree(a) == tree(b));
}

void WriteGroup(Operation& op, const BridgeGroup& group, const BridgeGroup* old) {
    if (old && SameSettings(group, *old))
        return;
    // The type goes out only at creation. Not bridging and transparent share a type and differ in
    // the tree, so a new mode also sends the spanning tree.
    op.At(IndexOf(group))
        .PutIf(!old, kGroupStatus, kCreateRow)
        .PutIf(!old, kGroupType, kModes.ToAgent(group.mode))
        .PutIf(!old || group.spanningTree != old->spanningTree || group.mode != old->mode,
               kGroupSpanningTree, kSpanningTrees.ToAgent(group.spanningTree))
        .PutIf(!old || group.kind != old->kind, kGroupKind, kKinds.ToAgent(group.kind))
        .SetWithReadBack(kBridgingTimeout);
    // Follows the creation, so that a pending deletion of the old group cannot hit the new one.
    if (!old)
        ForgetPendingDeletion(op, IndexOf(group));
    if (group.mode != kBridgeOff)
        WriteTreeSettings(op, group);
}

void SetGroups(Operation& op, BRIDGEGROUP& record) {
    auto& cached = op.Cached(&SessionCache::bridgeGroups);
    const auto wanted = Used(record.groups, record.count);
    // Nothing differs, so even FinishWriting is left out.
    if (cached.Holds(wanted))
        return;
    const TableWriter<BridgeGroup> writer{
        .key = &BridgeGroup::groupNumber,
        .remove = [&](BridgeGroup& group) { RemoveGroup(op, IndexOf(group)); },
        .write = [&](const BridgeGroup& group, BridgeGroup* old) { WriteGroup(op, group, old); },
        .needsRecreating =
            [](const BridgeGroup& group, const BridgeGroup& old) {
                // An existing group's type is never rewritten, so a move to or from a
                // source-routing mode deletes the group and creates it again.
                return group.mode != old.mode &&
                       std::max(group.mode, old.mode) > kBridgeTransparent;
            },
    };
    // Sorts the entries within the caller's record, as `wanted` is a view of it.
    SortBy(wanted, writer.key);
    MergeRows(op, cached, wanted, writer);
    op.FinishWriting();
}

// Deletes the very rows that it walks, which is why the walk is a draining one.
void DeleteAllRows(Operation& op, int index, const Columns& indexColumns, const Column& status) {
    for (const Reply& row : op.Top().InGroup(index).Walk(indexColumns).Draining())
        DeleteBridgingRow(op, op.AtInstance(row.Instance()).InGroup(index), status);
}

void DeleteGroupAndContents(Operation& op, int index) {
    // Ports go first, then VLANs, then the group. A failure with the ports is tolerated and the
    // VLANs are still tried, but a failure after that ends the function and leaves the index
    // pending.
    op.Tolerate([&] {
        DeleteAllRows(op, index, {kMemberKind, kMemberVlan, kMemberSlot, kMemberPort},
                      kMemberStatus);
    });
    DeleteAllRows(op, index, {kVlanKind, kVlanNumber}, kVlanStatus);
    SessionCache& cache = FindOrCreateCache(op.Session());
    const auto isOfGroup = [index](const auto& row) { return row.groupNumber + 1 == index; };
    // Cached rows go only after the switch's own, and only if that table has been cached.
    if (cache.vlans)
        cache.vlans->rows.remove_if(isOfGroup);

    DeleteBridgingRow(op, op.At(index), kGroupStatus);
    ForgetPendingDeletion(op, index);
    if (cache.bridgeGroups)
        cache.bridgeGroups->rows.remove_if(isOfGroup);
}

}  // namespace

void DeletePendingGroups(Operation& op) {
    // A copy, because each group deleted erases its index from the session's list while this loop
    // runs.
    const std::vector<int> pending = op.Session().pendingGroups;
    for (int index : pending)
        op.Tolerate([&] { DeleteGroupAndContents(op, index); });
}

}  // namespace marquent::swmgmt

namespace marquent {

SWMGMT_OPERATION(GETBRIDGEINFO, BRIDGEGROUP, GetGroups)
SWMGMT_OPERATION(SETBRIDGEINFO, BRIDGEGROUP, SetGroups)

}  // namespace marquent
