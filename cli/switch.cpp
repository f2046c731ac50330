// A sample client of the switch management library.
#include "cli/command.h"
#include "cli/output.h"
#include "cli/session.h"
#include "host/typebase/typebase.h"
#include "platform/system/text.h"
#include "swmgmt/include/swmgmt.h"

namespace marquent::cli {
namespace {

constexpr uint16_t kRetries = 1;

struct Inventory {
    HARDWAREINFO hardware{};
    SYSTEMCONFIG system{};
    _VPORT_CONFIG ports{};
};

// While it lives, a stop signal ends the library's requests, and with them the command: what was
// read is then not shown.
struct StopOnSignal {
    StopOnSignal() { mgmtwire::SetStopCondition(Interrupted); }
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;
    ~StopOnSignal() { mgmtwire::SetStopCondition({}); }
};

std::string Explain(int code) {
    switch (code) {
    case wireresult::kTimeout:
        return "no answer";
    case wireresult::kUnreachable:
        return "the address cannot be reached";
    case wireresult::kNoSuchName:
        return "the agent lacks an object";
    case swresult::kInvalidResults:
        return "unexpected answer";
    case swresult::kOverflow:
        return "more entries than the record holds";
    default:
        return "error " + std::to_string(code);
    }
}

const char* MediumName(uint8_t mediaClass) {
    constexpr const char* kNames[] = {"unknown", "token-ring", "ethernet", "atm", "internal"};
    return kNames[mediaClass < std::size(kNames) ? mediaClass : 0];
}

void PrintNumber(const std::string& field, int number) {
    PrintRow({field, std::to_string(number)});
}

void PrintHardware(const HARDWAREINFO& hardware) {
    PrintNumber("hardware.switchType", hardware.switchType);
    PrintNumber("hardware.slots", hardware.chassisInfo1);
    PrintNumber("hardware.boards", hardware.boardCount);
    PrintNumber("hardware.ports", hardware.portCount);
    for (const SlotInfo& slot : hardware.slots) {
        if (slot.boardClass == 0)
            continue;
        PrintRow({Format("slot.%d", CONVERTSLOTOUT(hardware.switchType, slot.slot)),
                  Format("board=%d class=%d ports=%d stateFlag=%d", slot.boardCode, slot.boardClass,
                         slot.ports, slot.stateFlag)});
    }
}

void PrintSystem(const SYSTEMCONFIG& system) {
    PrintRow({"system.name", system.sysName});
    PrintRow({"system.description", system.sysDescr});
    PrintRow({"system.contact", system.sysContact});
    PrintRow({"system.location", system.sysLocation});
    PrintRow({"system.address1", std::bit_cast<Ipv4Address>(system.address1).ToString()});
    PrintRow({"system.address2", std::bit_cast<Ipv4Address>(system.address2).ToString()});
    PrintRow({"system.authenticationTraps", system.snmpEnableAuthenTraps ? "on" : "off"});
}

std::string DescribePort(const PortConfig& port) {
    std::string text = Format("medium=%s admin=%s", MediumName(port.mediaClass),
                              port.adminStatus == 1 ? "up" : "down");
    // A port that is in no group has zeros here.
    if (port.groupNumber != 0 || port.membership.number != 0 || port.membership.kind != 0)
        text += Format(" group=%d vlan=%d", port.groupNumber + 1, port.membership.number);
    return text;
}

struct PortPlace {
    size_t slot = 0;
    size_t port = 0;

    auto operator<=>(const PortPlace&) const = default;
};

// A port's byte holds fewer port bits than a wide board has ports: its ports beyond them have the
// bytes of the first ports of the slot after it. The boards that the slots hold tell the two apart,
// and where both slots could have the port, the entries' order does: they follow the interfaces,
// slot by slot.
PortPlace PlaceOf(const HARDWAREINFO& hardware, uint8_t slotPort, size_t portsPerSlot,
                  const std::optional<PortPlace>& previous) {
    const PortPlace own{slotPort / portsPerSlot, slotPort % portsPerSlot};
    const auto holds = [&hardware](const PortPlace& place) {
        return place.slot < std::size(hardware.slots) &&
               place.port < hardware.slots[place.slot].ports;
    };
    if (own.slot == 0)
        return own;
    const PortPlace runOn{own.slot - 1, own.port + portsPerSlot};
    const bool isRunOn = holds(runOn) && (!holds(own) || (previous && *previous < runOn));
    return isRunOn ? runOn : own;
}

void PrintPorts(const HARDWAREINFO& hardware, const _VPORT_CONFIG& record) {
    const uint8_t type = hardware.switchType;
    const size_t portsPerSlot = type == kSwitchWideBoards ? 32 : 16;
    std::optional<PortPlace> previous;
    for (const PortConfig& entry : std::span(record.ports, record.count)) {
        const PortPlace place = PlaceOf(hardware, entry.slotPort, portsPerSlot, previous);
        PrintRow({Format("port.%d.%d", CONVERTSLOTOUT(type, place.slot),
                         CONVERTPORTOUT(type, place.port)),
                  DescribePort(entry)});
        previous = place;
    }
}

ExitStatus ShowSwitch(const Invocation& invocation) {
    if (invocation.arguments.size() != 1)
        return invocation.BadUsage("give the address of one switch");
    const std::string& host = invocation.arguments[0];
    const std::optional<Ipv4Address> address = Ipv4Address::Parse(host);
    if (!address)
        return invocation.BadUsage("'" + host + "' is not an IP address");

    std::string community;
    WORD timeOut = 0;
    bGetCommunityByAddr(NETADDRESS::FromIp(*address), CommunityKind::Read, community, timeOut);
    PREFS.timeout = timeOut;
    PREFS.retries = kRetries;
    CSNMPCOMM session(host, community, "");

    const StopOnSignal stop;
    Inventory inventory;
    const auto failed = [&host](const std::string& what, int code) {
        if (code == wireresult::kStopped)
            return Fail("interrupted while reading the " + what + " of " + host);
        return Fail("cannot read the " + what + " of " + host + ": " + Explain(code));
    };
    if (const int code = GETHARDWAREINFO({}, &session, &inventory.hardware); code < 0)
        return failed("hardware", code);
    if (const int code = GETSYSTEMINFO({}, &session, &inventory.system); code < 0)
        return failed("system settings", code);
    if (const int code = GETPORTINFO({}, &session, &inventory.ports); code < 0)
        return failed("ports", code);

    PrintRow({"field", "value"});
    PrintHardware(inventory.hardware);
    PrintSystem(inventory.system);
    PrintPorts(inventory.hardware, inventory.ports);
    return ExitStatus::Done;
}

const CommandRegistration kRegistration({
    .name = "switch",
    .synopsis = "ADDRESS",
    .summary = "print a switch's boards, system settings and ports",
    .help = "\n"
            "Reads a Quorell/Vandrel switch through libswmgmt and changes nothing. Slots, ports\n"
            "and bridge groups are numbered as on the switch.\n"
            "\n"
            "The read community and the time-out come from the switch's section of DEVICES.INI,\n"
            "or else from DefaultReadCommunity and DefaultTimeOut in TARSIK.INI.\n",
    .run = ShowSwitch,
    .sampleArguments = {"127.0.10.1"},
});

}  // namespace
}  // namespace marquent::cli
