// A manager from outside the project: rewrites the tables of a switch that keeps its rows compact
// and has a 24-port board, and reads the bridge groups of a switch whose group table is damaged.
//
//     compact ADDRESS DAMAGED-ADDRESS READ-COMMUNITY WRITE-COMMUNITY
#include <cstdio>
#include <cstring>

#include "platform/system/files.h"
#include "swmgmt/include/swmgmt.h"

using namespace marquent;

namespace {

CSNMPCOMM* session;

template <typename Record>
int Call(int (*operation)(HWND, CSNMPCOMM*, Record*), Record& record) {
    return operation({}, session, &record);
}

// An INTEGER object as the switch has it, or -1.
long ReadNumber(const char* name) {
    int32_t value = -1;
    SNMPOBJECTSTRUCT* list = ADDOBJECT(nullptr, name, 0, &value, sizeof(value), 1, 2);
    const int result = SNMPGETIT({}, session, nullptr, 0, list);
    FREEOBJECTS(list);
    return result == swresult::kOk ? value : -1;
}

// Writes the table back without its last entry, and with `edit` made to the others, and reads it
// again.
template <typename Record, typename Entry, size_t kRoom>
void DropLast(
    const char* what, int (*get)(HWND, CSNMPCOMM*, Record*), int (*set)(HWND, CSNMPCOMM*, Record*),
    Entry (Record::*entries)[kRoom], void (*edit)(Entry&) = [](Entry&) {}) {
    static Record record, reread;
    const int read = Call(get, record);
    (record.*entries)[--record.count] = {};
    for (int i = 0; i < record.count; ++i)
        edit((record.*entries)[i]);
    const int written = Call(set, record);
    const int again = Call(get, reread);
    std::printf("%s %d %d %d: %d left, %s\n", what, read, written, again, reread.count,
                std::memcmp(&record, &reread, sizeof(Record)) == 0 ? "as written" : "changed");
}

void DropSecondGroup() {
    static _VLAN_CONFIG vlans;
    static BRIDGEGROUP groups;
    static BRIDGEPORT ports;
    Call(GETVLANINFO, vlans);
    Call(GETBRIDGEINFO, groups);
    GETBRIDGEPORTINFO({}, session, &ports, nullptr);
    groups.groups[1] = groups.groups[--groups.count];
    const int put = Call(SETBRIDGEINFO, groups);
    const int done = Call(SETBRIDGEPORTINFO, ports);
    Call(GETBRIDGEINFO, groups);
    std::printf("SETBRIDGEINFO %d SETBRIDGEPORTINFO %d: %d groups\n", put, done, groups.count);
}

void SwitchOffNameFiltering() {
    static NBFILTERCONFIG filters;
    const int read = Call(GETNETBIOSFILTERS, filters);
    std::printf("GETNETBIOSFILTERS %d: %d ports\n", read, filters.count);
    filters.count = 0;
    const int written = Call(SETNETBIOSFILTERS, filters);
    std::printf("SETNETBIOSFILTERS %d: port 4/18 filters %s\n", written,
                ReadNumber("1.3.6.1.4.1.930.3.2.1.1.6.118") == 2 ? "names" : "nothing");
}

// A token ring entry for port 2/5, which the switch does not have.
void AddRingPortWithoutInterface() {
    static _VPORT_CONFIG ports;
    Call(GETPORTINFO, ports);
    PortConfig& added = ports.ports[ports.count++];
    added = {.slotPort = 0x14, .adminStatus = 1, .mediaClass = 1, .speed = 3};
    const int written = Call(SETPORTINFO, ports);
    std::printf("SETPORTINFO %d: ring speed %ld at interface 0\n", written,
                ReadNumber("1.3.6.1.4.1.930.3.3.1.1.4.0"));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    SetPlatformDirectory(".");  // where TARSIK.INI is
    PREFS.timeout = 10;
    PREFS.retries = 2;
    CSNMPCOMM compact(argv[1], argv[3], argv[4]);
    CSNMPCOMM damaged(argv[2], argv[3], argv[4]);

    static HARDWAREINFO hardware;
    session = &compact;
    if (Call(GETHARDWAREINFO, hardware) != 1)
        return 1;
    // The simulated switch leaves a row that it creates in the state that creates it, which is
    // not enabled.
    DropLast(
        "SETMULTITRAP", GETMULTITRAP, SETMULTITRAP, &_TRAPCONFIG::receivers,
        +[](TrapReceiver& receiver) { receiver.enabled = 0; });
    DropLast("SETLANECALLINFO", GETLANECALLINFO, SETLANECALLINFO, &ATM_CALL_ROUTE_CFG_::routes);
    DropSecondGroup();
    SwitchOffNameFiltering();
    AddRingPortWithoutInterface();

    session = &damaged;
    static BRIDGEGROUP groups;
    if (Call(GETHARDWAREINFO, hardware) != 1)
        return 1;
    const int read = Call(GETBRIDGEINFO, groups);
    std::printf("GETBRIDGEINFO %d: %d groups\n", read, groups.count);
    return 0;
}
