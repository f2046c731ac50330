// The command line, the seeds, the hand-back and the trace.
#include "host/devicestore/device_store.h"
#include "hubscan/tests/site_test.h"
#include "platform/system/menu.h"

namespace marquent {
namespace {

using ClientTest = SiteTest;

// Runs a set of command lines without a client window and checks whether each one starts the
// program.
TEST_F(ClientTest, OnlyOneOrThreeMainSwitchesStartIt) {
    Module("40.1");
    const std::string seed = "-n127.0.40.1 ";
    // The second and sixth lines fix the limit of the -r value from both sides: 25 characters are
    // accepted and 26 refused. The second also shows that unknown words and stray separators do no
    // harm. An address with only three parts does not count as a seed.
    const std::pair<std::string, bool> cases[] = {
        {seed, true},
        {"noise,-x1,-,\t" + seed + "-r" + std::string(25, 's'), true},
        {seed + seed + seed, true},
        {"-m5", true},
        {"", false},
        {seed + "-r" + std::string(26, 's'), false},
        {seed + "-c5", false},
        {ClientSwitches() + seed + seed, false},
        {"-n127.0.40", false},
        {"-i77", false},
    };
    for (const auto& [line, starts] : cases) {
        EXPECT_EQ(static_cast<bool>(Exec(line)), starts) << line;
        // With no caller it closes itself.
        EXPECT_TRUE(RunUntil([] { return RunningTasks().empty(); }, std::chrono::minutes(1)))
            << line;
        // Compared only after the task list is empty, so that a run still in progress cannot
        // affect the result.
        EXPECT_EQ(LeftBlocks(), "") << line;
    }
    EXPECT_THAT(client.messages, IsEmpty());
}

TEST_F(ClientTest, ItStaysAnIconAndKeepsTheResultUntilItIsClosed) {
    Module("40.1");
    // The value is not empty, so Settings::Read turns the debug lines on, yet it sits in the
    // Topology section and leaves the trace bits alone. That is why one debug line is expected
    // below, but an empty trace.
    SetSetting("TARSIK.INI", "Topology", "TraceLevel", "0");
    ASSERT_TRUE(Start());
    const HWND window = FindWindow("", "127.0.40.1");
    // A request to restore the window must leave it an icon.
    SendMessage(window, WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_TRUE(IsIconic(window));
    EXPECT_FALSE(GetSystemMenu(window)->Find(SC_MAXIMIZE)->enabled);

    RunFor(std::chrono::minutes(1));
    EXPECT_THAT(Result(), ElementsAre("40.1"));
    EXPECT_EQ(debugOutput, ">> 2nd FN Rep NMM - 127.0.40.1\r\n");
    EXPECT_EQ(TraceText(), "");
}

// The client window is destroyed right after the start, so nobody is left to take the result. The
// task must still end by itself within a minute.
TEST_F(ClientTest, ItClosesItselfWhenTheCallerHasGone) {
    LoadDemoSite();
    ASSERT_TRUE(Start());
    DestroyWindow(client.Handle());
    EXPECT_TRUE(RunUntil([] { return RunningTasks().empty(); }, std::chrono::minutes(1)));
    EXPECT_EQ(debugOutput, "");
}

TEST_F(ClientTest, ItEndsWithAMessageWithoutATranslator) {
    // With this module hidden the start must fail and say why in a message box.
    HideModules({"taskshape"});
    EXPECT_FALSE(Start());
    EXPECT_THAT(BoxTexts(), ::testing::Contains("Failed to start SNMP translator"));
}

// Covers a seed that is repeated, one that does not answer, and seeds that an earlier walk has
// already met. 59.9 is not set up and drops out, and the second 40.1 adds nothing. 56.2 comes last
// because it is reached only from the seed 50.3, through the ring table of the Vandrel switch
// 56.1.
TEST_F(ClientTest, SeedsAreWalkedInTurnAndNoneIsListedTwice) {
    SeedWithSwitch(kTalus);
    Sees("41.1", 2, "50.1");
    Sees("41.1", 3, "50.2", kOpenBox);
    Sees("41.1", 3, "50.3", kOpenBox);
    Modules({"50.1", "50.2", "55.1"});
    Module("50.3", kBrioRing);
    Row("50.3", "hsBrioRingSees", "56.1", kMaster);
    Switch("56.1", kVandrel);
    Row("56.1", "hsRingV2Sees", "56.1", "56.2", kMaster, 1, 1, 1);
    Module("56.2", kBrioRing);

    // 50.3 is not listed by the walk of 40.1, which has learnt its type all the same. The type of
    // 50.2 is known before 50.1 has been asked.
    EXPECT_THAT(ScanFrom({"55.1", "59.9", "40.1", "50.1", "40.1", "50.3"}),
                ElementsAre("55.1", "40.1", "50.2", "50.1", "50.3", "56.2"));
    // 50.1 is met behind 40.1 and is also a seed, while 55.1 is only a seed. Equal requests show
    // that 50.1 is not asked a second time.
    EXPECT_EQ(RequestsTo("50.1"), RequestsTo("55.1"));
    EXPECT_THAT(ScanFrom({}), IsEmpty());
}

TEST_F(ClientTest, OnlyTheFirst255SeedsAreWalked) {
    // Places 1 to 254 hold 40.1, place 255 holds 40.2, and 256 to 300 hold 40.3. The result shows
    // that place 255 is still walked and 256 is not, and that repeated seeds use up places too.
    Names seeds(254, "40.1");
    seeds.push_back("40.2");
    seeds.resize(300, "40.3");
    Modules({"40.1", "40.2", "40.3"});
    EXPECT_THAT(ScanFrom(seeds), ElementsAre("40.1", "40.2"));
}

TEST_F(ClientTest, AFullResultListIsReported) {
    SeedWithSwitch(kTalus);
    // The 254 modules and the seed make 255 entries, which fill the list exactly and must not yet
    // cause a message.
    for (int port = 1; port <= 254; ++port) {
        Module(Name(50, port));
        Sees("41.1", port, Name(50, port));
    }
    EXPECT_EQ(Scan().size(), 255U);
    EXPECT_THAT(BoxTexts(), IsEmpty());

    // Two modules too many must give one message, not two, and leave the list at 255.
    Modules({"51.1", "51.2"});
    Row("41.1", "hsSees", 2, 1, "51.1", kHubBox, 0);
    Row("41.1", "hsSees", 2, 2, "51.2", kHubBox, 0);
    EXPECT_EQ(Scan().size(), 255U);
    EXPECT_THAT(BoxTexts(), ElementsAre(HasSubstr("The result list is full")));
}

TEST_F(ClientTest, TheTitleFollowsDevicesThatHangOnTheSeed) {
    LoadDemoSite();
    Scan();
    EXPECT_EQ(title, "127.0.40.1");

    // The seed has a stored title of its own, but the address of the attached device is expected.
    // Nothing removes 41.10 before the second round, so 45.20 must win while both are attached.
    StoreDevice({.address = Address("40.1"), .title = "seed"});
    for (const char* module : {"41.10", "45.20"}) {
        StoreDevice({.address = Address(module), .attachedTo = Address("40.1")});
        Scan();
        EXPECT_EQ(title, Full(module));
    }
}

TEST_F(ClientTest, TheTraceTellsTheWalkButNoCommunity) {
    LoadDemoSite();
    for (const Ipv4Address& device : network.Addresses())
        network.Extend(device.ToString(), "community sesame ro");
    Set("TraceLevel", "95");
    EXPECT_THAT(Scan("-n127.0.40.1 -rsesame,open"), UnorderedElementsAreArray(kDemoNetworks));
    EXPECT_EQ(title, "Rep. Disc. - 127.0.40.1");

    const std::string trace = TraceText();
    // Neither the two communities from the command line nor the default one from the settings may
    // appear. The first record below shows both of the former masked.
    EXPECT_THAT(trace, Not(::testing::ContainsRegex("sesame|open|tavorn")));
    // Each record is looked for on its own, so their order in the trace is not tested. The texts
    // fix the exact spacing, including the missing space in "7Master".
    for (const char* record : {
             " -n127.0.40.1 -r*** ***\n",
             "Req: SysObjID 127.0.40.1 (1 reqs. pending)\n",
             "Resp: Cairn Enet  Chassis Attachment from 127.0.40.1, Status: 0\n",
             "  TopoNmmType: MS & Cairn\n",
             "Enet Hub MultiSeg TopoNmmTable from 127.0.40.1 has 3 entries\n\tMy SegId = 601002\n",
             "1) 127.0.40.1 <-> 127.0.41.1 on Slot 3 Port 1 ChasType = 29 Talus  BkPlane = 2 "
             "LocalSeg = 1 NMMStat = 3\n",
             "2) 127.0.41.11 on Slot 1 Port 2 ChasType = 4 Legacy  BkPlane = 2 LocalSeg = 1 "
             "NMMStat = 3\n",
             "1) 127.0.42.1Non-Master  Switch ID = 0x02000000000001\n",
             "Domain Id: 1 from Slot: 1 Port: 1 of Switch: 127.0.42.1\n",
             "3)  ifIndex 3 on Slot 1 Port 3 BridgeGroup = 1 (1.3.6.1.4.1.32473.40.13.1)\n",
             "VlanId: 10 TLV Type: 5 TLV Size: 24 Topology TLV. Unit:1 Slot:1 Port:2\n",
             "Pairs:\n(1,1) (1,2) \n",
             "2.127.0.45.2 Ring No: 7Master Speed: 16\n",
             "1.127.0.45.10 <-> 127.0.45.2 Ring No: 7Master Speed: 16\n",
             "Speed: 16 Bridge Group 1 on Slot 1 Port 3\n",
             "\n\nVisited the following NMMs:\n127.0.40.1\n127.0.40.2\n",
             "\n\nReturning Rep NMM List:\n\t127.0.40.1\n",
         })
        EXPECT_THAT(trace, HasSubstr(record));
}

}  // namespace
}  // namespace marquent
