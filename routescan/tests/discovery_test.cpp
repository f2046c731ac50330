// routescan through its client's interface, on the demo's routers and others.
#include <gmock/gmock.h>

#include <set>

#include "host/tarsik/tarsik.h"
#include "host/transport/station.h"
#include "host/xltr/xltr_messages.h"
#include "host/xltr/xltr_request.h"
#include "routescan/tests/discovery_client.h"
#include "testing/network_test.h"
#include "testing/watched_network.h"

namespace marquent::routescan {
namespace {

using namespace std::chrono_literals;
using simnet::Fault;
using snmp::Value;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

constexpr std::string_view kWholeSite = "Topology=1\nSubnets=127.0.6.0\nArpRouters=127.0.7.1";

std::ptrdiff_t CountOf(std::string_view text, std::string_view part) {
    std::ptrdiff_t count = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class DiscoveryTest : public NetworkTest {
protected:
    DiscoveryTest() {
        network.LoadPath(DataDirectory() / "demo" / "routers.net");
        SetHostSetting("DefaultRouter", "127.0.1.1");
    }

    ExecResult Start(std::string_view input, const std::string& switches = "") {
        if (!input.empty())
            WriteFile("IN.INI", "[RtrDiscovery]\n" + std::string(input));
        client.routers = client.subnets = client.devices = {};
        client.ends = 0;
        return WinExec("routescan", Format("-fin.ini -c%d ", client.Window()) + switches, SW_HIDE);
    }

    void Finish(const ExecResult& run) {
        ASSERT_TRUE(run);
        ASSERT_TRUE(RunUntil([&] { return !IsTaskRunning(run.task); }, 48h));
    }

    void Discover(std::string_view input, const std::string& switches = "") {
        Finish(Start(input, switches));
        EXPECT_EQ(client.ends, 1);
    }

    void SetPace(std::string_view key, std::string_view value) {
        SetSetting("DISCOVER.INI", "XltrInterface", key, value);
    }

    // The router 127.0.100.N, with that many devices behind it.
    simnet::Device& AddRouter(int n, size_t devices) {
        network.Load(
            Format("device 127.0.100.%d\n use router r\n use router-port 1 6 100 %d\n"
                   "use router-arp 1 100 1 0\n end",
                   n, n));
        simnet::Device& router = network.DeviceAt(Format("127.0.100.%d", n));
        for (size_t i = 0; i < devices; ++i) {
            const auto address = Ipv4Address::FromNumber(0x7F010000 + (n << 12) + i + 1);
            router.AddRow("ipNetToMediaEntry",
                          {Value::Integer(1), Value::Text("abcdef"),
                           Value::IpAddress(address.bytes), Value::Integer(3)});
        }
        return router;
    }

    static size_t Distinct(const std::vector<std::string>& lines) {
        return std::set(lines.begin(), lines.end()).size();
    }

    DiscoveryClient client;
};

TEST_F(DiscoveryTest, TheWalkFindsEachRouterOnceAndThenReadsTheChosenTables) {
    Discover(kWholeSite, "-k-7");
    EXPECT_THAT(client.routers,
                ElementsAre("127.0.1.1 core: 127.0.1.1/2 127.0.2.1/4 127.0.3.1/4 127.0.8.1/1",
                            "127.0.2.2 east: 127.0.2.2/4 127.0.4.1/2",
                            "127.0.3.2 west: 127.0.3.2/4 127.0.5.1/2",
                            "127.0.8.2 :", "127.0.5.2 lab: 127.0.4.2/2 127.0.5.2/2 127.0.6.1/2",
                            "127.0.6.2 far: 127.0.6.2/2 127.0.7.1/3"));
    EXPECT_THAT(client.subnets,
                ElementsAre("127.0.1.0 255.255.255.0/2: 127.0.1.1",
                            "127.0.2.0 255.255.255.0/4: 127.0.2.1 127.0.2.2",
                            "127.0.3.0 255.255.255.0/4: 127.0.3.1 127.0.3.2",
                            "127.0.4.0 255.255.255.0/2: 127.0.4.1 127.0.4.2",
                            "127.0.5.0 255.255.255.0/2: 127.0.5.1 127.0.5.2",
                            "127.0.6.0 255.255.255.0/2: 127.0.6.1 127.0.6.2",
                            "127.0.7.0 255.255.255.0/3: 127.0.7.1",
                            "127.0.8.0 255.255.255.0/1: 127.0.8.1", "127.0.9.0 255.255.255.0/0:"));
    EXPECT_THAT(client.devices,
                ElementsAre("127.0.6.20 02:00:00:aa:06:14 127.0.6.0",
                            "127.0.6.21 02:00:00:aa:06:15 127.0.6.0",
                            "127.0.6.22 02:00:00:aa:06:16 127.0.6.0",
                            "127.0.7.30 02:00:00:aa:07:1e", "127.0.7.31 02:00:00:aa:07:1f"));
    EXPECT_EQ(client.key, -7);
}

TEST_F(DiscoveryTest, TheInputAndTheSettingsChooseWhatIsReported) {
    const struct {
        const char* input;
        const char* settings;
        size_t routers;
        size_t devices;
    } cases[] = {
        {"Topology=1", "HopCount=1", 4, 0},
        {"Topology=1", "HopCount=0", 6, 0},
        {"Subnets=127.0.6.0", "", 0, 3},
        {"Subnets=127.0.6.0", "PassDataOnForced=1", 6, 3},
        {"Subnets=127.0.6.0,127.0.1.0\nRouters=127.0.2.2", "PassDataOnForced=1", 0, 4},
        {"Subnets=127.0.6.0\nRouters=127.0.2.2", "RunRouterDiscoveryAlways=5", 0, 3},
        {"ArpRouters=127.0.6.1,127.0.6.1\nRouters=127.0.4.2,127.0.5.2", "", 0, 3},
        {"ArpRouters=127.0.6.1,127.0.1.1\nRtrDiscPref=020000aa0615, 020000AA01", "", 0, 5},
        {"ArpRouters=127.0.6.1\nRtrDiscPref=020000AA06150", "", 0, 0},
        {"ArpRouters=127.0.6.1\nRtrDiscPref= , ", "", 0, 0},
        {"ArpRouters=127.0.6.1\nRtrDiscPref=, 020000AA0614", "", 0, 1},
        {"ArpRouters=127.0.6.1\nRtrDiscPref= ", "", 0, 3},
        {"ArpRouters=127.0.6.1", "[Input]\nSharedFileName=SHARED.INI", 0, 1},
    };
    WriteFile("SHARED.INI", "[RtrDiscovery]\nRtrDiscPref=020000AA0616");
    for (const auto& c : cases) {
        SCOPED_TRACE(Format("%s | %s", c.input, c.settings));
        WriteFile("DISCOVER.INI", Format("[XltrInterface]\n%s", c.settings));
        Discover(c.input);
        EXPECT_THAT(client.routers, SizeIs(c.routers));
        EXPECT_THAT(client.devices, SizeIs(c.devices));
    }
}

TEST_F(DiscoveryTest, EachDeviceComesOnceHoweverTheTableFallsIntoBlocks) {
    SetSetting("DISCOVER.INI", "Log", "RouterLogFileName", "run.log");
    for (int n = 0; const size_t devices : {253, 254, 255, 508, 1300}) {
        AddRouter(++n, devices);
        Discover(Format("ArpRouters=127.0.100.%d", n));
        EXPECT_EQ(client.devices.size(), devices);
        EXPECT_EQ(Distinct(client.devices), devices);
        EXPECT_THAT(FileText("run.log"), Not(::testing::ContainsRegex("Duplicate|Req:4")));
    }
}

TEST_F(DiscoveryTest, AnArpTableWithoutAColumnGivesEveryDeviceAndNamesTheColumn) {
    std::vector<std::string> titles;
    const WindowObserver observer([&](HWND window, WindowChange change) {
        if (change == WindowChange::Text)
            titles.push_back(GetWindowText(window));
    });
    // The two tables are read at once, through one template: only the first lacks the column.
    AddRouter(1, 9).Remove("ipNetToMediaEntry.4");
    AddRouter(2, 9);
    Discover("ArpRouters=127.0.100.1,127.0.100.2");
    EXPECT_EQ(client.devices.size(), 18U);
    EXPECT_THAT(titles, Contains("Arp (IP) Table response for 127.0.100.1 without "
                                 "1.3.6.1.2.1.4.22.1.4: that part of the request failed"));
    EXPECT_THAT(titles, Not(Contains(HasSubstr("for 127.0.100.2 without"))));
}

TEST_F(DiscoveryTest, ARoutingTableOfSeveralBlocksIsReadToItsEndAndTheListsStopGrowing) {
    simnet::Device& core = network.DeviceAt("127.0.1.1");
    for (DWORD i = 0; i < 2500; ++i) {
        const snmp::IpBytes via =
            i == 2499 ? snmp::IpBytes{127, 0, 100, 1} : snmp::IpBytes{127, 0, 2, 2};
        core.AddRow("ipRouteEntry",
                    {Value::IpAddress(Ipv4Address::FromNumber(0x7F100000 + (i << 8)).bytes),
                     Value::Integer(2), Value::IpAddress(via), Value::Integer(4),
                     Value::IpAddress({255, 255, 255, 0})});
    }
    AddRouter(1, 0);
    Discover("Topology=1", "-t60");
    EXPECT_THAT(client.routers, Contains("127.0.100.1 r: 127.0.100.1/2"));
    EXPECT_THAT(client.subnets, SizeIs(405));
}

// Next hops without agents, one for each of many subnets.
TEST_F(DiscoveryTest, AListThatIsFullSaysWhatItLeftOut) {
    SetSetting("DISCOVER.INI", "Log", "RouterLogFileName", "run.log");
    simnet::Device& core = network.DeviceAt("127.0.1.1");
    for (DWORD i = 0; i < 450; ++i) {
        core.AddRow(
            "ipRouteEntry",
            {Value::IpAddress(Ipv4Address::FromNumber(0x7F100000 + (i << 8)).bytes),
             Value::Integer(2), Value::IpAddress(Ipv4Address::FromNumber(0x7F960001 + i).bytes),
             Value::Integer(4), Value::IpAddress({255, 255, 255, 0})});
    }
    std::vector<std::string> failures;
    const WindowObserver titles([&](HWND window, WindowChange change) {
        if (change == WindowChange::Text && GetWindowText(window).ends_with(kTitleEndOnFailure))
            failures.push_back(GetWindowText(window));
    });
    Discover("Topology=1", "-t1");
    EXPECT_THAT(client.routers, SizeIs(355));
    EXPECT_THAT(client.subnets, SizeIs(405));
    EXPECT_THAT(failures,
                Contains("Adding 127.150.1.96 to the router list, which holds 355, failed"));
    EXPECT_THAT(failures,
                Contains("Adding 127.17.140.0 to the subnet list, which holds 405, failed"));
    const std::string log = FileText("run.log");
    EXPECT_THAT(log, HasSubstr("\tRouter List Full At 355. Router:127.150.1.96 And Any Later One "
                               "Left Out\n"));
    EXPECT_THAT(log, HasSubstr("\tSubnet List Full At 405. Subnet:127.17.140.0 And Any Later One "
                               "Left Out\n"));
    EXPECT_EQ(log.find("List Full At 355"), log.rfind("List Full At 355"));
}

// Interface 1 of the router has two addresses, and its ARP table rows of five subnets: its own
// two, that of interface 2, and two that the router is not on, the second of them filling more than
// a block.
TEST_F(DiscoveryTest, EachDeviceIsTaggedWithTheListedSubnetThatHoldsIt) {
    SetSetting("DISCOVER.INI", "Log", "RouterLogFileName", "run.log");
    simnet::Device& router = AddRouter(1, 0);
    for (const char* address : {"127.0.101.1", "127.0.102.1"})
        network.AddAddress(router, address);
    network.Extend(
        "127.0.100.1",
        "use router-port 1 6 101 1\n use router-port 2 6 102 1\n"
        "table ipNetToMediaEntry\n row 1 02:00:00:bb:00:05 127.0.100.5 3\n"
        " row 1 02:00:00:bb:00:06 127.0.101.6 3\n row 1 02:00:00:bb:00:07 127.0.102.7 3\n"
        " row 1 02:00:00:bb:00:08 127.0.103.8 3\n row 2 02:00:00:bb:00:09 127.0.102.9 3\n"
        "end");
    std::vector<std::string> wholeTable;
    for (DWORD i = 0; i < 300; ++i) {
        const auto address = Ipv4Address::FromNumber(0x7F006800 + i + 1);
        router.AddRow("ipNetToMediaEntry", {Value::Integer(1), Value::Text("abcdef"),
                                            Value::IpAddress(address.bytes), Value::Integer(3)});
        wholeTable.push_back(address.ToString() + " 61:62:63:64:65:66");
    }
    const std::string on100 = "127.0.100.5 02:00:00:bb:00:05";
    const std::string on101 = "127.0.101.6 02:00:00:bb:00:06";
    const std::string on102 = "127.0.102.7 02:00:00:bb:00:07";
    const std::string onNone = "127.0.103.8 02:00:00:bb:00:08";
    const std::string behind2 = "127.0.102.9 02:00:00:bb:00:09";
    wholeTable.insert(wholeTable.end(), {on100, on101, on102, onNone});
    const struct {
        const char* input;
        std::vector<std::string> devices;
    } cases[] = {
        {"Subnets=127.0.101.0", {on101 + " 127.0.101.0"}},
        {"Subnets=127.0.100.0,127.0.101.0", {on100 + " 127.0.100.0", on101 + " 127.0.101.0"}},
        {"Subnets=127.0.100.0,127.0.102.0",
         {on100 + " 127.0.100.0", on102 + " 127.0.102.0", behind2 + " 127.0.102.0"}},
        {"Subnets=127.0.103.0", {}},
        // An ARP router among the addresses has the table read whole, as it comes.
        {"Subnets=127.0.100.0\nArpRouters=127.0.101.1", wholeTable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        Discover(Format("Routers=127.0.100.1\n%s", c.input));
        EXPECT_THAT(client.devices, ::testing::UnorderedElementsAreArray(c.devices));
        // The addresses of interface 1 share its table, which is read once, in two blocks.
        const std::string log = FileText("run.log");
        std::ptrdiff_t reads = 0;
        for (const char* address : {"127.0.100.1", "127.0.101.1"})
            reads += CountOf(log, Format("Send For:%s. Req:2,", address));
        EXPECT_EQ(reads, c.devices.empty() ? 0 : 2);
        EXPECT_THAT(log, Not(HasSubstr("Duplicate")));
    }
}

TEST_F(DiscoveryTest, RefusedRecordsAreKeptWholeHoweverFullTheQueueIs) {
    SetPace("MaxOutstandingPDUs", "1");
    Discover(kWholeSite);
    const auto expected = std::tuple(client.routers, client.subnets, client.devices);

    const Instant hungryFrom = Now() + 60s;
    client.appetite = [&](WORD) -> WORD { return Now() >= hungryFrom; };
    Discover(kWholeSite);
    EXPECT_THAT(client.routers, ::testing::UnorderedElementsAreArray(std::get<0>(expected)));
    EXPECT_THAT(client.subnets, ::testing::UnorderedElementsAreArray(std::get<1>(expected)));
    EXPECT_THAT(client.devices, ::testing::UnorderedElementsAreArray(std::get<2>(expected)));
}

TEST_F(DiscoveryTest, RequestsArePacedAndThoseTurnedAwayAreSentLater) {
    std::string input = "ArpRouters=";
    for (int n = 1; n <= 130; ++n) {
        AddRouter(n, 1).SetDelay(700ms);
        input += Format("127.0.100.%d,", n);
    }
    SetHostSetting("DefaultRouter", "");
    const struct {
        const char* settings;
        Duration time;
        size_t sentByThen;
    } cases[] = {{"TimerCycle=61000\nPDUsPerCycle=0", 1100ms, 20},
                 {"TimerCycle=100\nPDUsPerCycle=100\nMaxOutstandingPDUs=20", 700ms, 20},
                 {"PDUsPerCycle=255\nMaxOutstandingPDUs=255", 600ms, 100}};
    for (const auto& c : cases) {
        WriteFile("DISCOVER.INI", Format("[XltrInterface]\n%s", c.settings));
        network.ClearRequests();
        const ExecResult run = Start(input);
        RunFor(c.time);
        EXPECT_EQ(network.Requests().size(), c.sentByThen) << c.settings;
        Finish(run);
        EXPECT_EQ(Distinct(client.devices), 130U) << c.settings;
    }
}

// While the run reads the default router's long ARP table, the walk sends the routing tables of
// the next hop at once, more than the translator has room for.
TEST_F(DiscoveryTest, AWalkThatMeetsAFullTranslatorSendsTheRestLater) {
    WriteFile("DISCOVER.INI",
              "[XltrInterface]\nTimerCycle=10\nPDUsPerCycle=100\nMaxOutstandingPDUs=100\n"
              "HopCount=2\n[Log]\nRouterLogFileName=run.log\n");
    constexpr int kRouters = 120;
    network.Extend("127.0.1.1", "use router-arp 1 1 20 219");
    simnet::Device& core = network.DeviceAt("127.0.1.1");
    core.SetDelay(700ms);
    for (int n = 1; n <= kRouters; ++n) {
        AddRouter(n, 0).SetDelay(700ms);
        const auto host = static_cast<BYTE>(n);
        core.AddRow("ipRouteEntry", {Value::IpAddress({127, 0, 200, host}), Value::Integer(1),
                                     Value::IpAddress({127, 0, 100, host}), Value::Integer(4),
                                     Value::IpAddress({255, 255, 255, 255})});
    }
    Discover("Topology=1\nSubnets=127.0.1.0", "-t60");
    EXPECT_THAT(FileText("run.log"), HasSubstr("(HI)100\n"));
    for (int n = 1; n <= kRouters; ++n)
        EXPECT_THAT(client.routers, Contains(Format("127.0.100.%d r: 127.0.100.%d/2", n, n)));
    EXPECT_THAT(client.devices, SizeIs(204));
    EXPECT_EQ(Distinct(client.devices), 204U);
}

// A table is given up only when its walk stops: the soft time-out runs from the walk's last answer.
// What a walk read before its router fell silent is kept, and the cut is said.
TEST_F(DiscoveryTest, ATableIsGivenUpOnlyWhenItStopsAndWhatWasReadIsKept) {
    SetSetting("DISCOVER.INI", "Log", "RouterLogFileName", "run.log");
    simnet::Device& arp = AddRouter(1, 250);
    arp.SetDelay(150ms);
    Discover("ArpRouters=127.0.100.1", "-t1");
    EXPECT_THAT(client.devices, SizeIs(250));

    // Within the walk's soft time-out of 6 times the time-out, neither has all its routes.
    const struct {
        int router;
        DWORD routes;
        simnet::Milliseconds delay;
        const char* switches;
    } cases[] = {{2, 40, 200ms, "-t1"}, {3, 255, 50ms, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.router);
        simnet::Device& router = AddRouter(c.router, 0);
        for (DWORD i = 0; i < c.routes; ++i) {
            const auto subnet = Ipv4Address::FromNumber(0x7F000000 + (c.router << 16) + (i << 8));
            router.AddRow("ipRouteEntry",
                          {Value::IpAddress(subnet.bytes), Value::Integer(1),
                           Value::IpAddress({127, 0, 100, static_cast<BYTE>(c.router)}),
                           Value::Integer(3), Value::IpAddress({255, 255, 255, 0})});
        }
        router.SetDelay(c.delay);
        SetHostSetting("DefaultRouter", Format("127.0.100.%d", c.router));
        Discover("Topology=1", c.switches);
        EXPECT_THAT(client.subnets, SizeIs(c.routes + 1));
        EXPECT_THAT(client.routers,
                    ElementsAre(Format("127.0.100.%d r: 127.0.100.%d/2", c.router, c.router)));
    }
    EXPECT_THAT(FileText("run.log"), Not(HasSubstr("Soft TimeOut")));

    for (const char* address : {"127.0.100.1", "127.0.100.3"}) {
        simnet::Device& router = network.DeviceAt(address);
        const bool isArp = &router == &arp;
        const ExecResult run = Start(isArp ? "ArpRouters=127.0.100.1" : "Topology=1", "-t1");
        RunFor(5s);
        router.SetSilent(true);
        Finish(run);
        router.SetSilent(false);
        const std::vector<std::string>& kept = isArp ? client.devices : client.subnets;
        EXPECT_THAT(kept, Not(IsEmpty())) << address;
        EXPECT_LT(kept.size(), 250U);
        EXPECT_EQ(Distinct(kept), kept.size());
        EXPECT_THAT(FileText("run.log"), HasSubstr(Format("\tTable Cut Short For:%s, Status:3. The "
                                                          "Entries Read Are Kept\n",
                                                          address)));
    }

    // In 16 bits, 4391 seconds would be 88 milliseconds, and 15 times as many 329 seconds.
    arp.SetDelay(20s);
    Discover("ArpRouters=127.0.100.1", "-t4391");
    EXPECT_THAT(client.devices, SizeIs(250));
}

// The core reports, as next hops, interfaces and neighbours, every kind of address at which no
// agent can be; 127.0.1.0/24 is one of its subnets.
TEST_F(DiscoveryTest, NothingIsAskedOrListedAtAnAddressThatNoAgentCanHold) {
    const std::vector<std::string> nowhere = {
        "224.0.0.1", "239.255.255.250", "255.255.255.255", "240.0.0.1",  "0.0.0.9",
        "127.0.0.0", "127.255.255.255", "127.0.1.0",       "127.0.1.255"};
    const auto sent = std::make_shared<std::vector<Ipv4Address>>();
    SetNetwork(std::make_unique<WatchedNetwork>(sent));
    simnet::Network agents;
    agents.LoadPath(DataDirectory() / "demo" / "routers.net");
    std::string rows = "table ipRouteEntry\n row 127.0.60.0 1 127.0.60.255 3 255.255.255.0\n";
    for (size_t i = 0; i < nowhere.size(); ++i)
        rows += Format(" row 127.0.%zu.0 1 %s 4 255.255.255.0\n", 70 + i, nowhere[i].c_str());
    rows +=
        "end\ntable ipAddrEntry\n row 127.0.1.255 1 255.255.255.0\n"
        " row 224.0.0.2 1 255.255.255.0\nend\ntable ipNetToMediaEntry\n";
    for (size_t i = 0; i < nowhere.size(); ++i)
        rows += Format(" row 1 02:00:00:bb:00:%02zx %s 3\n", i, nowhere[i].c_str());
    agents.Extend("127.0.1.1", rows + "end");
    agents.Serve(bridge::kIp.agentPort);
    SetSetting("DISCOVER.INI", "Log", "RouterLogFileName", "run.log");

    Discover("Topology=1\nSubnets=127.0.1.0");
    std::set<std::string> asked;
    for (const Ipv4Address& address : *sent)
        asked.insert(address.ToString());
    // Routers, their interfaces, the routers of subnets, and devices.
    std::set<std::string> listed;
    for (const std::string& router : client.routers)
        std::ranges::copy(SplitList(router, " :/"), std::inserter(listed, listed.end()));
    for (const std::string& subnet : client.subnets)
        std::ranges::copy(SplitList(subnet.substr(subnet.find(':')), " :"),
                          std::inserter(listed, listed.end()));
    for (const std::string& device : client.devices)
        listed.insert(device.substr(0, device.find(' ')));
    for (const std::string& address : nowhere) {
        EXPECT_THAT(asked, Not(Contains(address)));
        EXPECT_THAT(listed, Not(Contains(address)));
    }
    EXPECT_THAT(asked, Contains("127.0.6.2"));
    EXPECT_THAT(client.routers, SizeIs(6));
    EXPECT_THAT(client.routers,
                Contains("127.0.1.1 core: 127.0.1.1/2 127.0.2.1/4 127.0.3.1/4 127.0.8.1/1"));
    EXPECT_THAT(client.subnets, Contains("127.0.60.0 255.255.255.0/0:"));
    EXPECT_THAT(client.devices, SizeIs(4));

    const std::string log = FileText("run.log");
    EXPECT_THAT(log, HasSubstr(" Passed Over: No Agent Can Be At a broadcast address. Such "
                               "Addresses Are Neither Asked Nor Listed\n"));
    EXPECT_EQ(log.find("Passed Over"), log.rfind("Passed Over")) << "only the first is logged";
}

TEST_F(DiscoveryTest, CommunitiesComeFromTheStoreThenTheRouterThenTheSwitchAndAreNeverLogged) {
    SetSetting("DISCOVER.INI", "Log", "RouterLogFileName", "run.log");
    SetHostSetting("DefaultRouterCommunity", "secret-core");
    WriteFile("DEVICES.INI",
              "[127.0.5.2]\nReadCommunity=secret-lab\n[127.0.7.1]\nReadCommunity=secret-ring");
    Discover(kWholeSite, "-rsecret-given");
    for (const auto& [address, community] :
         {std::pair("127.0.1.1", "secret-core"), std::pair("127.0.2.2", "secret-given"),
          std::pair("127.0.6.1", "secret-lab"), std::pair("127.0.7.1", "secret-ring")}) {
        std::set<std::string> used;
        for (const simnet::Request& request : network.RequestsTo(address))
            used.insert(request.message.community);
        EXPECT_THAT(used, ElementsAre(community));
    }
    EXPECT_THAT(FileText("DEVICES.INI"), HasSubstr("secret-core"));
    EXPECT_THAT(FileText("DEVICES.INI"), Not(HasSubstr("secret-given")));

    const std::string log = FileText("run.log");
    EXPECT_THAT(log, Not(HasSubstr("secret")));
    for (const char* line :
         {"12:00:00\tXltr Send For:127.0.1.1. Req:5, Ret:1. CommStr:\n",
          "\t\t  2. Interface:127.0.7.1, IfNumber:2. PhysAddr:020000000701, "
          "SubnetMask:255.255.255.0, Media:3\n",
          "\nRouter:127.0.6.1, TotalDevices:3, (For Subnet:127.0.6.0) Table:12:"})
        EXPECT_THAT(log, HasSubstr(line));

    network.ClearRequests();
    Discover("ArpRouters=127.0.2.2", "-r" + std::string(27, 'c'));
    EXPECT_EQ(network.RequestsTo("127.0.2.2").at(0).message.community, "tavorn");
}

TEST_F(DiscoveryTest, BadInputIsNamedInABox) {
    const struct {
        const char* input;
        std::string commandLine;
        bool starts;
        const char* box;
    } cases[] = {
        {"Topology=1", "-t2", false, "Input File Not Specified."},
        {"Topology=1", "-t2 -g0", false, nullptr},
        {"Topology=1", "-fnosuch.ini", false, "nosuch.ini"},
        {"Topology=1", "-f" + std::string(253, 'x'), false, "Exceeded Internal Buffer Size"},
        {"Routers=127.0.1.1", "-fin.ini", false, "No Entries Specified"},
        {"ArpRouters=127.0.1.300,127.0.1.1", "-fin.ini -c9", true, "127.0.1.300"},
    };
    SetHostSetting("DefaultRouter", "");
    for (const auto& c : cases) {
        boxes.clear();
        WriteFile("IN.INI", Format("[RtrDiscovery]\n%s", c.input));
        EXPECT_EQ(static_cast<bool>(WinExec("routescan", c.commandLine, SW_HIDE)), c.starts);
        EXPECT_TRUE(RunUntil([] { return RunningTasks().empty(); }, 1min));
        ASSERT_THAT(boxes, SizeIs(c.box ? 1 : 0)) << c.commandLine;
        if (c.box) {
            EXPECT_THAT(boxes[0].text, HasSubstr(c.box));
        }
    }
    EXPECT_THAT(network.RequestsTo("127.0.1.1"), Not(IsEmpty()));
}

TEST_F(DiscoveryTest, ATopologyOtherThanOneReadsOnlyTheListedRouters) {
    SetSetting("DISCOVER.INI", "Log", "RouterLogFileName", "run.log");
    for (const char* defaultRouter : {"127.0.1.1", ""}) {
        SCOPED_TRACE(defaultRouter);
        SetHostSetting("DefaultRouter", defaultRouter);
        boxes.clear();
        Discover("Topology=2\nArpRouters=127.0.6.1");
        EXPECT_THAT(boxes, IsEmpty());
        EXPECT_THAT(client.routers, IsEmpty());
        EXPECT_THAT(client.subnets, IsEmpty());
        EXPECT_THAT(client.devices,
                    ElementsAre("127.0.6.20 02:00:00:aa:06:14", "127.0.6.21 02:00:00:aa:06:15",
                                "127.0.6.22 02:00:00:aa:06:16"));
        const std::string log = FileText("run.log");
        EXPECT_THAT(log, HasSubstr("\tTopology Flag=2\n"));
        EXPECT_THAT(log, Not(HasSubstr("Req:5")));
    }
}

// Only a walk that the input asks for needs a default router; a forced one runs empty.
TEST_F(DiscoveryTest, WithoutADefaultRouterTheClientStillGetsItsEnd) {
    SetHostSetting("DefaultRouter", "");
    const struct {
        const char* input;
        const char* settings;
        const char* subnet;
    } cases[] = {
        {"Topology=1", "", "127.0.0.0 255.255.255.0/0:"},
        {"Subnets=127.0.1.0", "", nullptr},
        {"ArpRouters=127.0.6.1", "RunRouterDiscoveryAlways=1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        WriteFile("DISCOVER.INI", Format("[XltrInterface]\n%s", c.settings));
        boxes.clear();
        Discover(c.input);
        ASSERT_THAT(boxes, SizeIs(c.subnet ? 1 : 0));
        if (c.subnet) {
            EXPECT_THAT(boxes[0].text, HasSubstr("No Routers Specified"));
            EXPECT_THAT(client.subnets, ElementsAre(c.subnet));
        }
        EXPECT_EQ(client.routers.size() + client.devices.size(), 0U);
    }

    // The station's subnet is offered until the client takes it, and only then comes the end.
    int offers = 0;
    client.appetite = [&](WORD count) -> WORD { return count > 0 && ++offers <= 2 ? 0 : count; };
    Discover("Topology=1");
    EXPECT_THAT(client.subnets, ElementsAre("127.0.0.0 255.255.255.0/0:"));
    EXPECT_EQ(offers, 3);
}

// The translator answers each requester alone; a block that names another window is that
// window's, whichever window it reaches.
TEST_F(DiscoveryTest, ABlockThatNamesAnotherRequesterIsLeftAlone) {
    AddRouter(1, 0).SetDelay(2s);
    SetHostSetting("DefaultRouter", "127.0.100.1");
    for (const char* title : {"Router Discovery Server", "AutoDiscovert Topology Server"}) {
        SCOPED_TRACE(title);
        const ExecResult run = Start("Topology=1");
        RunFor(100ms);
        HWND window{};
        for (const HWND top : TopLevelWindows()) {
            for (const HWND child : ChildWindows(top)) {
                if (GetWindowText(child) == title)
                    window = child;
            }
        }
        ASSERT_TRUE(IsWindow(window));
        const OwnedBlock block(hTrackAlloc(kSharedBlock, sizeof(XLTRREQUEST)));
        LockedBlock(block.Handle()).As<XLTRREQUEST>()->requester = client.Window();
        PostMessage(window, WM_XLTR_RESPONSE, 0, MAKELONG(block.Handle(), 0));
        RunFor(10ms);
        EXPECT_GT(GlobalSize(block.Handle()), 0U);
        Finish(run);
        EXPECT_EQ(client.ends, 1);
    }
}

TEST_F(DiscoveryTest, TheClientMayDeliverMessagesOrCloseTheProgramDuringItsCallback) {
    client.appetite = [](WORD) -> WORD { return RunFor(3s), 2; };
    Discover(kWholeSite);
    EXPECT_EQ(client.routers.size() + client.subnets.size() + client.devices.size(), 20U);

    for (int closeAt = 1, calls = 0; calls >= closeAt - 1; ++closeAt) {
        calls = 0;
        client.appetite = [&](WORD count) {
            if (++calls == closeAt)
                SendMessage(HWND_BROADCAST, RegisterWindowMessage(kShutdownMessage));
            return count;
        };
        Finish(Start(""));
        ASSERT_EQ(LeftBlocks(), "") << closeAt;
        ASSERT_LE(calls, closeAt) << "a call came after the close";
    }

    // Blocks that wait for the client are offered no more once it has closed the program.
    const Instant closeFrom = Now() + 20s;
    int callsAfterClose = -1;
    client.appetite = [&](WORD count) -> WORD {
        if (callsAfterClose >= 0) {
            ++callsAfterClose;
            return count;
        }
        if (Now() < closeFrom)
            return 0;
        callsAfterClose = 0;
        SendMessage(HWND_BROADCAST, RegisterWindowMessage(kShutdownMessage));
        return count;
    };
    Finish(Start(""));
    EXPECT_EQ(callsAfterClose, 0);
    EXPECT_EQ(LeftBlocks(), "");
}

TEST_F(DiscoveryTest, EveryRunEndsCleanlyWhateverFails) {
    SetPace("HopCount", "2");
    SetHostSetting("DefaultRouter", "127.0.6.2");
    network.DeviceAt("127.0.6.1").Remove("ipRouteEntry");
    WriteFile("IN.INI", "[RtrDiscovery]\n" + std::string(kWholeSite));
    SweepFailures([&](const SweepRun& run) {
        Discover("");
        EXPECT_EQ(Distinct(client.devices), client.devices.size());
        EXPECT_THAT(client.devices, Each(HasSubstr(" 02:00:00:aa:07:1")));
        if (!run.metFault()) {
            EXPECT_THAT(client.devices, SizeIs(2));
        }
    });
}

}  // namespace
}  // namespace marquent::routescan
