// routescan on one large ARP table beside snmpwalk, and on a large site.
#include "bench/support/arp_agent.h"
#include "platform/system/text.h"
#include "testing/peers/command.h"

namespace marquent::bench {
namespace {

// The command that discovers this input at full pace.
std::vector<std::string> Discovery(const std::string& input) {
    // Both files have fixed names in the platform directory, so a later call overwrites the input
    // of an earlier command. The Surroundings must exist first, as they set that directory.
    Require(
        ReplaceFile(PlatformFile("DISCOVER.INI"),
                    "[XltrInterface]\nTimerCycle=1\nPDUsPerCycle=100\nMaxOutstandingPDUs=100\n") &&
            ReplaceFile(PlatformFile("IN.INI"), "[RtrDiscovery]\n" + input),
        "writing the input");
    return MarquentCommand(
        {"--dir", PlatformDirectory(), "routescan", "-fIN.INI", "-rpublic", "-t10"});
}

void ReadOneLargeTable() {
    Heading("routescan: the 3,000 devices of one snmpd (median of 7 runs)");
    const Surroundings surroundings;
    const std::unique_ptr<ArpAgent> agent = ArpAgent::Start();
    if (!agent)
        return;
    // One line more than there are devices is expected, 3,001, and any other number makes Compare
    // fail.
    const std::vector<Cost> costs =
        Compare({{Discovery("ArpRouters=10.9.0.1"), 1 + ArpAgent::kRows}, ArpAgent::Snmpwalk()}, 7,
                agent->Namespace());
    Figure("routescan", costs[0].seconds, "s");
    Figure("snmpwalk -v1", costs[1].seconds, "s");
    Goal("routescan, of snmpwalk", costs[0].seconds / costs[1].seconds, "x", 0.75);
}

constexpr size_t kRouters = 300;
constexpr size_t kDevicesEach = 100;

std::string NetworkOf(size_t router) {
    // Keeps the third byte below 200: router 0 is 127.1.0, router 199 is 127.1.199, router 200 is
    // 127.2.0 and the last, 299, is 127.2.99.
    return Format("127.%zu.%zu", 1 + router / 200, router % 200);
}

// Each router has a subnet of its own, and routes to those of up to ten others.
std::string DescribeRouter(size_t router) {
    const std::string net = NetworkOf(router);
    std::string routes = "row " + net + ".0 1 0.0.0.0 3 255.255.255.0\n";
    // This makes a tree in which every router but the first is the next hop of exactly one other,
    // so all can be reached from router 0. Router 0 leads to 1 to 10 and router 1 to 11 to 20;
    // router 29 leads to 291 to 299, where the limit cuts it short, and from router 30 on there
    // are no further routes.
    for (size_t next = 10 * router + 1; next <= 10 * router + 10 && next < kRouters; ++next)
        routes += "row " + NetworkOf(next) + ".0 1 " + NetworkOf(next) + ".1 4 255.255.255.0\n";
    return Format("device %s.1\n use router %s\n table mib2.4.21.1\n %s end\n end\n", net.c_str(),
                  net.c_str(), routes.c_str());
}

void DiscoverLargeSite() {
    Heading("routescan: 300 simulated routers with 30,000 devices");
    const Surroundings surroundings;
    // The block's rows are shared by all routers, with NET as the difference. Its devices are
    // numbered from 2, as .1 is the router, so the loop runs to 101 to give 100 of them.
    std::string site = Format(R"(
        block router NET
            mib2.1.5.0 string "$NET"
            table mib2.2.2.1
                columns integer 3:integer 6:mac
                row 1 1 6 02:00:00:00:00:01
            end
            table mib2.4.20.1
                columns ip integer ip
                row $NET.1 $NET.1 1 255.255.255.0
            end
            table mib2.4.21.1
                columns ip integer 7:ip integer 11:ip
                index 1
            end
            table mib2.4.22.1
                columns integer mac ip integer
                index 1 3
                for N 2 %zu
                    row 1 02:00:00:aa:00:${N:x} $NET.$N 3
                end
            end
        end
        )",
                              kDevicesEach + 1);
    std::string input = "Topology=1\nSubnets=";
    for (size_t router = 0; router < kRouters; ++router) {
        // The descriptions follow the block that they use. The subnets are named in the input as
        // well, one for each router.
        site += DescribeRouter(router);
        input += NetworkOf(router) + ".0,";
    }
    // The port is picked here and passed on, because the simulator is a process of its own and
    // routescan needs the same number in its settings.
    const std::string port = std::to_string(FreeUdpPort());
    Require(ReplaceFile(PlatformFile("site.net"), site), "writing the site");
    ChildProcess simulator(
        MarquentCommand({"simulate", "--port", port, PlatformDirectory() / "site.net"}));
    // Waits for the last router rather than the first, since discovery must not begin while part
    // of the site is still missing. If it fails, the simulator's own output becomes the error.
    Require(simulator.WaitForOutput(NetworkOf(kRouters - 1) + ".1\t"), simulator.Output());
    surroundings.SetHostSetting("SnmpPort", port);
    // Discovery starts from the root of the tree that DescribeRouter lays out.
    surroundings.SetHostSetting("DefaultRouter", NetworkOf(0) + ".1");

    constexpr size_t kLinesEach =
        3 + kDevicesEach;  // with the router, its interface and its subnet
    // The lines come to 1 + 300 x 103 = 30,901, so a run that misses a single device fails instead
    // of looking fast.
    const Cost cost = Compare({{Discovery(input), 1 + kRouters * kLinesEach}}, 3).front();
    Figure("wall time", cost.seconds, "s");
    Figure("CPU time", cost.cpuSeconds, "s");
    Goal("peak memory", cost.peakMegabytes, "MB", 64);
}

}  // namespace
}  // namespace marquent::bench

int main() {
    using namespace marquent::bench;
    return Run([] {
        ReadOneLargeTable();
        DiscoverLargeSite();
    });
}
