// Identifies the switch, and reads its boards and LEDs.
#include "platform/system/message_box.h"
#include "platform/system/text.h"
#include "swmgmt/boards.h"
#include "swmgmt/code_map.h"
#include "swmgmt/interfaces.h"
#include "swmgmt/mib.h"
#include "swmgmt/operation.h"

namespace marquent::swmgmt {
namespace {

constexpr Column kSysObjectId = kSystem[2].Identifier(9);

// By component group.
constexpr Table kComponentGroups{"1.3.6.1.4.1.45.1.6.3.2.1.1."};
constexpr Column kGroupCapacity = kComponentGroups[4];
constexpr Column kGroupPopulation = kComponentGroups[5];

constexpr Table kChassis{"1.3.6.1.4.1.930.2.1.1."};
constexpr Column kOctets4 = kChassis[6].Octets(4);
constexpr Column kOctets6 = kChassis[7].Octets(6);

constexpr Column kChassisHalf = kAgentInfo[17].Octets(100, 2);
constexpr uint8_t kRightHalf = 0x80;

constexpr Column kComponentGroup = kComponents[1];
constexpr Column kComponentSlot = kComponents[2];
constexpr Column kComponentSubIndex = kComponents[3];
constexpr Column kComponentState = kComponents[10];
constexpr int32_t kFlaggedState = 5;

constexpr Column kBoardVariant = kSlots[10];
constexpr Column kBoardOption = kSlots[14];
constexpr CodeMap<4> kVariantMedia{{{2, 4}, {3, 3}, {4, 2}, {5, 1}}, {0, 255}};

constexpr Table kLeds{"1.3.6.1.4.1.45.1.6.3.4.1.1."};
constexpr Column kLedIndex = kLeds[1];
constexpr Column kLedStates = kLeds[2].Octets(100, 12);

// Tells the user why the host cannot be worked with, for the failures that say so.
void ExplainAndFail(const Operation& op, int code) {
    const std::string host = op.Session().GetHostName();
    std::string text;
    if (code == wireresult::kTimeout) {
        text = Format(
            "The host that you are attempting to work with (%s)\ndid not respond.\n\nPlease veirfy "
            "that you have entered the host correctly\nby verifying the host identifier and "
            "community string\nvalues or try a different host.",
            host.c_str());
    } else {
        text = Format(
            "The host that you are attempting to work with (%s) does\nnot appear to be a "
            "Quorell/Vandrel switch.\n\nPlease try a different host.",
            host.c_str());
    }
    MessageBox(op.Window(), text, "SNMPget Error", MB_TASKMODAL | MB_ICONERROR);
    throw Failure{code};
}

uint8_t ReadChassisHalf(Operation& op) {
    uint8_t type = kSwitchLeftHalf;
    Succeeds([&] {
        if (op.At().Get({kChassisHalf}).Bytes(kChassisHalf)[0] == kRightHalf)
            type = kSwitchRightHalf;
    });
    return type;
}

void Identify(Operation& op, HARDWAREINFO& hardware) {
    Reply reply;
    const int code = Attempt([&] {
        Request request = op.At();
        request.Ask({kSysObjectId});
        request.At(kBoardGroup).Ask({kGroupCapacity});
        request.At(kBoardGroup + 1).Ask({kGroupPopulation});
        reply = request.At().Get({kOctets4, kOctets6});
    });
    if (code == wireresult::kNoSuchName || code == wireresult::kTimeout)
        ExplainAndFail(op, code);
    Check(code);

    hardware.chassisInfo1 = reply[kGroupCapacity];
    hardware.chassisInfo2 = reply[kGroupPopulation] - 1u;
    reply.CopyTo(kOctets4, hardware.octets4);
    reply.CopyTo(kOctets6, hardware.octets6);

    const auto product = reply.Bytes(kSysObjectId);
    if (MatchesIdentifier(product, "1.3.6.1.4.1.930.1.1.")) {
        hardware.switchType = kSwitchStandalone;
    } else if (MatchesIdentifier(product, "1.3.6.1.4.1.930.1.4.")) {
        hardware.chassisInfo1 = kLastOrdinarySlot + 1;
        hardware.switchType = ReadChassisHalf(op);
    } else if (MatchesIdentifier(product, "1.3.6.1.4.1.930.1.3.")) {
        hardware.switchType = kSwitchWideBoards;
    } else {
        hardware.switchType = kSwitchUnknown;
        ExplainAndFail(op, swresult::kInvalidResults);
    }
    SetPortBits(hardware.switchType == kSwitchWideBoards ? 5 : 4);
    hardware.identified = 1;
}

void CountBoard(const Board& board, HARDWAREINFO& hardware) {
    const auto count = [&board](uint8_t& boards, uint8_t& ports) {
        ++boards;
        ports += board.ports;
    };
    count(hardware.boardCount, hardware.portCount);
    if (board.boardClass == 1)
        count(hardware.class1Boards, hardware.class1Ports);
    else if (board.boardClass == 2)
        count(hardware.class2Boards, hardware.class2Ports);
    else
        count(hardware.class4Boards, hardware.class4Ports);
}

void ReadBoard(Operation& op, const Reply& component, HARDWAREINFO& hardware) {
    const uint8_t agentSlot = component[kComponentSlot];
    const uint8_t librarySlot = CONVERTSLOTIN(hardware.switchType, agentSlot);
    SlotInfo& slot = hardware.slots[librarySlot];
    slot.slot = librarySlot;
    slot.stateFlag = component[kComponentState] == kFlaggedState;

    const auto type = component.Bytes(kComponentType);
    if (!LooksLikeBoard(type))
        return;
    const Board* board = FindBoard(type);
    const bool fixed = board && board->quirk == BoardQuirk::FixedSettings;
    const int32_t variant = fixed ? 0 : op.At(agentSlot).Get({kBoardVariant})[kBoardVariant];
    if (!board)
        return;

    slot.boardClass = board->boardClass;
    slot.mediaType = board->quirk == BoardQuirk::MediumByVariant ? kVariantMedia.ToRecord(variant)
                                                                 : board->boardClass;
    slot.hasOption = board->hasOption;
    slot.ports = slot.ports2 = board->ports;
    slot.boardCode = board->boardCode;
    CountBoard(*board, hardware);

    if (board->hasOption && !fixed) {
        if (const int32_t option = op.At(agentSlot).Get({kBoardOption})[kBoardOption]; option > 1)
            hardware.boardOption = option - 2;
    }
}

void ReadBoards(Operation& op, HARDWAREINFO& hardware) {
    const int firstSlot = CONVERTSLOTOUT(hardware.switchType, 0);
    const int lastSlot = CONVERTSLOTOUT(hardware.switchType, kLastOrdinarySlot);
    TableWalk walk = op.At(kBoardGroup, firstSlot - 1, 0)
                         .Walk({kComponentGroup, kComponentSlot, kComponentSubIndex, kComponentType,
                                kComponentState});
    bool found = false;
    for (const Reply& component : walk) {
        if (component[kComponentGroup] != kBoardGroup || component[kComponentSlot] > lastSlot)
            return;
        // The walk begins with the parts of the board before our first.
        if (component[kComponentSlot] < firstSlot)
            continue;
        found = true;
        ReadBoard(op, component, hardware);
    }
    if (!found || !walk.LeftTable())
        Check(walk.LastResult());
}

void GetHardware(Operation& op, HARDWAREINFO& hardware) {
    hardware = {};
    Identify(op, hardware);
    ReadBoards(op, hardware);
    FindOrCreateCache(op.Session()).hardware = hardware;
    ForgetIfIndexMap();
}

void GetLeds(Operation& op, LEDINFO& record) {
    record = {};
    TableWalk walk = op.At().Walk({kLedIndex, kLedStates});
    for (const Reply& reply : walk) {
        LedRow& row = Place(record.rows, reply[kLedIndex] - 1u);
        uint8_t octets[sizeof(row.leds) / 2];
        reply.CopyTo(kLedStates, octets);
        for (size_t i = 0; i < std::size(octets); ++i) {
            row.leds[2 * i] = octets[i] % 16;
            row.leds[2 * i + 1] = octets[i] / 16;
        }
        record.rows[0].ledCount = 2 * reply.Bytes(kLedStates).size();
    }
    // Past the last index come the states, which fail the check. Anything else is another table.
    Require(walk.LastResult() != swresult::kOk, swresult::kInvalidResults);
}

}  // namespace
}  // namespace marquent::swmgmt

namespace marquent {

SWMGMT_OPERATION(GETHARDWAREINFO, HARDWAREINFO, GetHardware)
SWMGMT_OPERATION(GETLEDSTATUS, LEDINFO, GetLeds)

int SETHARDWAREINFO(HWND, CSNMPCOMM*, HARDWAREINFO*) {
    return swresult::kOk;
}

}  // namespace marquent
