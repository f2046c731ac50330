// The requests that hubscan makes. An action's number is the id of its service template.
#pragma once

#include <string>
#include <vector>

#include "host/xltr/xltr_request.h"

namespace marquent::hubscan {

enum class Action : WORD {
    SwitchList = 0x10EC,
    DomainPorts = 0x10ED,
    ChassisAttachment = 0x10F1,
    MultiSegmentTable = 0x10F3,
    BrioEnetTable = 0x1102,
    CairnEnetTable = 0x1103,
    IfExtnTable = 0x1114,
    VlanTable = 0x1115,
    BrioRingTable = 0x1128,
    CairnRingTable = 0x112B,
    CairnRingTableV2 = 0x1130,
    SysObjectId = 0x1141,
};

inline Action ActionOf(const XLTRREQUEST& header) {
    return static_cast<Action>(header.templateId);
}

struct ActionInfo {
    Action action;
    WORD dataSize;
    std::string label;                  // in the trace, before the device's address
    std::vector<size_t> addressFields;  // the addresses in the instance prefix
};

// An action that is none of ours has only a label.
ActionInfo InfoOf(Action action);

// The tables that name neighbours. An agent that lacks one has no neighbours.
bool IsTopologyTable(Action action);

}  // namespace marquent::hubscan
