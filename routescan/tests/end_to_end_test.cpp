// The command, on the demo network and on Linux routers with real agents.
#include <gmock/gmock.h>

#include <list>

#include "platform/system/text.h"
#include "testing/peers/command.h"
#include "testing/peers/net_snmp.h"
#include "testing/peers/network_namespace.h"
#include "testing/platform_test.h"

namespace marquent {
namespace {

using ::testing::HasSubstr;

class RoutescanCommandTest : public PlatformTest {
protected:
    RoutescanCommandTest() : PlatformTest(World::Real) {}

    // Runs the command on the station, with the input of IN.INI, and checks that it succeeds.
    // Returns its lines, their cells joined by a space, in order.
    static std::vector<std::string> DiscoverFrom(const NetworkNamespace& station) {
        const ProcessResult result =
            ChildProcess(
                InNamespace(station.Name(), MarquentCommand({"--dir", ".", "routescan", "-fIN.INI",
                                                             "-rinside", "-t3"})))
                .Finish();
        EXPECT_EQ(result.status, 0) << result.output;
        std::vector<std::string> lines;
        for (const std::string& line : SplitList(result.output, "\n"))
            lines.push_back(Join(SplitList(line, "\t"), " "));
        std::ranges::sort(lines);
        return lines;
    }
};

TEST_F(RoutescanCommandTest, TheDemoNamesItsDeadRouterAndReportsTheOthers) {
    const ProcessResult demo = RunMarquent({"--demo", "routescan"});
    EXPECT_EQ(demo.status, 0);
    for (const char* line :
         {"kind\taddress\tmask\tsubnet\tmac\tname\tmedia\n",
          "marquent: Routing Table request for 127.0.8.2 failed\n",
          "interface\t127.0.7.1\t255.255.255.0\t127.0.7.0\t02:00:00:00:07:01\tfar\ttoken-ring\n"})
        EXPECT_THAT(demo.output, HasSubstr(line));

    WriteFile("IN.INI", "[RtrDiscovery]\nArpRouters=127.0.0.1\n");
    SetHostSetting("SnmpPort", std::to_string(FreeUdpPort()));
    const ProcessResult silent =
        ChildProcess({LibraryDirectory() / "../bin/routescan", "--dir", ".", "-fIN.INI", "-t1"})
            .Finish();
    EXPECT_EQ(silent.status, 1);
    EXPECT_THAT(silent.output, HasSubstr("Interface Table request for 127.0.0.1 failed"));
}

TEST_F(RoutescanCommandTest, RefusesSwitchesThatItWouldNotHonour) {
    const struct {
        std::vector<std::string> switches;
        const char* says;
    } cases[] = {
        {{"-tsoon"}, "-t needs a number of seconds"},
        {{"-t99999"}, "-t needs a number of seconds"},
        {{"-k70000"}, "-k needs a number"},
        {{"-c5"}, "the switches are"},
        {{"-x"}, "the switches are"},
        {{"-r" + std::string(27, 's')}, "at most 26 characters"},
    };
    for (const auto& each : cases) {
        std::vector<std::string> arguments = {"--demo", "routescan", "-fSITE.INI"};
        arguments.insert(arguments.end(), each.switches.begin(), each.switches.end());
        const ProcessResult result = RunMarquent(arguments);
        EXPECT_EQ(result.status, 2) << result.output;
        EXPECT_THAT(result.output, HasSubstr(each.says));
        EXPECT_THAT(result.output, ::testing::Not(HasSubstr("sss")));
    }
}

// station -- 10.1.0 -- r1 -- 10.2.0 -- r2 -- 10.3.0 -- r3 -- 10.9
//                      |              |
//                    10.11          10.12
// Default routes lead to the station, which has no agent, and 10.0.0.0/12 leads away from it. The
// ARP tables of the three LANs fill a reply block but for one row, fill it, and fill it five
// times over. The agent of r2 does not show its ipNetToMediaTable, so its devices come from the
// older translation table, which tags no subnet.
TEST_F(RoutescanCommandTest, FindsExactlyWhatLinuxRoutersWereGiven) {
    std::vector<std::unique_ptr<NetworkNamespace>> hosts;
    for (int n = 0; n <= 3; ++n) {
        if (!hosts.emplace_back(NetworkNamespace::Create()))
            GTEST_SKIP() << "network namespaces cannot be made here; this needs root";
    }
    // Link n joins 10.n.0.1 on the host before with 10.n.0.2 on host n.
    for (int n = 1; n <= 3; ++n) {
        hosts[n - 1]->Configure(
            Format("link add east address 02:00:00:00:0%d:01 type veth peer name west address "
                   "02:00:00:00:0%d:02 netns %s\n"
                   "address add 10.%d.0.1/24 dev east\n link set east up\n"
                   "neighbour add 10.%d.0.2 lladdr 02:00:00:00:0%d:02 dev east\n"
                   "route add 10.0.0.0/12 via 10.%d.0.2",
                   n, n, hosts[n]->Name().c_str(), n, n, n, n));
        hosts[n]->Configure(
            Format("address add 10.%d.0.2/24 dev west\n link set west up\n"
                   "neighbour add 10.%d.0.1 lladdr 02:00:00:00:0%d:01 dev west\n"
                   "route add default via 10.%d.0.1",
                   n, n, n, n));
    }
    hosts[2]->Configure("route add 10.1.0.0/24 via 10.2.0.1");
    const std::array<std::pair<int, size_t>, 3> lans{{{11, 253}, {12, 254}, {9, 1300}}};
    for (int n = 1; n <= 3; ++n)
        hosts[n]->AddLanWithNeighbours(lans[n - 1].second, lans[n - 1].first);

    std::list<Snmpd> agents;
    for (int n = 1; n <= 3; ++n) {
        const std::string& name = hosts[n]->Name();
        ASSERT_EQ(
            ChildProcess(InNamespace(name, {"sh", "-c", "echo 1 >/proc/sys/net/ipv4/ip_forward"}))
                .Finish()
                .status,
            0);
        const char* view = n == 2 ? " default -V noarp" : "";
        agents.emplace_back(Format("view noarp included .1\nview noarp excluded .1.3.6.1.2.1.4.22\n"
                                   "rocommunity inside%s\nsysname r%d\n",
                                   view, n),
                            DaemonOptions{name, {{}, 161}});
    }

    SetHostSetting("DefaultRouter", "10.1.0.2");
    WriteFile("DISCOVER.INI", "[XltrInterface]\nTimerCycle=5\n[Log]\nRouterLogFileName=run.log\n");
    WriteFile("IN.INI",
              "[RtrDiscovery]\nTopology=1\nSubnets=10.9.0.0,10.11.0.0,10.12.0.0,127.0.0."
              "0\nArpRouters=10.2.0.2,10.12.0.1\n");
    const std::vector<std::string> found = DiscoverFrom(*hosts[0]);

    std::vector<std::string> expected = SplitList(R"(
        kind address mask subnet mac name media
        marquent: Routing Table request for 10.1.0.1 failed
        router 10.1.0.1
        router 10.1.0.2 02:00:00:00:01:02 r1
        interface 10.1.0.2 255.255.255.0 10.1.0.0 02:00:00:00:01:02 r1 ethernet
        interface 10.2.0.1 255.255.255.0 10.2.0.0 02:00:00:00:02:01 r1 ethernet
        interface 10.11.0.1 255.255.0.0 10.11.0.0 02:00:00:11:00:01 r1 ethernet
        interface 127.0.0.1 255.0.0.0 127.0.0.0 r1 other
        router 10.2.0.2 02:00:00:00:02:02 r2
        interface 10.2.0.2 255.255.255.0 10.2.0.0 02:00:00:00:02:02 r2 ethernet
        interface 10.3.0.1 255.255.255.0 10.3.0.0 02:00:00:00:03:01 r2 ethernet
        interface 10.12.0.1 255.255.0.0 10.12.0.0 02:00:00:12:00:01 r2 ethernet
        interface 127.0.0.1 255.0.0.0 127.0.0.0 r2 other
        router 10.3.0.2 02:00:00:00:03:02 r3
        interface 10.3.0.2 255.255.255.0 10.3.0.0 02:00:00:00:03:02 r3 ethernet
        interface 10.9.0.1 255.255.0.0 10.9.0.0 02:00:00:09:00:01 r3 ethernet
        interface 127.0.0.1 255.0.0.0 127.0.0.0 r3 other
        subnet 10.0.0.0 255.240.0.0
        subnet 10.1.0.0 255.255.255.0 ethernet
        subnet 10.2.0.0 255.255.255.0 ethernet
        subnet 10.3.0.0 255.255.255.0 ethernet
        subnet 10.9.0.0 255.255.0.0 ethernet
        subnet 10.11.0.0 255.255.0.0 ethernet
        subnet 10.12.0.0 255.255.0.0 ethernet
        device 10.2.0.1 02:00:00:00:02:01)",
                                                  "\n");
    for (const auto& [network, neighbours] : lans) {
        for (size_t i = 0; i < neighbours; ++i) {
            const size_t high = 1 + i / 250;
            const size_t low = 1 + i % 250;
            const std::string subnet = network == 12 ? "" : Format("10.%d.0.0 ", network);
            expected.push_back(Format("device 10.%d.%zu.%zu %s02:00:00:%02d:%02zx:%02zx", network,
                                      high, low, subnet.c_str(), network, high, low));
        }
    }
    std::ranges::sort(expected);
    EXPECT_EQ(Join(found, "\n"), Join(expected, "\n"));
    EXPECT_THAT(FileText("run.log"),
                ::testing::Not(::testing::ContainsRegex("Send For:(127|0)\\.")));
}

// station -- 10.1.0 -- r1 -- lan: 10.21.0.1/24 and 10.22.0.1/24
// The ARP table of r1's lan holds rows of both its subnets and of 10.23.0, which r1 is not on; that
// of its link to the station holds one of 10.22.0 too.
TEST_F(RoutescanCommandTest, TagsEachDeviceOfALinuxRouterWithTheListedSubnetThatHoldsIt) {
    const std::unique_ptr<NetworkNamespace> station = NetworkNamespace::Create();
    const std::unique_ptr<NetworkNamespace> router = NetworkNamespace::Create();
    if (!station || !router)
        GTEST_SKIP() << "network namespaces cannot be made here; this needs root";
    station->Configure(
        Format("link add east address 02:00:00:00:01:01 type veth peer name west address "
               "02:00:00:00:01:02 netns %s\n"
               "address add 10.1.0.1/24 dev east\n link set east up\n"
               "neighbour add 10.1.0.2 lladdr 02:00:00:00:01:02 dev east\n"
               "route add 10.16.0.0/12 via 10.1.0.2",
               router->Name().c_str()));
    router->Configure(
        "address add 10.1.0.2/24 dev west\n link set west up\n"
        "neighbour add 10.1.0.1 lladdr 02:00:00:00:01:01 dev west\n"
        "neighbour add 10.22.0.9 lladdr 02:00:00:22:00:09 dev west\n"
        "link add lan address 02:00:00:20:00:01 type veth peer name lan-far\n"
        "address add 10.21.0.1/24 dev lan\n address add 10.22.0.1/24 dev lan\n"
        "link set lan-far up\n link set lan up\n"
        "neighbour add 10.21.0.5 lladdr 02:00:00:21:00:05 dev lan\n"
        "neighbour add 10.21.0.6 lladdr 02:00:00:21:00:06 dev lan\n"
        "neighbour add 10.22.0.7 lladdr 02:00:00:22:00:07 dev lan\n"
        "neighbour add 10.23.0.8 lladdr 02:00:00:23:00:08 dev lan");
    const Snmpd agent("rocommunity inside\nsysname r1\n", DaemonOptions{router->Name(), {{}, 161}});
    SetHostSetting("DefaultRouter", "10.1.0.2");
    WriteFile("DISCOVER.INI", "[XltrInterface]\nTimerCycle=5\n[Log]\nRouterLogFileName=run.log\n");

    const struct {
        const char* subnets;
        std::vector<std::string> devices;
    } cases[] = {
        {"10.22.0.0", {"10.22.0.7 10.22.0.0 02:00:00:22:00:07"}},
        {"10.21.0.0,10.22.0.0,10.1.0.0",
         {"10.1.0.1 10.1.0.0 02:00:00:00:01:01", "10.21.0.5 10.21.0.0 02:00:00:21:00:05",
          "10.21.0.6 10.21.0.0 02:00:00:21:00:06", "10.22.0.7 10.22.0.0 02:00:00:22:00:07",
          "10.22.0.9 10.22.0.0 02:00:00:22:00:09"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subnets);
        WriteFile("IN.INI", Format("[RtrDiscovery]\nSubnets=%s\n", c.subnets));
        std::vector<std::string> expected = {"kind address mask subnet mac name media"};
        for (const std::string& device : c.devices)
            expected.push_back("device " + device);
        std::ranges::sort(expected);
        EXPECT_EQ(Join(DiscoverFrom(*station), "\n"), Join(expected, "\n"));
        EXPECT_THAT(FileText("run.log"), ::testing::Not(HasSubstr("Duplicate")));
    }
}

}  // namespace
}  // namespace marquent
