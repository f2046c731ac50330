#include <sys/resource.h>

#include <cstdio>

#include "cli/command.h"
#include "cli/output.h"
#include "cli/session.h"
#include "platform/system/files.h"
#include "platform/system/message.h"
#include "platform/system/text.h"
#include "simnet/network.h"

namespace marquent::cli {
namespace {

// Every address takes a socket, and a large network has more than the usual limit allows.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

ExitStatus Serve(const std::filesystem::path& description, WORD port) {
    RaiseDescriptorLimit();
    simnet::Network network;
    network.SetRecording(false);
    try {
        network.LoadPath(description);
        if (network.Addresses().empty())
            return Fail(description.string() + " describes no device");
        network.Serve(port);
    } catch (const simnet::Error& error) {
        return Fail(error.what());
    }

    PrintRow({"address", "port"});
    for (const Ipv4Address& address : network.Addresses())
        PrintRow({address.ToString(), std::to_string(network.Port())});
    std::fflush(stdout);
    RunUntil(Interrupted);
    return ExitStatus::Done;
}

ExitStatus Simulate(const Invocation& invocation) {
    std::optional<std::string> file;
    WORD port = 0;
    const std::vector<std::string>& arguments = invocation.arguments;
    for (auto word = arguments.begin(); word != arguments.end(); ++word) {
        if (*word == "--port") {
            const auto number = ++word == arguments.end() ? std::nullopt : ParseInteger(*word);
            if (!number || *number < 1 || *number > UINT16_MAX)
                return invocation.BadUsage("--port needs a number from 1 to 65535");
            port = static_cast<WORD>(*number);
        } else if (file || word->starts_with('-')) {
            return invocation.BadUsage("unexpected '" + *word + "'");
        } else {
            file = *word;
        }
    }
    return Serve(file.value_or((DataDirectory() / "demo").string()), port);
}

const CommandRegistration kRegistration({
    .name = "simulate",
    .synopsis = "[--port PORT] [FILE]",
    .summary = "serve a simulated network until stopped",
    .help = "\n"
            "Runs an SNMPv1 agent for each device that FILE describes, on its addresses in\n"
            "127.0.0.0/8. FILE may be a folder of .net files; without it the demo network is\n"
            "served. simnet.md, among the documents, explains the format.\n"
            "\n"
            "  --port PORT   the UDP port of every agent (default: a free one)\n"
            "\n"
            "Prints each address with the port. Set SnmpPort in TARSIK.INI to that port to\n"
            "use the other commands on the network.\n",
    .run = Simulate,
});

}  // namespace
}  // namespace marquent::cli
