#include "routescan/include/routescan.h"

#include "cli/command.h"
#include "cli/output.h"
#include "cli/session.h"
#include "host/seekkit/seekkit.h"
#include "platform/system/message.h"
#include "platform/system/text.h"

namespace marquent::cli {
namespace {

using namespace routescan;

std::string AddressCell(const NETADDRESS& address) {
    return address.kind == NetAddrKind::Empty ? "" : vNetAddrToText(address);
}

std::string MediaCell(Media media) {
    constexpr std::array kNames{"", "other", "ethernet", "token-ring", "fddi"};
    const auto index = static_cast<size_t>(media);
    return index < kNames.size() ? kNames.at(index) : "";
}

void PrintRecord(const char* kind, const DEVRECORD& record, const NETADDRESS& mask,
                 const NETADDRESS& subnet, std::string_view name) {
    PrintRow({kind, AddressCell(record.address), AddressCell(mask), AddressCell(subnet),
              record.mac == MacAddress{} ? "" : record.mac.ToString(), std::string(name),
              MediaCell(record.media)});
}

void PrintRouter(const DEVRECORD& router) {
    const std::string_view name = TextOf(router.systemName);
    PrintRecord("router", router, {}, {}, name);
    const LockedBlock interfaces(router.subRecords);
    for (const DEVRECORD& interface : interfaces.Array<DEVRECORD>(0, router.subRecordCount)) {
        NETADDRESS subnet;
        bGetNetworkAddr(interface.address, interface.secondAddress, subnet);
        PrintRecord("interface", interface, interface.secondAddress, subnet, name);
    }
}

// Empty if the switches are in order. A complaint never quotes a value, which may be a community.
std::string CheckSwitches(const std::vector<std::string>& switches) {
    constexpr size_t kLongestCommunity = 26;
    for (const std::string& each : switches) {
        const std::string name = each.substr(0, 2);
        const std::string value = each.substr(name.size());
        const std::optional<int64_t> number = ParseInteger(value);
        if (name != "-f" && name != "-r" && name != "-t" && name != "-k" && name != "-g")
            return "the switches are -f, -r, -t, -k and -g, each with its value right behind it";
        if (name == "-t" && (!number || *number < 0 || *number > INT16_MAX))
            return "-t needs a number of seconds";
        if (name == "-k" && (!number || *number < INT16_MIN || *number > INT16_MAX))
            return "-k needs a number from -32768 to 32767";
        if (name == "-r" && value.size() > kLongestCommunity)
            return "-r holds a community of at most 26 characters";
    }
    if (SwitchValue(switches, "-f").empty())
        return "-f must name an input file";
    return {};
}

// Prints what routescan finds as it comes, and the failures that its title shows.
class DiscoveryClient {
public:
    HWND Window() const { return m_window.Handle(); }
    bool HasEnded() const { return m_ended; }
    bool AnyRouterAnswered() const { return m_answered; }

private:
    LRESULT OnMessage(WORD message, WPARAM wParam) const {
        const bool asks =
            message == RegisterWindowMessage(kGetCallbackMessage) && wParam == kRouterDiscovery;
        return asks ? static_cast<LRESULT>(m_callback.ToParam()) : 0;
    }

    SHORT OnCall(WORD code, WORD count, HGLOBAL block) {
        m_ended |= code == DISC_CB_END;
        const LockedBlock records(block);
        for (const DEVRECORD& record : records.Array<DEVRECORD>(0, count)) {
            if (TextOf(record.typeName) == kRouterTypeName)
                PrintRouter(record);
            else if (TextOf(record.typeName) == kSubnetTypeName)
                PrintRecord("subnet", record, record.secondAddress, {}, "");
            else
                PrintRecord("device", record, {}, record.secondAddress, "");
        }
        return 0;
    }

    void OnTitle(const std::string& title) {
        m_answered |= title.find(kTitleTextOnAnswer) != std::string::npos;
        if (title.ends_with(kTitleEndOnFailure))
            PrintError(title);
    }

    bool m_ended = false;
    bool m_answered = false;
    FarCallback<DiscoveryCallback> m_callback{
        [this](WORD code, WORD count, HGLOBAL block, auto...) {
            return OnCall(code, count, block);
        }};
    OwnedWindow m_window{{.procedure = [this](HWND, WORD message, WPARAM wParam, LPARAM) {
        return OnMessage(message, wParam);
    }}};
    WindowObserver m_titles{[this](HWND window, WindowChange change) {
        if (change == WindowChange::Text)
            OnTitle(GetWindowText(window));
    }};
};

ExitStatus Routescan(const Invocation& invocation) {
    std::vector<std::string> switches = invocation.arguments;
    if (const std::string complaint = CheckSwitches(switches); !complaint.empty())
        return invocation.BadUsage(complaint);
    DiscoveryClient client;
    const ProgressLine progress;
    switches.insert(switches.begin(), Format("-c%d", client.Window()));
    const ExecResult server = StartServer("routescan", switches);
    if (!server)
        return ExitStatus::Failed;

    PrintRow({"kind", "address", "mask", "subnet", "mac", "name", "media"});
    RunServerUntil(server.task, [] { return false; });
    if (Interrupted() && !client.HasEnded())
        return Fail("interrupted: the list is not complete");
    return client.AnyRouterAnswered() ? ExitStatus::Done : Fail("no router answered");
}

const CommandRegistration kRegistration({
    .name = "routescan",
    .synopsis = "-fFILE [-rCOMMUNITY] [-tSECONDS] [-kKEY] [-g0]",
    .summary = "discover routers, subnets, and the devices in ARP tables",
    .help = "\n"
            "  -fFILE        the input file, in the platform directory\n"
            "  -rCOMMUNITY   for routers that have none in DEVICES.INI\n"
            "  -tSECONDS     how long to wait for an answer\n"
            "  -kKEY         a number that the server hands back with each batch\n"
            "  -g0           no error boxes: failures of the start are not named\n"
            "\n"
            "The input file says what to discover. Its lists are comma-separated:\n"
            "\n"
            "  [RtrDiscovery]\n"
            "  ; 1: follow the routes from DefaultRouter of TARSIK.INI, and list what is there\n"
            "  Topology=1\n"
            "  ; list the devices on these subnets\n"
            "  Subnets=192.0.2.0\n"
            "  ; list the devices behind these router interfaces\n"
            "  ArpRouters=\n"
            "  ; without Topology: the routers of those subnets\n"
            "  Routers=\n"
            "  ; only devices whose MAC address begins like one of these: 0000A2\n"
            "  RtrDiscPref=\n"
            "\n"
            "Prints kind, address, mask, subnet, mac, name and media; the kind is router,\n"
            "interface, subnet or device. DISCOVER.INI sets the pace.\n",
    .run = Routescan,
    .sampleArguments = {"-fSITE.INI", "-t1"},
});

}  // namespace
}  // namespace marquent::cli
