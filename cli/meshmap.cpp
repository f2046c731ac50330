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
    // The community would go to whoever listens there.
    if (const char* reason = pszNoAgentReason(seed))
        return "no device can be at " + SwitchValue(switches, "-n") + " (" + reason + ")";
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

std::string LossText(ModuleLoss loss) {
    switch (loss) {
    case ModuleLoss::NoAnswer:
        return "no answer, or an agent of no known kind; listed without its nodes";
    case ModuleLoss::NotAsked:
        return "its tables could not be asked for; listed with what was read";
    case ModuleLoss::Cut:
        return "a table of it is longer than a run reads; listed with its first rows";
    default:
        return "its tables could not all be read, also when asked once more; listed with what was "
               "read";
    }
}

// A result that is not whole says what it lacks, and the command fails.
ExitStatus ReportLosses(const NodeTopology& topology) {
    if (topology.entriesLeftOut != 0) {
        PrintError(Format(
            "the seed lists more modules than the %d that a run takes: %d entries "
            "were left out",
            static_cast<int>(kMeshmapMaxModules), static_cast<int>(topology.entriesLeftOut)));
    }
    if (topology.recordsLeftOut != 0) {
        PrintError(
            Format("the segment has more node records than the %d that a run hands back: "
                   "the last %lu were left out",
                   static_cast<int>(kMeshmapMaxRecords),
                   static_cast<unsigned long>(topology.recordsLeftOut)));
    }
    for (const LostModule& lost : topology.lostModules)
        PrintError(vNetAddrToText(lost.address) + ": " + LossText(lost.loss));
    for (const MissingColumn& missing : topology.missingColumns) {
        PrintError(vNetAddrToText(missing.address) + ": " + std::string(TextOf(missing.object)) +
                   " was not given in every row; what lacks it is not shown");
    }
    return topology.IsWhole() ? ExitStatus::Done : ExitStatus::Failed;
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
    return ReportLosses(*topology);
}

const CommandRegistration kRegistration({
    .name = "meshmap",
    .synopsis = "-nADDRESS [-rCOMMUNITY] [-tSECONDS]",
    .summary = "list the hub modules of a segment and the nodes on their ports",
    .help = R"(
  -nADDRESS    the seed: any hub management module of the segment, by IP or IPX address
  -rCOMMUNITY  the community for all that is asked of the seed
  -tSECONDS    the time-out for it

The tables of every other module are read with the community and time-out that DEVICES.INI has
for it, or else with the defaults of TARSIK.INI. A module whose tables cannot all be read, also
when asked once more, is listed with what was read and named here; the command then exits 1, as it
does when the seed lists more modules than a run takes, when the segment has more records than a
run hands back, and when an agent does not give a column in every row (what lacks it is not
shown). With --demo, try -n127.0.30.1 (Ethernet), -n127.0.31.1 (token ring) and -n127.0.34.1 (a
segment with a hub that is switched off).
)",
    .run = RunMeshmap,
    .sampleArguments = {"-n127.0.30.1"},
});

}  // namespace
}  // namespace marquent::cli
