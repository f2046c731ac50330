// hubscan on sites of growing size.
#include "hubscan/include/hubscan.h"

#include <algorithm>

#include "bench/support/bench.h"
#include "platform/system/message.h"
#include "platform/system/text.h"
#include "platform/system/window.h"
#include "simnet/network.h"

namespace marquent::bench {
namespace {

constexpr int kNetworksPerSwitch = 10;
constexpr int kRounds = 7;

// Each switch hangs on the seed, and has to be asked what it is. Each flat network has two modules.
void BuildSite(simnet::Network& network, int flatNetworks) {
    network.RemoveDevices();
    network.Load("device 127.0.40.1\n use hsModule 12\n end");
    for (int n = 0; n < flatNetworks - 1; ++n) {
        const int unit = n / kNetworksPerSwitch + 1;
        const int port = n % kNetworksPerSwitch + 2;
        const std::string talus = Format("127.0.41.%d", unit);
        if (n % kNetworksPerSwitch == 0) {
            network.Load("device " + talus +
                         "\n use hsSwitch 2\n use hsSees 1 1 127.0.40.1 4 0\n end");
            network.Extend("127.0.40.1", Format("use hsSees 1 %d %s 60 0", unit, talus.c_str()));
        }
        network.Load(Format(R"(
            device 127.0.50.%1$d
                use hsModule 10
                use hsBrioSees 1 1 %2$s 60
                use hsBrioSees 1 2 127.0.51.%1$d 4
            end
            extend %2$s
                use hsSees 1 %3$d 127.0.50.%1$d 60 0
                use hsSees 1 %3$d 127.0.51.%1$d 4 0
            end)",
                            n + 1, talus.c_str(), port));
    }
}

// From the end of the start-up, which is the same for any site, to the hand-back.
double SecondsToScan(size_t flatNetworks) {
    const OwnedWindow client({.procedure = DefWindowProc});
    const std::string line = Format("-c%d -m%d -n127.0.40.1", client.Handle(), WM_USER);
    Require(static_cast<bool>(WinExec(kHubscanProgram, line, SW_HIDE)), "hubscan did not start");
    const Stopwatch stopwatch;
    const auto result = WaitForMessage(
        client.Handle(), [] { return false; }, std::chrono::minutes(1));
    const double seconds = stopwatch.Seconds();

    Require(result && ReadHubscanList(HGLOBAL(LOWORD(result->lParam))).size() == flatNetworks,
            "flat networks are missing");
    PostMessage(HWND(result->wParam), WM_CLOSE);
    RunPending();
    return seconds;
}

void ScanSites(Surroundings::World world, const std::string& where) {
    Heading("hubscan: sites " + where + " (median of 7 runs)");
    const Surroundings surroundings(world);
    simnet::Network network;
    network.SetRecording(false);
    network.LoadPath(DataDirectory() / "demo" / "hub_parts.net");
    surroundings.SetHostSetting("SnmpPort", std::to_string(network.Serve(0)));

    std::printf("  %14s %10s %10s %14s\n", "flat networks", "requests", "ms", "us a request");
    std::vector<double> costs;
    for (const int flatNetworks : {25, 50, 125, 250}) {
        BuildSite(network, flatNetworks);
        const size_t before = network.GetFaults().Answers();
        std::vector<double> seconds(kRounds);
        std::ranges::generate(seconds, [&] { return SecondsToScan(flatNetworks); });
        std::ranges::sort(seconds);
        const double median = seconds[kRounds / 2];
        const size_t requests = (network.GetFaults().Answers() - before) / kRounds;
        costs.push_back(median / static_cast<double>(requests));
        std::printf("  %14d %10zu %10.1f %14.1f\n", flatNetworks, requests, median * 1e3,
                    costs.back() * 1e6);
    }
    Goal("time a request at 250, of that at 25", costs.back() / costs.front(), "x", 1.2);
}

}  // namespace
}  // namespace marquent::bench

int main() {
    using namespace marquent::bench;
    return Run([] {
        ScanSites(Surroundings::World::Simulated, "in memory");
        // Here each turn of the loop also polls a socket for every agent.
        ScanSites(Surroundings::World::Real, "on loopback, with the agents in this process");
    });
}
