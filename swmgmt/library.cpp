// What the library is as a whole: its application object, its version and this machine's address.
#include "platform/framework/win_app.h"
#include "platform/system/profile.h"
#include "platform/system/string_table.h"
#include "swmgmt/include/swmgmt.h"

namespace marquent::swmgmt {
namespace {

constexpr uint32_t kVersion = 2125;

const StringTable kStrings{{AFX_IDS_APP_TITLE, "SWMGMT.DLL"}};

class CSwMgmtApp final : public CWinApp {
public:
    // The system's loader brings this library in, so nobody else starts and stops the object.
    CSwMgmtApp() { InitInstance(); }
    ~CSwMgmtApp() override { ExitInstance(); }

    bool InitInstance() override {
        SetDialogBkColor(kDialogGrey);
        return true;
    }
};

CSwMgmtApp application;

uint32_t ConfiguredAddress() {
    std::string directory = GetPrivateProfileString("KELDUN", "ProfileDir", "", "win.ini");
    if (!directory.empty() && !directory.ends_with('\\') && !directory.ends_with('/'))
        directory += directory.find('/') == std::string::npos ? '\\' : '/';
    const std::string text =
        GetPrivateProfileString("Marquent", "IP Host Address", "0.0.0.0", directory + "tarsik.ini");
    return INETADDR(text.empty() ? "0.0.0.0" : text.c_str());
}

// Connecting a datagram socket sends nothing. It only makes the system choose an interface.
uint32_t AddressOfDefaultRoute() {
    constexpr WORD kEchoPort = 7;
    const int socket = SOCKET(SocketAddress::kInternet, kDatagramSocket, 0);
    if (socket < 0)
        return 0;
    const SocketAddress remote{SocketAddress::kInternet, NTOHS(kEchoPort),
                               INETADDR("198.51.100.1")};
    SocketAddress local{};
    int size = sizeof(local);
    const bool named =
        CONNECT(socket, &remote, sizeof(remote)) == 0 && GETSOCKNAME(socket, &local, &size) == 0;
    CLOSESOCKET(socket);
    return named ? local.address : 0;
}

uint32_t AddressOfHostName() {
    char name[500] = {};
    const DWORD* addresses =
        GETHOSTNAME(name, sizeof(name) - 1) == 0 ? GETHOSTBYNAME(name) : nullptr;
    return addresses ? addresses[0] : 0;
}

}  // namespace
}  // namespace marquent::swmgmt

namespace marquent {

uint32_t CHECK_SWMGMT_VERSION() {
    return swmgmt::kVersion;
}

uint32_t GET_IP_ADDRESS() {
    using namespace swmgmt;
    for (const auto way : {ConfiguredAddress, AddressOfDefaultRoute, AddressOfHostName}) {
        if (const uint32_t address = way())
            return address;
    }
    return 0;
}

void LOGIT(HWND, int, const char*, const char*) {}

}  // namespace marquent
