/*
 * Runs the hubscan server as a client and prints the modules it finds. Hubscan checks the
 * arguments into a Job, and Discover passes the seeds to the server in a memory block and the
 * other settings as switches. The server answers with a message to a window made for the purpose,
 * which carries the list and a count of errors. Hubscan then compares the list with the seeds to
 * decide on complaints and the exit status.
 */
#include "hubscan/include/hubscan.h"

#include <algorithm>
#include <optional>

#include "cli/command.h"
#include "cli/output.h"
#include "cli/session.h"
#include "platform/system/message.h"
#include "platform/system/text.h"

namespace marquent::cli {
namespace {

constexpr WORD kResultMessage = WM_USER + 1;

struct Job {
    std::vector<NETADDRESS> seeds;
    std::vector<std::string> switches;  // those that are passed on as they are
};

// What is wrong with the argument; empty if nothing is. A community is never repeated in it.
std::string TakeArgument(const std::string& argument, Job& job) {
    // The seed is added before it is checked, so a job that drew a complaint holds a bad seed and
    // must not be used.
    if (argument.starts_with("-n")) {
        NETADDRESS& seed = job.seeds.emplace_back();
        if (!iTextToNetAddr(seed, argument.substr(2)) || bIsNullNetAddr(seed))
            return "-n needs the address of a device, as in -n192.0.2.7";
        if (const char* reason = pszNoAgentReason(seed))
            return "no device can be at " + argument.substr(2) + " (" + reason + ")";
        // Counted after the seed is added: the 255th passes and the 256th is refused.
        return job.seeds.size() > kHubscanMaxAddresses ? "there can be at most 255 seeds" : "";
    }
    if (!argument.starts_with("-r"))
        return "the switches are -n and -r, each with its value straight after it";
    const std::string community = argument.substr(2);
    if (community.empty() || community.size() > kHubscanMaxCommunity ||
        community.find_first_of(" \t\r\n,") != std::string::npos)
        return "-r needs a community of 1 to 25 characters, without blanks or commas";
    job.switches.push_back(argument);
    return "";
}

struct Found {
    std::vector<NETADDRESS> modules;
    int errors = 0;  // that hubscan has reported
};

// Nothing, after an error has been printed, if hubscan handed nothing back.
std::optional<Found> Discover(Job job) {
    std::optional<Found> found;
    // wParam is the server's window. The low word of lParam is the handle of the list and the high
    // word the number of errors. WM_CLOSE is only posted, so the server has not yet acted on it
    // when the list is read on the next line. If the post fails, the window is gone and the list
    // is left alone.
    const auto onMessage = [&](HWND window, WORD message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message != kResultMessage)
            return DefWindowProc(window, message, wParam, lParam);
        // A shutdown may have taken hubscan, and its list, since this was posted.
        if (PostMessage(HWND(wParam), WM_CLOSE))
            found = Found{ReadHubscanList(HGLOBAL(LOWORD(lParam))), HIWORD(lParam)};
        return 0;
    };
    // The window and the block of seeds must outlive the server's run, because the switches give
    // it nothing but their handles, written as decimal numbers.
    const OwnedWindow client({.procedure = onMessage});
    const OwnedBlock seeds = MakeHubscanList(job.seeds);
    job.switches.push_back(Format("-c%d", client.Handle()));
    job.switches.push_back(Format("-m%d", kResultMessage));
    job.switches.push_back(Format("-i%d", seeds.Handle()));

    const ProgressLine progress;
    // Waits until the window has received a result. If the server ends first, `found` stays empty
    // and the caller sees a failure.
    const ExecResult server = StartServer("hubscan", job.switches);
    if (server && !RunServerUntil(server.task, [&] { return found.has_value(); }))
        PrintError("hubscan was stopped before it had finished");
    return found;
}

ExitStatus Hubscan(const Invocation& invocation) {
    Job job;
    // Stops at the first complaint, before anything has been started.
    for (const std::string& argument : invocation.arguments) {
        if (const std::string complaint = TakeArgument(argument, job); !complaint.empty())
            return invocation.BadUsage(complaint);
    }
    if (job.seeds.empty())
        return invocation.BadUsage("name a hub to start from with -nADDRESS");

    const std::optional<Found> found = Discover(job);
    if (!found)
        return ExitStatus::Failed;
    const std::vector<NETADDRESS>& modules = found->modules;
    if (!modules.empty())
        PrintRow({"address"});
    for (const NETADDRESS& module : modules)
        PrintRow({vNetAddrToText(module)});

    // A seed that answers is always listed, if there is room.
    bool seedsAnswered = true;
    // A seed missing from the list counts as silent only while the list has room. In a full list
    // of 255 it may have been left out, so it is not blamed.
    for (const NETADDRESS& seed : job.seeds) {
        if (modules.size() < kHubscanMaxAddresses && std::ranges::count(modules, seed) == 0) {
            PrintError("no answer from " + vNetAddrToText(seed) + "; check address and community");
            seedsAnswered = false;
        }
    }
    // Printed only when every seed is accounted for, since a silent seed has already had its own
    // message.
    if (found->errors > 0 && seedsAnswered)
        PrintError("the list is incomplete: see above what hubscan could not read");
    // The modules found are printed in either case, but a silent seed or a reported error still
    // makes the status a failure.
    return seedsAnswered && found->errors == 0 ? ExitStatus::Done : ExitStatus::Failed;
}

// Constructing this object enters the command in the table, so nothing else has to name it. The
// sample arguments are used with --demo when none are given.
const CommandRegistration kRegistration({
    .name = "hubscan",
    .synopsis = "-nADDRESS... [-rCOMMUNITY]",
    .summary = "find one hub module for each flat network",
    .help = "\n"
            "Walks the topology tables of hubs and switches, and prints the address of one\n"
            "management module for each flat network: the segments that no switch separates.\n"
            "\n"
            "  -nADDRESS     a hub's management module to start from; give up to 255\n"
            "  -rCOMMUNITY   the read community of all devices (default: each device's own\n"
            "                in DEVICES.INI, else DefaultReadCommunity in TARSIK.INI)\n"
            "\n"
            "hubscan.md, among the documents, has the settings, and how to describe your own\n"
            "devices.\n",
    .run = Hubscan,
    .sampleArguments = {"-n127.0.40.1"},
});

}  // namespace
}  // namespace marquent::cli
