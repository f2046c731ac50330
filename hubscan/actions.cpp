#include "hubscan/actions.h"

#include <algorithm>

#include "hubscan/trace.h"

namespace marquent::hubscan {
namespace {

using namespace label;

const ActionInfo kActions[] = {
    {Action::SwitchList, 20000, kZephyr + " SwitchListTable from "},
    {Action::DomainPorts, 40000, kZephyr + " DomPortTable from "},
    {Action::ChassisAttachment, 5000, kCairnEnet + " Chassis Attachment from "},
    {Action::MultiSegmentTable, 40000, kCairnMultiSegment + kTopologyTable, {2}},
    {Action::BrioEnetTable, 10240, kBrioEnet + kTopologyTable, {2, 15}},
    {Action::CairnEnetTable, 40000, kCairnEnet + kTopologyTable, {0, 13}},
    {Action::IfExtnTable, 40000, kVandrel + " IfExtnTable from "},
    {Action::VlanTable, 40000, " kxVGroupMembershipTable from "},
    {Action::BrioRingTable, 10000, kBrioRing + kTopologyTable, {0}},
    {Action::CairnRingTable, 10000, kCairnRing + kTopologyTable, {0, 11}},
    {Action::CairnRingTableV2, 10000, kCairnRingV2 + kTopologyTable, {0, 11}},
    {Action::SysObjectId, 40000, "SysObjID "},
};

}  // namespace

ActionInfo InfoOf(Action action) {
    const ActionInfo* found = std::ranges::find(kActions, action, &ActionInfo::action);
    if (found != std::end(kActions))
        return *found;
    return {action, 0, Format("Action Code:0x%x ", static_cast<WORD>(action))};
}

// They alone are indexed by addresses.
bool IsTopologyTable(Action action) {
    return !InfoOf(action).addressFields.empty();
}

}  // namespace marquent::hubscan
