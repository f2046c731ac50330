// A manager from outside the project: looks at a switch whose tables are longer than the records
// that it is shown them in, and writes back what it was shown.
//
//     identify ADDRESS READ-COMMUNITY WRITE-COMMUNITY
#include <cstdio>

#include "platform/system/files.h"
#include "swmgmt/include/swmgmt.h"

using namespace marquent;

namespace {

CSNMPCOMM* session;

template <typename Record>
int Call(int (*operation)(HWND, CSNMPCOMM*, Record*), Record& record) {
    return operation({}, session, &record);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    SetPlatformDirectory(".");  // where TARSIK.INI is
    PREFS.timeout = 10;
    PREFS.retries = 2;
    CSNMPCOMM switchSession(argv[1], argv[2], argv[3]);
    session = &switchSession;

    static HARDWAREINFO hardware;
    static SYSTEMSTATS stats;
    static LECS_ATMF_LECS_CONFIG_ servers;
    static _LECCONFIG clients;
    if (Call(GETHARDWAREINFO, hardware) != 1)
        return 1;
    const int statsResult = Call(GETSYSTEMSTATS, stats);
    std::printf("GETSYSTEMSTATS %d: %d groups\n", statsResult, stats.count);
    const int serversResult = Call(GETLANELECSINFO, servers);
    std::printf("GETLANELECSINFO %d: %d server\n", serversResult, servers.count);
    servers.settings[0].flag9 = !servers.settings[0].flag9;
    std::printf("SETLANELECSINFO %d\n", Call(SETLANELECSINFO, servers));
    const int clientsResult = Call(GETLANELECINFO, clients);
    std::printf("GETLANELECINFO %d: %d clients, the first with %u and %u addresses\n",
                clientsResult, clients.count, clients.clients[0].otherCount,
                clients.clients[0].type4Count);
    ++clients.clients[0].value4;
    std::printf("SETLANELECINFO %d\n", Call(SETLANELECINFO, clients));
    return 0;
}
