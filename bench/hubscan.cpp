// hubscan on sites of growing size.
#include "hubscan/include/hubscan.h"

#include <algorithm>

#include "bench/support/bench.h"
#include "platform/system/message.h"
#include "platform/system/text.h"
#include "platform/system/window.h"
#include "simnet/network.h"
#include "testing/peers/command.h"

namespace marquent::bench {
namespace {

constexpr int kNetworksPerSwitch = 10;
// An odd number, so that one run is the middle one. The heading in ScanSites names it as 7.
constexpr int kRounds = 7;

// Each switch hangs on the seed, and has to be asked what it is. Each flat network has two modules.
std::string DescribeSite(int flatNetworks) {
    // The parts come first, because the blocks below use them. If the file cannot be read, value()
    // throws and the benchmark fails.
    std::string site = ReadFile((DataDirectory() / "demo" / "hub_parts.net").string()).value() + R"(
        block talus UNIT
            device 127.0.41.$UNIT
                use hsSwitch 2
                use hsSees 1 1 127.0.40.1 4 0
            end
            extend 127.0.40.1
                use hsSees 1 $UNIT 127.0.41.$UNIT 60 0
            end
        end
        block flatNetwork N UNIT PORT
            device 127.0.50.$N
                use hsModule 10
                use hsBrioSees 1 1 127.0.41.$UNIT 60
                use hsBrioSees 1 2 127.0.51.$N 4
            end
            extend 127.0.41.$UNIT
                use hsSees 1 $PORT 127.0.50.$N 60 0
                use hsSees 1 $PORT 127.0.51.$N 4 0
            end
        end
        device 127.0.40.1
            use hsModule 12
        end
    )";
    // One network fewer than asked for is placed here, as the seed with its switches makes up the
    // remaining one that Scan counts.
    for (int n = 0; n < flatNetworks - 1; ++n) {
        // Ten networks share a switch: n = 9 is network 10 on switch 1 at port 11, and n = 10 is
        // network 11 on switch 2 at port 2. Ports start at 2 because talus already uses 1 towards
        // the seed. The network's number becomes the last byte of an address, so it must stay
        // below 256; for 250 networks the highest is 249.
        const int unit = n / kNetworksPerSwitch + 1;
        // The switch has to be there before the first network that extends it.
        if (n % kNetworksPerSwitch == 0)
            site += Format("use talus %d\n", unit);
        site += Format("use flatNetwork %d %d %d\n", n + 1, unit, n % kNetworksPerSwitch + 2);
    }
    return site;
}

// From the end of the start-up, which is the same for any site, to the hand-back.
Cost Scan(size_t flatNetworks) {
    const OwnedWindow client({.procedure = DefWindowProc});
    // hubscan is told which window to answer and with which message.
    const std::string line = Format("-c%d -m%d -n127.0.40.1", client.Handle(), WM_USER);
    Require(static_cast<bool>(WinExec(kHubscanProgram, line, SW_HIDE)), "hubscan did not start");
    const Stopwatch stopwatch;
    const auto result = WaitForMessage(
        client.Handle(), [] { return false; }, std::chrono::minutes(1));
    // Taken before the result is read and checked, so that neither adds to the cost.
    const Cost cost{stopwatch.Seconds(), stopwatch.CpuSeconds()};

    Require(result && ReadHubscanList(HGLOBAL(LOWORD(result->lParam))).size() == flatNetworks,
            "flat networks are missing");
    // wParam names the window to close. The message is only posted, so RunPending has to deliver
    // it before the next scan starts.
    PostMessage(HWND(result->wParam), WM_CLOSE);
    RunPending();
    return cost;
}

// Recording stays on here, as the requests are counted from it. The cost that Scan returns is
// dropped: on this run the agents share hubscan's process.
size_t CountRequests(int flatNetworks) {
    const Surroundings surroundings(Surroundings::World::Simulated);
    simnet::Network network;
    network.Load(DescribeSite(flatNetworks));
    surroundings.SetHostSetting("SnmpPort", std::to_string(network.Serve(0)));
    Scan(flatNetworks);
    return network.Requests().size();
}

// The agents have a process of their own, so that the processor time is hubscan's alone.
Cost MedianCost(int flatNetworks) {
    const Surroundings surroundings;
    const std::string file = PlatformDirectory() / "site.net";
    Require(ReplaceFile(file, DescribeSite(flatNetworks)), "cannot write the site");
    ChildProcess agents(MarquentCommand({"--dir", PlatformDirectory(), "simulate", file}));
    // The first switch's line shows that the simulator is serving; its output then also holds the
    // port.
    Require(agents.WaitForOutput("127.0.41.1\t"), "the agents did not start");
    // The header's two words, the seed's address, and then its port.
    surroundings.SetHostSetting("SnmpPort", SplitList(agents.Output(), "\t\n").at(3));

    std::vector<Cost> costs(kRounds);
    std::ranges::generate(costs, [&] { return Scan(flatNetworks); });
    // Sorted by processor time, so the wall time returned belongs to the run with the middle CPU
    // time, which is costs[3] of 7, and need not be the median of the wall times.
    std::ranges::sort(costs, {}, &Cost::cpuSeconds);
    return costs[kRounds / 2];
}

void ScanSites() {
    Heading("hubscan: simulated sites on loopback (median of 7 runs)");
    std::printf("  %14s %10s %10s %10s %18s\n", "flat networks", "requests", "wall ms", "CPU ms",
                "CPU us a request");
    std::vector<double> cpuEach;
    for (const int flatNetworks : {25, 50, 125, 250}) {
        const size_t requests = CountRequests(flatNetworks);
        const Cost cost = MedianCost(flatNetworks);
        // The count is from the simulated run and the time from the real ones, so the quotient
        // relies on a scan of the same site sending the same requests in both.
        cpuEach.push_back(cost.cpuSeconds / static_cast<double>(requests));
        std::printf("  %14d %10zu %10.1f %10.1f %18.1f\n", flatNetworks, requests,
                    cost.seconds * 1e3, cost.cpuSeconds * 1e3, cpuEach.back() * 1e6);
    }
    Goal("CPU time a request at 250, of that at 25", cpuEach.back() / cpuEach.front(), "x", 1.2);
}

}  // namespace
}  // namespace marquent::bench

int main() {
    return marquent::bench::Run(marquent::bench::ScanSites);
}
