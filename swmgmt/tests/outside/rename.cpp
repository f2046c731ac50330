// A manager from outside the project: gives a switch a new name.
//
//     rename ADDRESS READ-COMMUNITY WRITE-COMMUNITY NAME
#include <cstdio>

#include "platform/system/files.h"
#include "swmgmt/include/swmgmt.h"

using namespace marquent;

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    SetPlatformDirectory(".");  // where TARSIK.INI is
    PREFS.timeout = 10;
    PREFS.retries = 2;
    CSNMPCOMM session(argv[1], argv[2], argv[3]);

    HARDWAREINFO hardware;
    SYSTEMCONFIG system{};
    if (GETHARDWAREINFO({}, &session, &hardware) != swresult::kOk ||
        GETSYSTEMINFO({}, &session, &system) != swresult::kOk)
        return 1;
    std::printf("version %u: %s has %d ports\n", CHECK_SWMGMT_VERSION(), system.sysName,
                hardware.portCount);

    std::snprintf(system.sysName, sizeof(system.sysName), "%s", argv[4]);
    return SETSYSTEMINFO({}, &session, &system) == swresult::kOk ? 0 : 1;
}
