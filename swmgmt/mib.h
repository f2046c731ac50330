// The objects and values that more than one family of operations uses.
#pragma once

#include "swmgmt/column.h"

namespace marquent::swmgmt {

// The row status of the switch's own tables.
enum RowAction { kCreateRow = 1, kDeleteRow = 2 };

// The row status of the ATM Forum's tables.
enum RowStatus { kActive = 1, kCreateAndGo = 4, kCreateAndWait = 5, kDestroy = 6 };

constexpr bool IsActive(int32_t rowStatus) {
    return rowStatus == kActive || rowStatus == kCreateAndGo;
}

// The switch's two-valued settings are 1 or 2, and which of them means "on" varies.
constexpr int32_t OneIf(bool condition) {
    return condition ? 1 : 2;
}
constexpr int32_t TwoIf(bool condition) {
    return condition ? 2 : 1;
}

constexpr Table kSystem{"1.3.6.1.2.1.1."};
constexpr Table kSwitchSettings{"1.3.6.1.4.1.930.2.1.2."};
constexpr Column kSwitchWord = kSwitchSettings[6];
constexpr Table kAgentInfo{"1.3.6.1.4.1.45.1.6.4.2.1."};

// By ifIndex.
constexpr Table kIfTable{"1.3.6.1.2.1.2.2.1."};
constexpr Column kIfIndex = kIfTable[1];
constexpr Column kIfDescr = kIfTable[2].Octets(50, 1);
constexpr Column kIfType = kIfTable[3];
constexpr Column kIfAdminStatus = kIfTable[7];
constexpr Column kIfOperStatus = kIfTable[8];
enum IfType { kIfOther = 1, kIfEthernet = 7, kIfTokenRing = 9, kIfSonet = 39 };
enum IfStatus { kUp = 1, kDown = 2 };

// By ifIndex: where an interface is plugged in.
constexpr Table kInterfaceMap{"1.3.6.1.4.1.930.3.2.1.1."};
constexpr Column kMapIfIndex = kInterfaceMap[1];
constexpr Column kMapSlot = kInterfaceMap[2];
constexpr Column kMapPort = kInterfaceMap[3];
constexpr Column kMapModule = kInterfaceMap[9].Identifier();

// By component group, slot and sub-index.
constexpr Table kComponents{"1.3.6.1.4.1.45.1.6.3.3.1.1."};
constexpr Column kComponentType = kComponents[4].Identifier();
constexpr int kBoardGroup = 3;

// By slot.
constexpr Table kSlots{"1.3.6.1.4.1.930.2.1.1.9.1."};

// By slot and port.
constexpr Table kAtmPorts{"1.3.6.1.4.1.930.2.2.1.3.1.1."};
constexpr uint16_t kAtmAddressSize = 20;

// By bridge group.
constexpr Table kGroups{"1.3.6.1.4.1.930.2.1.2.24.2.1."};
constexpr Column kGroupIndex = kGroups[1];
constexpr Column kGroupStatus = kGroups[2];
constexpr Column kGroupType = kGroups[3];
constexpr Column kGroupSpanningTree = kGroups[4];
constexpr Column kGroupKind = kGroups[5];
enum GroupType {
    kGroupNone = 1,
    kGroupOther = 2,
    kGroupTransparent = 3,
    kGroupSourceRouting = 4,
    kGroupSourceRoutingTransparent = 5,
    kGroupType6 = 6,
};
constexpr int32_t kNoSpanningTree = 1;

// By bridge group and bridge-port number.
constexpr Table kGroupPorts{"1.3.6.1.4.1.930.2.1.2.24.3.1."};
constexpr Column kGroupPortGroup = kGroupPorts[1];
constexpr Column kGroupPortNumber = kGroupPorts[2];
constexpr Column kGroupPortIfIndex = kGroupPorts[4];

// The rest exist once in the view of each bridge group.

constexpr Table kStp{"1.3.6.1.4.1.930.3.17.2."};
constexpr Column kStpPriority = kStp[2];
// By bridge-port number.
constexpr Table kStpPorts{"1.3.6.1.4.1.930.3.17.2.15.1."};

// By VLAN kind and number.
constexpr Table kVlans{"1.3.6.1.4.1.930.2.1.2.23.3.1."};
constexpr Column kVlanKind = kVlans[1];
constexpr Column kVlanNumber = kVlans[2];
constexpr Column kVlanStatus = kVlans[3];

// By VLAN kind, VLAN number, slot and port: the ports of each VLAN.
constexpr Table kMembers{"1.3.6.1.4.1.930.2.1.2.23.4.1."};
constexpr Column kMemberKind = kMembers[1];
constexpr Column kMemberVlan = kMembers[2];
constexpr Column kMemberSlot = kMembers[3];
constexpr Column kMemberPort = kMembers[4];
constexpr Column kMemberStatus = kMembers[5];
constexpr Column kMemberIfIndex = kMembers[6];

}  // namespace marquent::swmgmt
