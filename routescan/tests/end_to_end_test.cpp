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
    const ProcessResult result =
        ChildProcess(
            InNamespace(hosts[0]->Name(), MarquentCommand({"--dir", ".", "routescan", "-fIN.INI",
                                                           "-rinside", "-t3"})))
            .Finish();
    EXPECT_EQ(result.status, 0);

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
    std::vector<std::string> found;
    for (const std::string& line : SplitList(result.output, "\n"))
        found.push_back(Join(SplitList(line, "\t"), " "));
    std::ranges::sort(found);
    std::ranges::sort(expected);
    EXPECT_EQ(Join(found, "\n"), Join(expected, "\n"));
    EXPECT_THAT(FileText("run.log"),
                ::testing::Not(::testing::ContainsRegex("Send For:(127|0)\\.")));
}

}  // namespace
}  // namespace marquent
