// libswmgmt: reads and changes the configuration of a Quorell/Vandrel switch, and reads its
// statistics.
//
// Make a CSNMPCOMM for the switch and call GETHARDWAREINFO: it decides how slots are numbered.
// To change something, GET its record, edit it and hand it to the SET, which sends only what
// differs from what the library last saw on the switch. All sessions to one host name share that
// knowledge.
//
// An operation returns swresult::kOk or a negative code, and waits for every answer. Failed
// requests are also reported in a message box owned by `window`, which may be null. Use the library
// from one thread only.
//
// Records are little-endian and have no padding. Slots and ports count from 0 in them, and so does
// every index: it is the switch's index minus 1. A field named for a number, such as value6, holds
// that column of the switch's table, which the library carries without interpreting it.
#pragma once

#include <cstdint>

#include "host/mgmtwire/mgmtwire.h"

namespace marquent {

// Beside these, an operation returns the codes of wireresult as they are.
namespace swresult {
constexpr int kOk = 1;
// The switch has more than the record can hold. The record is full, and its SET is refused.
constexpr int kOverflow = wireresult::kBufferOverflow;
// The GET that this operation builds on has not succeeded for this host. Nothing was sent.
constexpr int kNotRead = -2;
// A count, length or text exceeds its room, or an entry names something the switch does not have.
constexpr int kBadArgument = -3;
constexpr int kNoMemory = -4;
// What SETLOGIN returns in place of wireresult::kTimeout.
constexpr int kLoginTimeout = -5;
// The agent keeps answering with a row that it has already shown or claims to have deleted.
constexpr int kNoProgress = -6;
// An answer has the wrong type or length, or a value read back is not the value written.
constexpr int kInvalidResults = -22;
// What SETLOGIN returns in place of wireresult::kGenErr and wireresult::kBadValue. Both are
// failures.
constexpr int kLoginFailed = 6;
constexpr int kLoginRejected = 7;
}  // namespace swresult

struct [[gnu::packed]] PREFERENCES {
    uint16_t timeout;  // seconds for each try; 0 takes mgmtwire's default
    uint8_t reserved1[12];
    uint16_t retries;  // tries after the first
    uint16_t clientOption;
    uint8_t reserved2[22];
};
static_assert(sizeof(PREFERENCES) == 40);

// ---- Hardware

enum SwitchType : uint8_t {
    kSwitchStandalone = 0,  // the agent calls its slots 1 to 6
    kSwitchWideBoards = 3,  // the same, with five bits for the port in a slot/port byte
    kSwitchLeftHalf = 5,    // slots 2 to 7 of a shared chassis
    kSwitchRightHalf = 6,   // slots 8 to 13
    kSwitchUnknown = 255,
};

enum MediaClass : uint8_t {
    kMediaUnknown = 0,
    kMediaTokenRing = 1,
    kMediaEthernet = 2,
    kMediaAtm = 3,
    kMediaSlot14 = 4,
};

struct [[gnu::packed]] SlotInfo {
    uint8_t slot;
    uint8_t mediaType;
    uint8_t boardClass;  // 1, 2 or 4; 0 without a recognised board
    uint8_t hasOption;
    uint8_t stateFlag;  // 1 when the board's state is 5
    uint8_t ports;
    uint8_t ports2;
    uint8_t boardCode;
    uint8_t reserved[8];
};
static_assert(sizeof(SlotInfo) == 16);

struct [[gnu::packed]] HARDWAREINFO {
    uint8_t switchType;
    uint8_t identified;
    uint8_t chassisInfo1;  // the number of slots
    uint8_t boardCount;
    uint8_t class1Boards;
    uint8_t class2Boards;
    uint8_t reserved1;
    uint8_t class4Boards;
    uint8_t portCount;
    uint8_t class1Ports;
    uint8_t class2Ports;
    uint8_t reserved2;
    uint8_t class4Ports;
    uint8_t chassisInfo2;
    uint8_t reserved3[2];
    uint8_t octets4[4];
    uint8_t octets6[6];
    uint8_t reserved4 : 5;
    uint8_t boardOption : 3;
    uint8_t reserved5;
    SlotInfo slots[14];
};
static_assert(sizeof(HARDWAREINFO) == 252);

struct [[gnu::packed]] LedRow {
    uint8_t ledCount;  // in the first row only, where it counts the LEDs of the row read last
    uint8_t leds[100];
};
static_assert(sizeof(LedRow) == 101);

struct [[gnu::packed]] LEDINFO {
    LedRow rows[14];
};
static_assert(sizeof(LEDINFO) == 1414);

// ---- System

// The bits of SYSTEMCONFIG::options. Bits 2 and 3 are the caller's.
enum SystemOption : uint8_t {
    kSystemOption0 = 0x01,
    kSystemOption1 = 0x02,
    kSystemBoardMode = 0x30,  // read only from a switch with a board option
    kSystemOption6 = 0x40,
    kSystemOption7 = 0x80,
};

// GETSYSTEMINFO leaves the password and the reserved fields as they are.
struct [[gnu::packed]] SYSTEMCONFIG {
    char sysName[256];
    uint8_t octets12[6];
    uint8_t address1[4];
    uint8_t address2[4];
    uint16_t switchWord;
    uint8_t reserved1[2];
    char sysDescr[256];
    char sysContact[256];
    char sysLocation[256];
    char password[16];  // never read from the switch
    uint8_t marker1;    // 2
    uint8_t reserved2;
    int32_t value22;
    int32_t value21;
    uint8_t mode15;
    char text16[64];
    uint8_t reserved3[64];
    uint8_t byte21;
    uint8_t options;
    uint8_t reserved4;
    uint8_t marker2;  // 1
    uint8_t addressFlag;
    uint8_t address4[4];
    uint8_t address3[4];
    uint8_t address5[4];
    uint8_t reserved5[2];
    uint8_t marker3;  // 1
    char snmpText1[32];
    char snmpText2[32];
    uint8_t snmpEnableAuthenTraps;
    uint8_t snmpFlag;
    uint8_t reserved6[37];
    uint16_t hiddenVlan;  // GETVLANINFO leaves out the VLAN of kind 0 with this number
    uint8_t reserved7[2];
};
static_assert(sizeof(SYSTEMCONFIG) == 1324);

enum LoginKind : int { kLogOut = 1, kLogIn = 2, kSetPassword = 3 };

// The switch's second IP address entry.
struct [[gnu::packed]] _MULTIIP {
    uint8_t address2[4];
    uint8_t address3[4];
    uint8_t address5[4];
    uint8_t address4[4];
    uint8_t flag7;
    uint8_t value6;
    uint8_t reserved[6];
};
static_assert(sizeof(_MULTIIP) == 24);

struct [[gnu::packed]] TrapReceiver {
    uint8_t value3;
    uint8_t address[4];
    uint8_t enabled;
    uint8_t textLength;  // at most 31
    char text[33];
};
static_assert(sizeof(TrapReceiver) == 40);

struct [[gnu::packed]] _TRAPCONFIG {
    uint16_t count;
    TrapReceiver receivers[101];
    uint8_t reserved[22];
};
static_assert(sizeof(_TRAPCONFIG) == 4064);

// ---- Ports

// A VLAN's number and kind, which is also how a port names its place in a bridge group.
struct [[gnu::packed]] VlanWord {
    uint16_t number : 12;
    uint16_t kind : 4;  // 0 and 1 for the switch's kinds 2 and 3; 15 for any other
};
static_assert(sizeof(VlanWord) == 2);

struct [[gnu::packed]] AtmPortFlags {
    uint8_t reserved : 7;
    uint8_t flag11 : 1;
    uint8_t flag10 : 1;
    uint8_t flag9 : 1;
    uint8_t flag8 : 1;
    uint8_t mode16 : 2;
    uint8_t flag6 : 1;
    uint8_t flag5 : 1;
    uint8_t flag4 : 1;
};
static_assert(sizeof(AtmPortFlags) == 2);

struct [[gnu::packed]] PortConfig {
    uint8_t slotPort;
    uint8_t reserved1[3];
    uint8_t adminStatus;  // 1 up, 2 down
    uint8_t mediaClass;
    uint8_t reserved2[2];
    VlanWord membership;
    uint8_t reserved3;
    uint8_t groupNumber;
    uint8_t portType;
    uint8_t speed;  // an ATM port repeats its portType here
    uint8_t mode;
    uint8_t reserved4[15];
    AtmPortFlags atm;
};
static_assert(sizeof(PortConfig) == 32);

struct [[gnu::packed]] _VPORT_CONFIG {
    uint16_t reserved;
    uint16_t count;
    PortConfig ports[128];
};
static_assert(sizeof(_VPORT_CONFIG) == 4100);

struct [[gnu::packed]] PortState {
    uint8_t slotPort;
    uint8_t reserved1[3];
    uint8_t operStatus;
    uint8_t linkState;  // 2 up, 1 not
    uint8_t mediaClass;
    uint8_t reserved2[5];
    VlanWord membership;
    uint8_t reserved3;
    uint8_t groupNumber;
    uint8_t portType;
    uint8_t speed;  // Ethernet: 1 for 100 Mbit/s, else 0. Token ring: 2, 3, 4 for 1, 4, 16 Mbit/s
    uint8_t mode;   // an ATM port has its type here
    uint8_t atmMode;
};
static_assert(sizeof(PortState) == 20);

struct [[gnu::packed]] _PORT_OPER {
    uint16_t reserved;
    uint16_t count;
    PortState ports[128];
};
static_assert(sizeof(_PORT_OPER) == 2564);

// The action of SETPORTS that disables. Any other enables.
constexpr uint32_t kDisablePorts = 5;

// ---- Stations

enum StationKind : uint8_t { kStationOther = 0, kStationWithText = 1, kStationPlain = 2 };

struct [[gnu::packed]] Station {
    uint8_t slot;
    uint8_t port;
    uint8_t mac[6];
    uint8_t marker;  // 1
    uint8_t kind;
    uint8_t textStatus;  // 255 when the text could not be read
    uint8_t textLength;
    uint8_t textLength2;
    uint8_t reserved;
    char text[28];
};
static_assert(sizeof(Station) == 42);

struct [[gnu::packed]] STATIONCONFIG {
    uint16_t count;
    Station stations[64];
};
static_assert(sizeof(STATIONCONFIG) == 2690);

// ---- Bridge groups, bridge ports and VLANs

enum BridgeMode : uint8_t {
    kBridgeOff = 0,
    kBridgeTransparent = 1,
    kBridgeSourceRouting = 2,
    kBridgeSourceRoutingTransparent = 4,
};

struct [[gnu::packed]] BridgeGroup {
    uint8_t mode;
    uint8_t spanningTree;  // 0 or 1 for the protocol; 255 for none
    uint8_t srSetting;
    uint8_t helloTime;     // seconds, 1 to 10
    uint8_t maxAge;        // 6 to 40
    uint8_t forwardDelay;  // 4 to 30
    uint16_t priority;
    uint8_t tpFlag;
    uint8_t srFlag;
    uint8_t reserved1[2];
    uint8_t kind;
    uint8_t groupNumber;
    uint8_t reserved2[2];
};
static_assert(sizeof(BridgeGroup) == 16);

struct [[gnu::packed]] BRIDGEGROUP {
    uint16_t count;
    uint16_t reserved;
    BridgeGroup groups[32];
};
static_assert(sizeof(BRIDGEGROUP) == 516);

struct [[gnu::packed]] BridgePort {
    uint8_t groupNumber;
    uint8_t notSourceRouting;
    // The slot/port byte, plus 0x1000 in a group of kind 1; in a source-routing group, the ring.
    uint16_t port;
    uint8_t stpPriority;
    uint8_t state;  // 2 enabled, 0 disabled, 1 the switch's third state
    uint16_t pathCost;
    uint8_t hopCount;
    uint8_t localSegment;
    uint16_t switchWord;
};
static_assert(sizeof(BridgePort) == 12);

struct [[gnu::packed]] BRIDGEPORT {
    uint16_t count;
    BridgePort ports[96];
};
static_assert(sizeof(BRIDGEPORT) == 1154);

struct [[gnu::packed]] VlanTypeWord {
    uint16_t reserved : 10;
    uint16_t mark10 : 1;  // both marks are set by every read
    uint16_t mark11 : 1;
    uint16_t type : 4;
};
static_assert(sizeof(VlanTypeWord) == 2);

struct [[gnu::packed]] Vlan {
    VlanWord vlanWord;
    VlanTypeWord typeWord;
    uint16_t mtu;  // never written
    uint8_t groupNumber;
    uint8_t reserved;  // 255 as read
};
static_assert(sizeof(Vlan) == 8);

struct [[gnu::packed]] _VLAN_CONFIG {
    uint16_t count;
    Vlan vlans[128];
};
static_assert(sizeof(_VLAN_CONFIG) == 1026);

// ---- Filters. Their records hold `count` entries one after another, each a header and its items.

struct [[gnu::packed]] FilterHeader {
    char name[8];
    uint8_t sequence;  // the number by which ports name the filter
    uint8_t ruleCount;
    uint8_t reserved[2];
};
static_assert(sizeof(FilterHeader) == 12);

constexpr uint16_t kNoSinglePort = 0xFFFF;

struct [[gnu::packed]] FilterRule {
    uint8_t reserved1 : 2;
    uint8_t action : 3;
    uint8_t value4 : 3;
    uint8_t selector : 1;
    uint8_t reserved2 : 7;
    uint8_t value9;
    uint8_t value10;
    uint8_t value6;
    uint8_t patternLength;
    uint8_t pattern[12];
    uint16_t singlePort;     // slot * 256 + port
    uint16_t portMasks[16];  // for each slot, a bit for each port
};
static_assert(sizeof(FilterRule) == 52);

struct [[gnu::packed]] _FILTERCONFIG2 {
    uint16_t count;
    uint16_t reserved;
    uint8_t filters[8156];  // FilterHeader, then ruleCount FilterRule
};
static_assert(sizeof(_FILTERCONFIG2) == 8160);

// A slot/port byte that always gives each four bits.
struct [[gnu::packed]] SlotPortNibbles {
    uint8_t port : 4;
    uint8_t slot : 4;
};
static_assert(sizeof(SlotPortNibbles) == 1);

struct [[gnu::packed]] FilterPortFlags {
    uint8_t reserved : 5;
    uint8_t mode : 2;  // 0, 1, 2, 3 for the switch's modes 2, 3, 1, 4
    uint8_t mark : 1;  // set by every read
};
static_assert(sizeof(FilterPortFlags) == 1);

struct [[gnu::packed]] FilterPortHeader {
    SlotPortNibbles slotPort;
    FilterPortFlags portFlags;
    uint8_t countSecond;
    uint8_t countFirst;
};
static_assert(sizeof(FilterPortHeader) == 4);

struct [[gnu::packed]] _FILTERPORTCONFIG_2 {
    uint16_t count;
    uint16_t reserved;
    uint8_t ports[8150];  // FilterPortHeader, then countFirst and countSecond sequence numbers
};
static_assert(sizeof(_FILTERPORTCONFIG_2) == 8154);

// The caller sets the `write` bits to say what it has changed.
struct [[gnu::packed]] NetBiosPortHeader {
    uint8_t reserved1 : 2;
    uint8_t writeSettingB : 1;
    uint8_t settingB : 1;
    uint8_t isRing : 1;
    uint8_t writeNames : 1;
    uint8_t writeSettingA : 1;
    uint8_t settingA : 1;
    SlotPortNibbles slotPort;
    uint8_t group;
    uint8_t reserved2;
    uint16_t ring;
    uint16_t nameCount;
};
static_assert(sizeof(NetBiosPortHeader) == 8);

struct [[gnu::packed]] NetBiosName {
    uint8_t mark : 1;  // set by every read
    uint8_t reserved1 : 6;
    uint8_t mode : 1;
    uint8_t reserved2[3];
    char name[16];
};
static_assert(sizeof(NetBiosName) == 20);

struct [[gnu::packed]] NBFILTERCONFIG {
    uint16_t count;
    uint16_t reserved;
    uint8_t ports[4060];  // NetBiosPortHeader, then nameCount NetBiosName
};
static_assert(sizeof(NBFILTERCONFIG) == 4064);

// ---- ATM

struct [[gnu::packed]] CircuitFlags {
    uint8_t reserved : 4;
    uint8_t flag4 : 1;
    uint8_t mark : 1;  // set by every read
    uint8_t flag3 : 1;
    uint8_t flag2 : 1;
};
static_assert(sizeof(CircuitFlags) == 1);

enum CircuitAction : uint8_t {
    kCircuitKeep = 0,
    kCircuitCreate = 1,
    kCircuitModify = 2,
    kCircuitDelete = 3,
};

struct [[gnu::packed]] CellCircuitHeader {
    uint16_t index;
    CircuitFlags flags;
    uint8_t action;  // what SETATMCELLCKTINFO is to do with the circuit
    uint16_t legCount;
};
static_assert(sizeof(CellCircuitHeader) == 6);

struct [[gnu::packed]] CircuitLeg {
    uint8_t slot;
    uint8_t port;
    uint16_t vpi;
    uint16_t vci;
};
static_assert(sizeof(CircuitLeg) == 6);

struct [[gnu::packed]] ATM_CONFIG_CB {
    uint8_t recordKind;  // 3
    uint8_t reserved;
    uint16_t count;
    uint8_t circuits[4060];  // one after another: CellCircuitHeader, then legCount CircuitLeg
};
static_assert(sizeof(ATM_CONFIG_CB) == 4064);

struct [[gnu::packed]] PacketCircuit {
    uint16_t index;
    CircuitFlags flags;
    uint8_t value5;
    uint8_t value6;
    uint8_t slotPort;
    uint8_t reserved[2];
    uint16_t value8;
    uint16_t value9;
};
static_assert(sizeof(PacketCircuit) == 12);

struct [[gnu::packed]] ATM_PKT_CKT_CFG_ {
    uint16_t count;
    uint16_t reserved;
    PacketCircuit circuits[338];
};
static_assert(sizeof(ATM_PKT_CKT_CFG_) == 4060);

struct [[gnu::packed]] AtmElan {
    uint8_t index;
    uint8_t value2;
    uint8_t slotPort;  // never written
    uint8_t reserved1;
    uint8_t reserved2 : 4;
    uint8_t value9 : 3;
    uint8_t flag3 : 1;
    uint8_t reserved3[3];
};
static_assert(sizeof(AtmElan) == 8);

struct [[gnu::packed]] ATM_ELAN_CFG_ {
    uint16_t count;
    uint16_t reserved;
    AtmElan elans[16];
};
static_assert(sizeof(ATM_ELAN_CFG_) == 132);

struct [[gnu::packed]] SignallingPort {
    uint8_t slotPort;
    uint8_t mode12;  // 2: no signalling; the fields below are then not written
    uint8_t value14;
    uint8_t flag15;
    uint8_t flag13;
    uint8_t reserved[3];
};
static_assert(sizeof(SignallingPort) == 8);

// Ports cannot be added, removed or reordered. A record with another count is left unsent.
struct [[gnu::packed]] ATM_SIG_PORT_CFG_ {
    uint16_t count;
    uint16_t reserved;
    SignallingPort ports[24];
};
static_assert(sizeof(ATM_SIG_PORT_CFG_) == 196);

struct [[gnu::packed]] ATMGLOBALCONFIG_ {
    uint32_t value2;
    uint32_t value1;
    uint8_t address[20];
};
static_assert(sizeof(ATMGLOBALCONFIG_) == 28);

// ---- LAN emulation

using AtmAddress = uint8_t[20];

struct [[gnu::packed]] CallRoute {
    uint8_t routeType;  // 0 for the default route
    AtmAddress address;
    uint8_t reserved;
    uint16_t slot;
    uint16_t port;
    uint16_t value6;
};
static_assert(sizeof(CallRoute) == 28);

struct [[gnu::packed]] ATM_CALL_ROUTE_CFG_ {
    uint16_t count;
    uint16_t reserved;
    CallRoute routes[128];
};
static_assert(sizeof(ATM_CALL_ROUTE_CFG_) == 3588);

struct [[gnu::packed]] LecsElan {
    uint16_t index;
    uint16_t nameLength;
    char name[32];
    uint8_t active;
    uint8_t value4;
    uint8_t value5;
    uint8_t value3;
};
static_assert(sizeof(LecsElan) == 40);

struct [[gnu::packed]] LECS_ATMF_ELAN_CFG {
    uint16_t count;
    uint16_t reserved;
    LecsElan elans[64];
};
static_assert(sizeof(LECS_ATMF_ELAN_CFG) == 2564);

struct [[gnu::packed]] LecsServer {
    uint16_t lesIndex;
    uint16_t elanIndex;
    uint8_t active;
    uint8_t reserved[3];
    AtmAddress address;
};
static_assert(sizeof(LecsServer) == 28);

struct [[gnu::packed]] LECS_ATMF_LES_CFG_ {
    uint16_t count;
    uint16_t reserved;
    LecsServer servers[128];
};
static_assert(sizeof(LECS_ATMF_LES_CFG_) == 3588);

// Only flag9, address3 and address4 are written.
struct [[gnu::packed]] LecsSettings {
    uint16_t index;
    uint8_t flag9;
    uint8_t reserved;
    AtmAddress address3;
    AtmAddress address4;
    AtmAddress address5;
    uint32_t value7;
    uint32_t flag8;
    uint32_t value6;
};
static_assert(sizeof(LecsSettings) == 76);

struct [[gnu::packed]] LECS_ATMF_LECS_CONFIG_ {
    uint16_t count;
    uint16_t reserved;
    LecsSettings settings[1];
};
static_assert(sizeof(LECS_ATMF_LECS_CONFIG_) == 80);

// The layout of these five is the caller's. They never reach the switch.
struct LECS_ATMF_POLICY_CFG_ {
    uint8_t bytes[24];
};
struct LECS_ATMF_ASSIGNBY_ATM_CFG_ {
    uint8_t bytes[708];
};
struct LECS_ATMF_ASSIGNBY_MAC_CFG_ {
    uint8_t bytes[76];
};
struct LECS_ATMF_ASSIGNBY_RD_CFG_ {
    uint8_t bytes[132];
};
struct LECS_ATMF_TLV_CFG_ {
    uint8_t bytes[3908];
};

struct [[gnu::packed]] TypedAtmAddress {
    uint32_t type;
    AtmAddress address;
};
static_assert(sizeof(TypedAtmAddress) == 24);

struct [[gnu::packed]] LecClient {
    uint32_t changeMask;  // not used when writing
    uint32_t index;
    uint32_t status;  // read: 1 active, 2 not. Written: 0 to wait, anything else to activate
    uint32_t reserved1;
    uint8_t value4;
    uint8_t value5;
    uint8_t value6;
    uint8_t reserved2;
    char elanName[32];
    AtmAddress atmAddress;
    uint8_t value10;
    uint8_t value11;
    uint8_t value13;
    uint8_t reserved3;
    uint16_t value9;
    uint16_t values14to23[10];
    uint16_t reserved4;
    uint32_t value12;
    uint8_t reserved5[16];
    uint32_t otherCount;
    TypedAtmAddress otherAddresses[4];
    uint32_t type4Count;
    AtmAddress type4Addresses[4];
};
static_assert(sizeof(LecClient) == 304);

struct [[gnu::packed]] _LECCONFIG {
    uint16_t count;
    uint16_t reserved;
    LecClient clients[16];
};
static_assert(sizeof(_LECCONFIG) == 4868);

struct [[gnu::packed]] AtmAddressPair {
    AtmAddress address3;
    AtmAddress address4;
};
static_assert(sizeof(AtmAddressPair) == 40);

// value7, flag11, address4, address3Again and extraAddress5 are never written.
struct [[gnu::packed]] LesBus {
    uint8_t index;
    uint8_t flag12;
    uint8_t value6;
    uint8_t reserved1;
    uint8_t nameLength;
    uint8_t reserved2[3];
    char name[32];
    uint32_t value9;
    uint32_t value8;
    uint32_t value7;
    uint32_t flag11;
    uint16_t reserved3;
    uint8_t extraFlag;
    uint8_t extraValue;
    AtmAddress address2;
    AtmAddress address3;
    AtmAddress address4;
    AtmAddress extraAddress4;
    AtmAddress address3Again;
    AtmAddress extraAddress5;
    uint16_t pairCount;
    uint16_t reserved4;
    AtmAddressPair pairs[3];
};
static_assert(sizeof(LesBus) == 304);

struct [[gnu::packed]] LESBUSCONFIG_ {
    uint16_t count;
    uint16_t reserved;
    LesBus services[32];
};
static_assert(sizeof(LESBUSCONFIG_) == 9732);

// ---- Statistics

struct [[gnu::packed]] GroupStats {
    uint16_t groupNumber;
    uint8_t priority[2];  // high byte first: with the address it makes the bridge identifier
    uint8_t bridgeAddress[6];
    uint8_t designatedRoot[8];
    uint16_t livePorts[16];  // for each slot, a bit for each of the first 16 ports
};
static_assert(sizeof(GroupStats) == 50);

struct [[gnu::packed]] SYSTEMSTATS {
    uint8_t marker;  // 1
    uint8_t reserved[3];
    uint8_t version[4];
    uint32_t upTime;
    uint16_t count;
    GroupStats groups[32];
};
static_assert(sizeof(SYSTEMSTATS) == 1614);

struct [[gnu::packed]] SlotResets {
    uint8_t slot;
    uint8_t reserved;
    uint32_t counters[4];
};
static_assert(sizeof(SlotResets) == 18);

struct [[gnu::packed]] LASTRESETSTATUS {
    uint8_t slotCount;
    uint8_t reserved;
    SlotResets slots[14];
};
static_assert(sizeof(LASTRESETSTATUS) == 254);

struct [[gnu::packed]] ENETPORTSTATS {
    uint8_t slot;
    uint8_t port;
    uint32_t outOctets;
    uint32_t inOctets;
    uint32_t outUcastPkts;
    uint32_t inUcastPkts;
    uint32_t outNUcastPkts;
    uint32_t inNUcastPkts;
    uint32_t outErrors;
    uint32_t inErrors;
    uint32_t alignmentErrors;
    uint32_t fcsErrors;
    uint32_t frameTooLongs;
    uint32_t carrierSenseErrors;
    uint32_t internalMacTransmitErrors;
    uint32_t internalMacReceiveErrors;
    uint32_t singleCollisionFrames;
    uint32_t multipleCollisionFrames;
    uint8_t physAddress[6];
    uint16_t reserved;
};
static_assert(sizeof(ENETPORTSTATS) == 74);

struct [[gnu::packed]] TRPORTSTATS {
    uint8_t slot;
    uint8_t port;
    uint32_t outUcastPkts;
    uint32_t inUcastPkts;
    uint32_t outNUcastPkts;
    uint32_t inNUcastPkts;
    uint32_t lineErrors;
    uint32_t burstErrors;
    uint32_t acErrors;
    uint32_t receiveCongestions;
    uint32_t frameCopiedErrors;
    uint32_t reserved1;
    uint32_t lostFrameErrors;
    uint32_t transmitBeacons;
    uint8_t physAddress[6];
    uint16_t reserved2;
};
static_assert(sizeof(TRPORTSTATS) == 58);

struct [[gnu::packed]] ATMPORTSTATS {
    uint8_t slot;
    uint8_t port;
    uint32_t values4to8[5];
    uint8_t flag3;
    uint8_t portValue7;
    uint16_t reserved;
};
static_assert(sizeof(ATMPORTSTATS) == 26);

struct [[gnu::packed]] CircuitStatus {
    uint16_t index;
    uint16_t value2;
    uint8_t reserved1 : 5;
    uint8_t flag6 : 1;
    uint8_t flag5 : 1;
    uint8_t flag3 : 1;
    uint8_t reserved2;
    uint8_t octets4[6];
    uint8_t reserved3[4];
};
static_assert(sizeof(CircuitStatus) == 16);

struct [[gnu::packed]] ATMVCSTATUS {
    uint16_t reserved;
    uint16_t count;
    CircuitStatus circuits[224];
};
static_assert(sizeof(ATMVCSTATUS) == 3588);

struct [[gnu::packed]] CircuitStats {
    uint16_t index;
    uint16_t reserved;
    uint32_t values2to5[4];
};
static_assert(sizeof(CircuitStats) == 20);

struct [[gnu::packed]] ATMVCSTATISTIC {
    uint16_t reserved;
    uint16_t count;
    CircuitStats circuits[172];
};
static_assert(sizeof(ATMVCSTATISTIC) == 3444);

#pragma GCC visibility push(default)
extern "C" {

// Read at every request. All zero when the library is loaded.
extern PREFERENCES PREFS;

uint32_t CHECK_SWMGMT_VERSION();

// This machine's IPv4 address in network order, or 0 when it has none.
uint32_t GET_IP_ADDRESS();

// Is told of ports that have no interface index, and records nothing.
void LOGIT(HWND window, int level, const char* function, const char* text);

// ---- The request engine

// Appends an object to `list`, which may be null, and returns the list. A name that ends in a dot
// has a last component 0. `value` must outlive the list. The answer must have at least `minLength`
// bytes and `expectedType`, unless both are 0. Without memory, or for a name of more than 255
// characters, frees the list and returns null.
SNMPOBJECTSTRUCT* ADDOBJECT(SNMPOBJECTSTRUCT* list, const char* name, char type, void* value,
                            uint16_t length, uint16_t minLength, char expectedType);
void FREEOBJECTS(SNMPOBJECTSTRUCT* list);

// Send a list in one request. `buffer` goes to mgmtwire as it is, and may be null.
int SNMPGETIT(HWND window, CSNMPCOMM* session, void* buffer, int size, SNMPOBJECTSTRUCT* list);
int SNMPGETNEXTIT(HWND window, CSNMPCOMM* session, void* buffer, int size, SNMPOBJECTSTRUCT* list);
int SNMPSETIT(HWND window, CSNMPCOMM* session, void* buffer, int size, SNMPOBJECTSTRUCT* list);

// The same in a bridge group's view. The community and "@bg<group>" may have 49 characters
// together.
int SNMPGETITWITHBRIDGEGROUPID(HWND window, CSNMPCOMM* session, void* buffer, int size,
                               SNMPOBJECTSTRUCT* list, int group);
int SNMPGETNEXTITWITHBRIDGEGROUPID(HWND window, CSNMPCOMM* session, void* buffer, int size,
                                   SNMPOBJECTSTRUCT* list, int group);
int SNMPSETITWITHBRIDGEGROUPID(HWND window, CSNMPCOMM* session, void* buffer, int size,
                               SNMPOBJECTSTRUCT* list, int group);

// ---- Numbering: IN is from the agent's to the records', OUT the reverse. A slot/port byte is
// split as on the switch that GETHARDWAREINFO identified last.

uint8_t CONVERTSLOTIN(uint8_t switchType, uint8_t slot);
uint8_t CONVERTSLOTOUT(uint8_t switchType, uint8_t slot);
uint8_t CONVERTZEROBASEDSLOTIN(uint8_t switchType, uint8_t slot);
uint8_t CONVERTZEROBASEDSLOTOUT(uint8_t switchType, uint8_t slot);
uint8_t CONVERTPORTIN(uint8_t switchType, uint8_t port);
uint8_t CONVERTPORTOUT(uint8_t switchType, uint8_t port);
uint8_t CONVERTZEROBASEDPORTIN(uint8_t switchType, uint8_t port);
uint8_t CONVERTZEROBASEDPORTOUT(uint8_t switchType, uint8_t port);
uint8_t CONVERTSLOTPORTIN(uint8_t switchType, uint8_t slotPort);
uint8_t CONVERTSLOTPORTOUT(uint8_t switchType, uint8_t slotPort);
uint8_t CONVERTZEROBASEDSLOTPORTIN(uint8_t switchType, uint8_t slotPort);
uint8_t CONVERTZEROBASEDSLOTPORTOUT(uint8_t switchType, uint8_t slotPort);

// ---- Hardware and system

int GETHARDWAREINFO(HWND window, CSNMPCOMM* session, HARDWAREINFO* record);
// The hardware has no settings: sends nothing.
int SETHARDWAREINFO(HWND window, CSNMPCOMM* session, HARDWAREINFO* record);
int GETLEDSTATUS(HWND window, CSNMPCOMM* session, LEDINFO* record);

int GETSYSTEMINFO(HWND window, CSNMPCOMM* session, SYSTEMCONFIG* record);
int SETSYSTEMINFO(HWND window, CSNMPCOMM* session, SYSTEMCONFIG* record);

// 1 while the session is logged in, 0 while it is not.
int GETLOGIN(HWND window, CSNMPCOMM* session);
// `kind` is a LoginKind, `text` a password of at most 48 characters. Shows no box.
int SETLOGIN(HWND window, CSNMPCOMM* session, int kind, const char* text);

// Restart the switch, and reset its configuration. No answer counts as success.
int SETRESETBOX(HWND window, CSNMPCOMM* session);
int SETDEFAULT(HWND window, CSNMPCOMM* session, char value);

int GETMULTIIP(HWND window, CSNMPCOMM* session, _MULTIIP* record);
int SETMULTIIP(HWND window, CSNMPCOMM* session, _MULTIIP* record);
int GETMULTITRAP(HWND window, CSNMPCOMM* session, _TRAPCONFIG* record);
// Replaces the switch's whole table.
int SETMULTITRAP(HWND window, CSNMPCOMM* session, _TRAPCONFIG* record);

// ---- Ports and stations

int GETPORTINFO(HWND window, CSNMPCOMM* session, _VPORT_CONFIG* record);
// Sorts a changed record. A port that is left out is taken out of its bridge group.
int SETPORTINFO(HWND window, CSNMPCOMM* session, _VPORT_CONFIG* record);
int GETPORTOPERINFO(HWND window, CSNMPCOMM* session, _PORT_OPER* record);
// Enables or disables the ports of `slot` whose bits are set in `portMask`. Needs GETPORTINFO.
int SETPORTS(HWND window, CSNMPCOMM* session, uint32_t action, int slot, uint32_t portMask);

int GETSTATIONINFO(HWND window, CSNMPCOMM* session, STATIONCONFIG* record);
int SETSTATIONINFO(HWND window, CSNMPCOMM* session, STATIONCONFIG* record);

// ---- Bridging

int GETBRIDGEINFO(HWND window, CSNMPCOMM* session, BRIDGEGROUP* record);
// Sorts a changed record. A group that still has VLANs is deleted only by the session's next
// SETBRIDGEPORTINFO.
int SETBRIDGEINFO(HWND window, CSNMPCOMM* session, BRIDGEGROUP* record);
// `portNumbers` is null, or has room for the bridge-port numbers of 96 entries.
int GETBRIDGEPORTINFO(HWND window, CSNMPCOMM* session, BRIDGEPORT* record, uint32_t* portNumbers);
// Sorts the record, and deletes the VLANs that have no ports. Needs GETVLANINFO.
int SETBRIDGEPORTINFO(HWND window, CSNMPCOMM* session, BRIDGEPORT* record);
int GETVLANINFO(HWND window, CSNMPCOMM* session, _VLAN_CONFIG* record);
// Sorts a changed record. A VLAN that is left out stays on the switch.
int SETVLANINFO(HWND window, CSNMPCOMM* session, _VLAN_CONFIG* record);

// ---- Filters

int GETFILTERS(HWND window, CSNMPCOMM* session, _FILTERCONFIG2* record);
// Sorts a changed record by name. Follow it with SETFILTERPORTS, which attaches the changed filters
// to their ports again.
int SETFILTERS(HWND window, CSNMPCOMM* session, _FILTERCONFIG2* record);
// Needs GETFILTERS.
int GETFILTERPORTS(HWND window, CSNMPCOMM* session, _FILTERPORTCONFIG_2* record);
int SETFILTERPORTS(HWND window, CSNMPCOMM* session, _FILTERPORTCONFIG_2* record);
int GETNETBIOSFILTERS(HWND window, CSNMPCOMM* session, NBFILTERCONFIG* record);
// Name filtering is switched off on a port that is left out.
int SETNETBIOSFILTERS(HWND window, CSNMPCOMM* session, NBFILTERCONFIG* record);

// ---- ATM

int GETATMCELLCKTINFO(HWND window, CSNMPCOMM* session, ATM_CONFIG_CB* record);
int SETATMCELLCKTINFO(HWND window, CSNMPCOMM* session, ATM_CONFIG_CB* record);
int GETATMPKTCKTINFO(HWND window, CSNMPCOMM* session, ATM_PKT_CKT_CFG_* record);
int SETATMPKTCKTINFO(HWND window, CSNMPCOMM* session, ATM_PKT_CKT_CFG_* record);
int GETATMELANINFO(HWND window, CSNMPCOMM* session, ATM_ELAN_CFG_* record);
int SETATMELANINFO(HWND window, CSNMPCOMM* session, ATM_ELAN_CFG_* record);
int GETSIGPORTINFO(HWND window, CSNMPCOMM* session, ATM_SIG_PORT_CFG_* record);
int SETSIGPORTINFO(HWND window, CSNMPCOMM* session, ATM_SIG_PORT_CFG_* record);
int GETATMSIGNALINFO(HWND window, CSNMPCOMM* session, ATMGLOBALCONFIG_* record);
int SETATMSIGNALINFO(HWND window, CSNMPCOMM* session, ATMGLOBALCONFIG_* record);

// ---- LAN emulation

int GETLANECALLINFO(HWND window, CSNMPCOMM* session, ATM_CALL_ROUTE_CFG_* record);
int SETLANECALLINFO(HWND window, CSNMPCOMM* session, ATM_CALL_ROUTE_CFG_* record);
int GETLANEELANINFO(HWND window, CSNMPCOMM* session, LECS_ATMF_ELAN_CFG* record);
int SETLANEELANINFO(HWND window, CSNMPCOMM* session, LECS_ATMF_ELAN_CFG* record);
int GETLANELECSINFO(HWND window, CSNMPCOMM* session, LECS_ATMF_LECS_CONFIG_* record);
int SETLANELECSINFO(HWND window, CSNMPCOMM* session, LECS_ATMF_LECS_CONFIG_* record);
int GETLANELESINFO(HWND window, CSNMPCOMM* session, LECS_ATMF_LES_CFG_* record);
int SETLANELESINFO(HWND window, CSNMPCOMM* session, LECS_ATMF_LES_CFG_* record);
int GETLANELECINFO(HWND window, CSNMPCOMM* session, _LECCONFIG* record);
int SETLANELECINFO(HWND window, CSNMPCOMM* session, _LECCONFIG* record);
int GETLANELESBUSINFO(HWND window, CSNMPCOMM* session, LESBUSCONFIG_* record);
int SETLANELESBUSINFO(HWND window, CSNMPCOMM* session, LESBUSCONFIG_* record);

// These GETs keep a copy of the caller's record, and the SETs do nothing.
int GETLANEPOLICYINFO(HWND window, CSNMPCOMM* session, LECS_ATMF_POLICY_CFG_* record);
int SETLANEPOLICYINFO(HWND window, CSNMPCOMM* session, LECS_ATMF_POLICY_CFG_* record);
int GETLANEPOLICYATMINFO(HWND window, CSNMPCOMM* session, LECS_ATMF_ASSIGNBY_ATM_CFG_* record);
int SETLANEPOLICYATMINFO(HWND window, CSNMPCOMM* session, LECS_ATMF_ASSIGNBY_ATM_CFG_* record);
int GETLANEPOLICYMACINFO(HWND window, CSNMPCOMM* session, LECS_ATMF_ASSIGNBY_MAC_CFG_* record);
int SETLANEPOLICYMACINFO(HWND window, CSNMPCOMM* session, LECS_ATMF_ASSIGNBY_MAC_CFG_* record);
int GETLANEPOLICYRDINFO(HWND window, CSNMPCOMM* session, LECS_ATMF_ASSIGNBY_RD_CFG_* record);
int SETLANEPOLICYRDINFO(HWND window, CSNMPCOMM* session, LECS_ATMF_ASSIGNBY_RD_CFG_* record);
int GETLANETLVINFO(HWND window, CSNMPCOMM* session, LECS_ATMF_TLV_CFG_* record);
int SETLANETLVINFO(HWND window, CSNMPCOMM* session, LECS_ATMF_TLV_CFG_* record);

// ---- Statistics. `slotAndPort` is slot + 256 * port.

int GETSYSTEMSTATS(HWND window, CSNMPCOMM* session, SYSTEMSTATS* record);
int GETLASTRESETSTATUS(HWND window, CSNMPCOMM* session, LASTRESETSTATUS* record);
// A port that the switch does not have gives zeros.
int GETETHERNETSTATS(HWND window, CSNMPCOMM* session, ENETPORTSTATS* record, uint32_t slotAndPort);
int GETTRSTATS(HWND window, CSNMPCOMM* session, TRPORTSTATS* record, uint32_t slotAndPort);
int GETATMSTATS(HWND window, CSNMPCOMM* session, ATMPORTSTATS* record, uint32_t slotAndPort);
int GETPVCSTATUS(HWND window, CSNMPCOMM* session, ATMVCSTATUS* record);
int GETPVCSTATS(HWND window, CSNMPCOMM* session, ATMVCSTATISTIC* record);

}  // extern "C"
#pragma GCC visibility pop

}  // namespace marquent
