// marquent meshmap: the client of the node topology server.
#include "meshmap/include/meshmap.h"

#include "cli/output.h"
#include "cli/session.h"
#include "platform/system/message.h"
#include "platform/system/text.h"

namespace marquent::cli {
namespace {

constexpr WORD kResultMessage = WM_USER;

// Empty if the switches are in order. A complaint never quotes a value, which may be a community.
std::string CheckSwitches(const std::vector<std::string>& switches) {
    for (const std::string& each : switches) {
        const std::string name = each.substr(0, 2);
        const std::string value = each.substr(name.size());
        if (name != "-n" && name != "-r" && name != "-t")
            return "the switches are -n, -r and -t, each with its value right behind it";
        if (value.empty())
            return name + " needs its value right behind it";
        if (value.find('-') != std::string::npos)
            return "the value of " + name + " cannot hold a dash";
        if (name == "-t" && ParseInteger(value).value_or(INT64_MAX) > UINT16_MAX)
            return "-t needs a number of seconds";
    }
    NETADDRESS seed;
    if (!iTextToNetAddr(seed, SwitchValue(switches, "-n")) || bIsNullNetAddr(seed))
        return "-n needs the address of a hub management module";
    return {};
}

std::string StatusText(NodeStatus status) {
    if (status == NodeStatus::Unknown)
        return {};
    return status == NodeStatus::Active ? "active" : "inactive";
}

void PrintNode(const TopologyNode& node) {
    const NodeRecord& record = node.record;
    std::vector<std::string> addresses;
    for (const NETADDRESS& address : node.addresses) {
        if (!bIsNullNetAddr(address))
            addresses.push_back(vNetAddrToText(address));
    }
    PrintRow({record.kind == NodeKind::Module ? "module" : "node", record.mac.ToString(),
              record.moduleMac == MacAddress{} ? "" : record.moduleMac.ToString(),
              std::to_string(record.slot), std::to_string(record.port),
              std::to_string(record.cluster), StatusText(record.status), Join(addresses, ",")});
}

ExitStatus RunMeshmap(const Invocation& invocation) {
    if (const std::string complaint = CheckSwitches(invocation.arguments); !complaint.empty())
        return invocation.BadUsage(complaint);

    bool handedBack = false;
    std::optional<NodeTopology> topology;
    const OwnedWindow client({.procedure = [&](HWND, WORD message, WPARAM, LPARAM lParam) {
        if (message == kResultMessage) {
            handedBack = true;
            // A signal may have closed the server, and freed the result, since it was posted.
            if (IsWindow(HWND(HIWORD(lParam))))
                topology = ReadNodeResult(HGLOBAL(LOWORD(lParam)));
            PostMessage(HWND(HIWORD(lParam)), WM_CLOSE);
        }
        return LRESULT{0};
    }});
    std::vector<std::string> switches = invocation.arguments;
    switches.push_back(Format("-c%d", client.Handle()));
    switches.push_back(Format("-m%d", kResultMessage));

    const ProgressLine progress;
    const ExecResult server = StartServer(kMeshmapProgram, switches);
    if (!server)
        return ExitStatus::Failed;
    RunServerUntil(server.task, [&] { return handedBack; });

    const std::string seed = SwitchValue(switches, "-n");
    if (!topology && Interrupted())
        return Fail("interrupted while reading the segment of " + seed);
    if (!topology)
        return Fail(seed + " does not answer, or is no hub whose topology can be read");
    PrintRow({"kind", "mac", "module", "slot", "port", "cluster", "status", "addresses"});
    for (const TopologyNode& node : topology->nodes)
        PrintNode(node);
    return ExitStatus::Done;
}

const CommandRegistration kRegistration({
    .name = "meshmap",
    .synopsis = "-nADDRESS [-rCOMMUNITY] [-tSECONDS]",
    .summary = "list the hub modules of a segment and the nodes on their ports",
    .help = R"(
  -nADDRESS    the seed: any hub management module of the segment, by IP or IPX address
  -rCOMMUNITY  the community for the seed's topology tables
  -tSECONDS    the time-out for them

The node tables of every module, the seed's too, are read with the community and time-out that
DEVICES.INI has for it, or else with the defaults of TARSIK.INI. A module that does not answer is
listed without nodes. With --demo, try -n127.0.30.1 (Ethernet) and -n127.0.31.1 (token ring).
)",
    .run = RunMeshmap,
    .sampleArguments = {"-n127.0.30.1"},
});

}  // namespace
}  // namespace marquent::cli
