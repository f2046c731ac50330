// The server's start and end, its traces, and the command.
#include "host/tarsik/tarsik.h"
#include "meshmap/tests/meshmap_fixture.h"
#include "testing/peers/command.h"

namespace marquent::meshmap {
namespace {

using namespace std::chrono_literals;
using ServerTest = MeshmapTest;

// The five lines lack a usable seed in different ways: no switch at all, a space between -n and
// its value, a word in place of an address, the zero address, and another switch alone.
TEST_F(ServerTest, DoesNotStartWithoutASeed) {
    for (const char* line : {"", "-n 127.0.30.1", "-nhub", "-n0.0.0.0", "-c5"})
        EXPECT_EQ(WinExec(kMeshmapProgram, line, SW_SHOW).status, ExecStatus::Declined) << line;
    // Looked at once after the loop, so this proves that at least one of the runs printed the
    // text, not that each did.
    EXPECT_THAT(debugOutput, HasSubstr("Need netAddr\n"));
}

// The number after -i comes back in wParam, so that a client can tell its answers apart. Without
// the switch, or with a value that is no number, wParam is 0xFFFF. The last two lines also show
// that switches may follow each other without a space.
TEST_F(ServerTest, AnswersAsItsSwitchesSayAndStaysMinimised) {
    for (const auto& [switches, wParam] : {std::pair{"-n127.0.30.1", 0xFFFF},
                                           {"-i7-n127.0.30.1", 7},
                                           {"-iabc-n127.0.30.1", 0xFFFF}}) {
        Start(switches);
        const MSG answer = client.Next().value();
        EXPECT_EQ(answer.message, kResultMessage);
        EXPECT_EQ(answer.wParam, wParam);
        // The answer's lParam carries two handles: the server's window in the high word and the
        // block with the result in the low word.
        const HWND server{HIWORD(answer.lParam)};
        EXPECT_EQ(GetWindowText(server), "127.0.30.1");
        EXPECT_TRUE(IsIconic(server));
        EXPECT_EQ(SendMessage(server, WM_QUERYOPEN), 0);

        // Neither starts anything again.
        SendMessage(server, RegisterWindowMessage("KvrxNodeTopoSvr"));
        SendMessage(server, WM_TIMER, 1001);
        EXPECT_FALSE(client.Next(1min));

        // The result block belongs to the server until it is told to shut down. Its size must be 0
        // afterwards, which shows that the block was freed.
        EXPECT_EQ(SendMessage(server, RegisterWindowMessage(kShutdownMessage)), 1);
        EXPECT_EQ(GlobalSize(HGLOBAL(LOWORD(answer.lParam))), 0U);
    }
}

// The server has to end its own task whether or not there is a result: the command test below
// reports the last of these addresses as one that does not answer.
TEST_F(ServerTest, ClosesItselfWhenNobodyIsThereToAnswer) {
    for (const char* line : {"-n127.0.30.1", "-n127.0.30.1 -c8000 -m2000", "-n127.0.30.99"}) {
        const ExecResult server = WinExec(kMeshmapProgram, line, SW_SHOW);
        ASSERT_TRUE(server);
        EXPECT_TRUE(RunUntil([&] { return !IsTaskRunning(server.task); }, 1min)) << line;
    }
}

// The seed's community comes from the -r switch, while the other module's comes from its section
// in the device store. Trace level 2 switches on both trace files, so that everything the server
// can write is searched.
TEST_F(ServerTest, TakesCommunitiesFromTheSwitchAndTheStoreAndTracesNone) {
    SetSetting("MESHLENS.INI", "Node Topology", "Trace", "2");
    SetSetting("DEVICES.INI", "127.0.30.2", "ReadCommunity", "stored");
    network.Extend("127.0.30.1", "community given ro");
    network.Extend("127.0.30.2", "community stored ro");
    ASSERT_TRUE(Finish(Start("-n127.0.30.1 -rgiven")));
    EXPECT_EQ(network.Requests().front().message.community, "given");
    EXPECT_EQ(network.RequestsTo("127.0.30.2").back().message.community, "stored");

    const std::string traces = FileText("ndtopo.log") + FileText("ndtopo.txt") + debugOutput;
    // This line must be found first: without it, the checks below would also pass on empty traces.
    EXPECT_THAT(traces, HasSubstr("(1) [127.0.30.2] read ("));
    for (const char* community : {"given", "stored", "tavorn"})
        EXPECT_THAT(traces, Not(HasSubstr(community)));
}

// The device store has another community for the seed, which the seed does not take.
TEST_F(ServerTest, AsksTheSeedForAllWithWhatWasGivenForIt) {
    // Mapped before the stale settings are stored, so that the second run has a result to be
    // compared with. The requests are then cleared, which leaves only those of the second run for
    // the loop at the end.
    const std::vector<std::string> whole = Lines(Map("127.0.30.1"));
    SetSetting("DEVICES.INI", "127.0.30.1", "ReadCommunity", "stale");
    SetSetting("DEVICES.INI", "127.0.30.1", "TimeOut", "9");
    network.ClearRequests();
    const std::optional<NodeTopology> topology = Finish(Start("-n127.0.30.1 -rtavorn -t1"));
    ASSERT_TRUE(topology);
    EXPECT_EQ(Lines(*topology), whole);
    EXPECT_TRUE(topology->IsWhole());
    for (const simnet::Request& request : network.RequestsTo("127.0.30.1"))
        EXPECT_EQ(request.message.community, "tavorn");
}

// What the modules' own Gets give.
std::vector<std::string> Identities(const NodeTopology& topology) {
    // One string for each node, in the order of the topology. Comparing two of these lists
    // therefore also notices a node that has moved.
    std::vector<std::string> identities;
    for (const TopologyNode& node : topology.nodes) {
        const ModuleIdentity& identity = node.record.identity;
        identities.push_back(identity.sysObjectId.ToString() + " " +
                             identity.chassisType.ToString() + " " + identity.serialNumber + " " +
                             std::to_string(node.record.moduleInterface));
    }
    return identities;
}

// Every request is asked once more when its answer is lost, so one lost answer loses nothing.
TEST_F(ServerTest, ALostAnswerLosesNothing) {
    for (const char* seed : {"127.0.30.1", "127.0.31.1"}) {
        SCOPED_TRACE(seed);
        // The reference is taken before the sweep starts to drop answers. Both of the demo's
        // segments are mapped, as Ethernet and ring modules are read from different tables.
        const NodeTopology map = Map(seed);
        const auto whole = std::pair(Lines(map), Identities(map));
        SweepAnswers(
            [&](const SweepRun&) {
                const std::optional<NodeTopology> topology = TryMap(seed);
                ASSERT_TRUE(topology);
                EXPECT_TRUE(topology->IsWhole());
                EXPECT_EQ(Lines(*topology), whole.first);
                EXPECT_EQ(Identities(*topology), whole.second);
            },
            simnet::Fault::Drop);
    }
}

// Goes through the levels in turn: without the setting there is no table file, level 1 writes the
// tables but no step log, and level 2 wants the log as well.
TEST_F(ServerTest, WritesTheTracesThatAreSwitchedOn) {
    Map("127.0.31.1");
    EXPECT_FALSE(FindFile("ndtopo.txt"));

    SetSetting("MESHLENS.INI", "Node Topology", "Trace", "1");
    const NodeTopology topology = Map("127.0.31.1");
    EXPECT_FALSE(FindFile("ndtopo.log"));
    const auto seed = std::ranges::find(topology.nodes, NodeKind::Module,
                                        [](const TopologyNode& node) { return node.record.kind; });
    // The search gives the first node of kind Module. It has to be checked before the iterator is
    // used.
    ASSERT_NE(seed, topology.nodes.end());
    const ModuleIdentity& ids = seed->record.identity;
    EXPECT_NE(ids.agentId, 0U);
    EXPECT_THAT(
        FileText("ndtopo.txt"),
        HasSubstr("DBIDs: Agent " + std::to_string(ids.agentId) + " Vendor " +
                  std::to_string(ids.vendorId) + " Device " + std::to_string(ids.deviceId) + "\n"));
    for (const char* part :
         {"NmmTable -- wTotal 2\n\t[0]-1 127.0.31.1 127.0.31.1\n\t\t020000310001 [1-1-0] 7 2\n",
          "hShowNodes for 1\n\t[0] 0 020000310201 [1-3-6] 0 1\n",
          "\tTotal 6 RingNumber 31 BP 0 RingSpeed 16\n\tNetwork Type 3 RepIf 1 RepSlot 1 MaxNet "
          "1\n",
          "[4] 1 020000310201 - [020000310002-1-3-6] 0 BP 0\n\t     Status 1\n[127.0.31.121] "
          "Factor 0",
          "[1.3.6.1.4.1.32473.3.9.512.]\n"})
        EXPECT_THAT(FileText("ndtopo.txt"), HasSubstr(part));

    SetSetting("MESHLENS.INI", "Node Topology", "Trace", "2");
    // A directory that has the log's name makes every append to it fail. The map must still be
    // whole, with its 6 nodes, and the user is told in a message box.
    std::filesystem::create_directory("ndtopo.log");
    EXPECT_EQ(Map("127.0.31.1").nodes.size(), 6U);
    EXPECT_EQ(boxes.at(0).text, "Cannot write to the log file!");
}

// With two modules silent, the server is still waiting when the close comes after 3 seconds. Each
// way of closing must end the task, send no answer and leave no block behind. Sent messages are
// handled within the call and posted ones from the queue, so both are tried.
TEST_F(ServerTest, CanBeClosedWhileItWaitsForAProfile) {
    network.Extend("127.0.30.2", "silent");
    network.Extend("127.0.30.3", "silent");
    const std::function<void(HWND)> ways[] = {
        [](HWND server) { SendMessage(server, WM_CLOSE); },
        [](HWND server) { SendMessage(server, WM_ENDSESSION, 1); },
        [](HWND server) { PostMessage(server, WM_CLOSE); },
        [](HWND server) { DestroyWindow(server); },
        [](HWND) { BroadcastShutdown(); },
    };
    // The first waits for a module, with requests out; the second for the seed.
    for (const char* seed : {"127.0.30.1", "127.0.30.2"}) {
        for (const auto& close : ways) {
            network.ClearRequests();
            const HTASK server = Start(std::string("-n") + seed);
            // The window is found by its title, which is the seed's address.
            const ScheduledCall closing(3s, [&] { close(FindWindow("", seed)); });
            EXPECT_TRUE(RunUntil([&] { return !IsTaskRunning(server); }, 1min));
            // Closing during the wait for one module must not let the server go on to the next.
            // The requests are cleared before each run so that earlier ones do not count here.
            EXPECT_THAT(network.RequestsTo("127.0.30.3"), IsEmpty());
            EXPECT_FALSE(client.Next(1min));
            EXPECT_EQ(LeftBlocks(), "");
        }
    }
}

// The station table fails while a module is being identified, whose replies come later still.
TEST_F(ServerTest, HandsBackOnceWhateverArrivesAfterAFailure) {
    network.Extend("127.0.31.1", "meshQvStations.1.0.0.0.0.0.0 integer 5");
    network.Extend("127.0.31.2", "delay 900");
    EXPECT_FALSE(TryMap("127.0.31.1"));
}

class SweepTest : public MeshmapTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SweepTest, EveryRunEndsOnceAndLeavesNothing) {
    network.Load(Chassis(1, 871, 2, 1) + "meshJwSegmentModules.1.1 string " + SegmentEntry({1}) +
                 "\nend");
    AddRows(1, "meshJwAttachments", "row 2 1 1");
    const std::vector<std::string> whole = Lines(Map(GetParam()));
    // A run that does not start counts as an empty topology, so an empty reference would make the
    // comparison below pass for nothing.
    ASSERT_THAT(whole, Not(IsEmpty()));
    SweepFailures([&](const SweepRun& run) {
        // A fault may hit the start itself, in which case there is no task to wait for. Only runs
        // that met no fault must give the whole map.
        const HTASK server = Start(std::string("-n") + GetParam());
        const NodeTopology topology =
            server ? Finish(server).value_or(NodeTopology{}) : NodeTopology{};
        if (!run.metFault()) {
            EXPECT_EQ(Lines(topology), whole);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Seeds, SweepTest,
                         ::testing::Values("127.0.30.1", "127.0.31.1", "127.0.32.1"));

class CommandTest : public PlatformTest {
protected:
    CommandTest() : PlatformTest(World::Real) {}
};

// Status 0 means that the segment was printed, 1 that the devices did not give it, and 2 that the
// switches were refused. A dash begins the next switch even inside an argument, which is why a
// community with a dash in it is turned down.
TEST_F(CommandTest, PrintsTheDemoSegmentOrSaysWhyNot) {
    const struct {
        std::vector<std::string> switches;
        int status;
        const char* says;
    } cases[] = {
        {{},
         0,
         "kind\tmac\tmodule\tslot\tport\tcluster\tstatus\taddresses\n"
         "node\t02:00:00:30:01:01\t02:00:00:30:00:01\t1\t1\t0\tactive\t127.0.30.101\n"},
        {{"-n127.0.31.1", "-t3"},
         0,
         "module\t02:00:00:31:00:02\t02:00:00:31:00:02\t1\t0\t0\t\t127.0.31.2\n"},
        {{"-n127.0.30.99"}, 1, "127.0.30.99 does not answer"},
        {{"-n127.0.34.1"}, 1, "127.0.34.2: no answer, or an agent of no known kind"},
        {{"-n", "127.0.30.1"}, 2, "-n needs its value"},
        {{"-nhub"}, 2, "-n needs the address"},
        {{"-n224.0.0.1"}, 2, "no device can be at 224.0.0.1 (multicast)"},
        {{"-n127.0.30.1", "-rtop-c1"}, 2, "cannot hold a dash"},
        {{"-n127.0.30.1", "-tsoon"}, 2, "number of seconds"},
        {{"-n127.0.30.1", "-c5"}, 2, "the switches are"},
    };
    for (const auto& each : cases) {
        std::vector<std::string> arguments = {"--demo", "meshmap"};
        arguments.insert(arguments.end(), each.switches.begin(), each.switches.end());
        const ProcessResult result = RunMarquent(arguments);
        EXPECT_EQ(result.status, each.status) << result.output;
        EXPECT_THAT(result.output, HasSubstr(each.says));
    }
}

// The demo's Ethernet, served on loopback, for the command in its own process.
class CommandOnLoopbackTest : public MeshmapTest {
protected:
    CommandOnLoopbackTest() : MeshmapTest(World::Real) {}
};

// Module 127.0.30.2 does not give the ports of its nodes.
TEST_F(CommandOnLoopbackTest, NamesWhatAnAgentDidNotGiveAndShowsNoValueForIt) {
    network.Extend("127.0.30.2", "remove meshQvNodes.2");
    const ProcessResult result = RunMarquent({"--dir", ".", "meshmap", "-n127.0.30.1"});
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_THAT(result.output, HasSubstr("node\t02:00:00:30:01:01\t02:00:00:30:00:01\t1\t1\t"));
    EXPECT_THAT(result.output, HasSubstr("module\t02:00:00:30:00:02\t02:00:00:30:00:02\t1\t0\t"));
    for (const char* node : {"02:00:00:30:02:01", "02:00:00:30:02:02"})
        EXPECT_THAT(result.output, Not(HasSubstr(node)));
    EXPECT_THAT(result.output, HasSubstr("127.0.30.2: qvEnetShowNodesPortIndex was not given in "
                                         "every row; what lacks it is not shown\n"));
}

}  // namespace
}  // namespace marquent::meshmap
