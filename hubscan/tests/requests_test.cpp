// Requests that are lost, late, turned away or spoilt, and the replies that wait for them.
#include <fstream>
#include <regex>

#include "host/devicestore/device_store.h"
#include "host/tarsik/tarsik.h"
#include "host/xltr/xltr_messages.h"
#include "host/xltr/xltr_request.h"
#include "hubscan/tables.h"
#include "hubscan/tests/site_test.h"
#include "testing/watched_network.h"

namespace marquent {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class RequestTest : public SiteTest {
protected:
    // Starts a walk, and runs it until the seed's table waits for the slow switch 41.1.
    fs::path StartUntilDeferred() {
        SeedWithSwitch(kTalus);
        // The delay keeps 41.1 from answering, so the seed's table has to be put aside in a file.
        // The walk is left unfinished, and the caller must run it on or shut it down.
        network.Extend("127.0.41.1", "delay 200");
        Sees("41.1", 2, "50.1");
        Module("50.1");
        EXPECT_TRUE(Start());
        EXPECT_TRUE(RunUntil([] { return !DeferredFiles().empty(); }, 1min));
        return DeferredFiles().at(0);
    }

    // Takes the first request of a new walk away from the translator.
    HGLOBAL InterceptFirstRequest(const std::string& switches) {
        EXPECT_TRUE(Start(switches));
        // The message is taken out of the translator's queue, so the translator never handles it.
        // The low word of lParam is the handle of the request block. The walk now waits, and the
        // caller has to answer it, as a rule with Return.
        return HGLOBAL(
            LOWORD(TakeMessage(FindWindow("", "SNMP Translator"), WM_XLTR_SUBMIT)->lParam));
    }
    static void Return(HGLOBAL block, XltrStatus status) {
        const LockedBlock lock(block);
        lock.As<XLTRREQUEST>()->status = status;
        // The same block goes back as the reply. Posting only queues the message, so the lock is
        // released, at the end of this function, before the walk gets to handle it.
        PostMessage(lock.As<XLTRREQUEST>()->requester, WM_XLTR_RESPONSE, 0, block);
    }
};

TEST_F(RequestTest, CommunityAndTimeOutComeFromTheSwitchTheStoreOrTheSettings) {
    SetHostSetting("DefaultReadCommunity", "usual");
    SetHostSetting("DefaultTimeOut", "9");
    StoreDevice({.address = Address("40.2"), .readCommunity = "stored", .timeOut = 5});
    StoreDevice({.address = Address("40.3"), .readCommunity = "slow", .timeOut = 220});
    // A stored time-out counts 300 for each unit: 5 gives 1500, while 220 would give 66000 and is
    // held at 65535. A community given by switch sets the stored record aside altogether, so 40.2
    // then goes out with 0 in place of 1500.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"-n127.0.40.1", "usual", 600},
        {"-n127.0.40.2", "stored", 1500},
        {"-n127.0.40.3", "slow", 65535},
        {"-n127.0.40.2 -rgiven", "given", 0}};
    for (const auto& [switches, community, timeOut] : cases) {
        const HGLOBAL block = InterceptFirstRequest(switches);
        // The header is copied while the temporary lock exists, so it can still be read after the
        // block has been returned.
        const XLTRREQUEST header = *LockedBlock(block).As<XLTRREQUEST>();
        EXPECT_EQ(TextOf(header.community), community);
        EXPECT_EQ(int{header.timeOut}, timeOut);
        // The error ends the walk with an empty list, which leaves nothing running when the next
        // case starts.
        Return(block, XltrStatus::GenErr);
        EXPECT_THAT(Result(), IsEmpty());
    }

    // Without the setting, the usual community holds.
    std::string settings = FileText("TARSIK.INI");
    // The 26 characters are 20 for the name, 1 for the equals sign and 5 for the value, so the
    // whole entry goes and only an empty line remains.
    settings.erase(settings.find("DefaultReadCommunity=usual"), 26);
    WriteFile("TARSIK.INI", settings);
    const HGLOBAL block = InterceptFirstRequest("-n127.0.40.1");
    EXPECT_EQ(TextOf(LockedBlock(block).As<XLTRREQUEST>()->community), "tavorn");
    Return(block, XltrStatus::GenErr);
    EXPECT_THAT(Result(), IsEmpty());
}

TEST_F(RequestTest, ADeviceIsAskedFourTimesWhatItIs) {
    Module("40.1");
    for (const size_t lost : {3, 4}) {
        // Faults are numbered by request, and clearing the requests starts the count again for
        // each round.
        network.ClearRequests();
        for (size_t n = 1; n <= lost; ++n)
            network.GetFaults().Fail(n, simnet::Fault::Drop);
        // With three requests lost the fourth gets through and the module is found. With four lost
        // the list stays empty.
        EXPECT_EQ(Scan().size(), lost == 3 ? 1U : 0U);
    }
    // The count is from the second round, where nothing was answered, so it also shows that no
    // fifth attempt is made.
    EXPECT_EQ(RequestsTo("40.1"), 4U);
}

TEST_F(RequestTest, ARequestThatFindsTheTranslatorBusyIsSentAgain) {
    Module("40.1");
    // Only the first request is intercepted. The one sent again reaches the translator in the
    // normal way and finds the module.
    Return(InterceptFirstRequest("-n127.0.40.1"), XltrStatus::Busy);
    EXPECT_THAT(Result(), ElementsAre("40.1"));
}

TEST_F(RequestTest, AReplyThatIsNoBlockEndsItsBranch) {
    // The block will not come back to the walk as a reply, so it is freed here. The posted handle
    // 77 belongs to no block, and locking it has to fail without bringing the walk down.
    GlobalFree(InterceptFirstRequest("-n127.0.40.1"));
    PostMessage(FindWindow("", "127.0.40.1"), WM_XLTR_RESPONSE, 0, 77);
    EXPECT_THAT(Result(), IsEmpty());
    EXPECT_EQ(debugOutput, "Failed to lock XLTR resp HPD !\n");
}

// That is more than the translator takes at once, and more replies than a small stack would hold.
TEST_F(RequestTest, ATableWith150OpenRowsIsWalkedCompletely) {
    Module("40.1", kMultiSegment);
    Names expected = {"40.1"};
    // Each row is open, so the switch must first be asked what it is, and its own table then waits
    // in the same way for a slow hub. That makes 150 switches and 150 hubs, with one expected
    // network for each n.
    for (int n = 1; n <= 150; ++n) {
        Sees("40.1", n, Name(41, n), kOpenBox);
        Switch(Name(41, n), kTalus);
        Sees(Name(41, n), 1, Name(50, n), kOpenBox);
        Device(Name(50, n), "use hsModule 10\ndelay 300");
        expected.push_back(Name(50, n));
    }
    ASSERT_TRUE(Start());
    // The hubs are slow enough that many tables are still waiting at this point. Without that the
    // test would not show more than 16 replies put aside at once.
    RunFor(200ms);
    EXPECT_GT(DeferredFiles().size(), 16U);
    EXPECT_THAT(Result(), UnorderedElementsAreArray(expected));
    EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(RequestTest, ATableWaitsForAQueryThatAnotherTableSent) {
    SeedWithSwitch(kTalus, kTalusBox);
    Switch("41.2", kTalus);
    Sees("40.1", 2, "41.2", kTalusBox);
    // The delay keeps the query to 41.3 open long enough for the second table that names it to
    // arrive. That table must wait for the same answer instead of sending a query of its own.
    Device("41.3", "use hsSwitch 2\ndelay 200");
    Sees("41.1", 1, "41.3", kOpenBox);
    Sees("41.2", 1, "41.3", kOpenBox);
    Sees("41.3", 1, "50.1");
    Module("50.1");
    EXPECT_THAT(Scan(), ElementsAre("40.1", "50.1"));
    // Only GetRequest counts, as the table of 41.3 is read with GetNextRequest. One such request
    // means that the second table shared the first one's query.
    EXPECT_EQ(std::ranges::count(network.RequestsTo("127.0.41.3"), snmp::PduType::GetRequest,
                                 [](const simnet::Request& each) { return each.message.type; }),
              1);
}

TEST_F(RequestTest, ADeferredReplyIsPrivateAndGoesAtShutdown) {
    const fs::path file = StartUntilDeferred();
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    const std::string stored = *ReadFile(file.string());
    // The file is a length word, a header of 316 bytes and one row of 26, 344 bytes in all. The
    // length word does not count itself and so holds 342.
    EXPECT_EQ(stored.size(), 2U + 316 + 26);
    EXPECT_EQ(ReadLittleEndian(BytesOfText(stored).first(2)), 316U + 26);
    // The community travels in the request header, so it has to be gone before the reply is
    // written to disk.
    EXPECT_THAT(stored, Not(HasSubstr("tavorn")));

    ShutDown();
    // A shutdown in mid-walk removes the file and sends the client nothing, not even a partial
    // list.
    EXPECT_THAT(DeferredFiles(), IsEmpty());
    EXPECT_THAT(client.messages, IsEmpty());
}

TEST_F(RequestTest, ADeferredReplyGoesAtTheEndOfTheSession) {
    StartUntilDeferred();
    // SendMessage returns only when the window has handled the message, and no message loop runs
    // afterwards. The files and the translator must therefore be gone by the end of this one call.
    SendMessage(FindWindow("", "127.0.40.1"), WM_ENDSESSION, 1);
    EXPECT_THAT(DeferredFiles(), IsEmpty());
    EXPECT_FALSE(FindWindow("", "SNMP Translator"));
}

TEST_F(RequestTest, ARowCountIsCutToItsBlock) {
    // The offset skips the length word and then 314 bytes, to the last word of the 316-byte
    // header, which holds the row count. It now claims 65535 rows where the block has room for
    // one. The temporary stream closes at the end of the statement, so the change is on disk
    // before the walk goes on.
    std::fstream(StartUntilDeferred()).seekp(2 + 314).write("\xff\xff", 2);
    EXPECT_THAT(Result(), ElementsAre("40.1", "50.1"));
}

TEST_F(RequestTest, ADeferredReplyThatIsLostIsReported) {
    // At 100 bytes the file does not even hold the header. The seed is listed already, but its
    // table is lost and 50.1 with it.
    fs::resize_file(StartUntilDeferred(), 100);
    EXPECT_THAT(Result(), ElementsAre("40.1"));
    EXPECT_THAT(BoxTexts(), ElementsAre("Failed to send Topology Table request to <TopOfStack>\n"));
}

TEST(InterfaceRow, AnIndexLengthIsCheckedAgainstTheRow) {
    hubscan::IfExtnRow row{};
    row.ids[0] = 3;
    row.ids[19] = 9;
    // The group is the last of the counted identifiers, so a length of 1 gives ids[0] = 3 and 20
    // gives ids[19] = 9. The length comes from the device: 0 has no last identifier, and 21 or
    // 65535 would point past the row, so each of these gives 0.
    for (const auto& [length, group] : {std::pair{0, 0}, {1, 3}, {20, 9}, {21, 0}, {65535, 0}}) {
        row.idCount = static_cast<WORD>(length);
        EXPECT_EQ(row.BridgeGroup(), group) << length;
    }
}

TEST_F(RequestTest, ATableThatOverfillsItsBlockIsWalkedAsFarAsItGoes) {
    Module("40.1");
    Row("40.1", "hsBrioSees", 1, 1, "41.1", kOpenBox);
    // With the row above, the table has 1 + 200 + 200 = 401 rows, 9 more than the 392 that fit.
    // The row for 41.1 sorts first, so it is kept and 50.1 is still found, while the box tells of
    // the cut.
    network.Extend("127.0.40.1",
                   R"(
        table hsBrioEntry
            for P 1 200
                row 2 $P 127.0.52.$P 4
                row 3 $P 127.0.53.$P 4
            end
        end)");
    Switch("41.1", kTalus);
    Sees("41.1", 1, "50.1");
    Module("50.1");
    EXPECT_THAT(Scan(), ElementsAre("40.1", "50.1"));
    EXPECT_THAT(BoxTexts(), ElementsAre(HasSubstr("127.0.40.1 is too long: only 392 rows")));
}

TEST_F(RequestTest, TheWalkGoesOnBehindAMessageBoxAndCanBeShutDownThere) {
    SeedWithSwitch(kTalus);
    // Type 15 is unknown and raises a message box, which is what brings the handlers below into
    // play.
    Module("50.1", 15);
    Modules({"50.2", "55.1"});
    Sees("41.1", 1, "50.1");
    Sees("41.1", 2, "50.2");
    // The comma expression runs the message loop for a minute before it answers OK, so the rest of
    // the walk happens while the box is still open. Nothing may be lost or listed twice by that,
    // and the second seed must have its turn as well.
    SetMessageBoxHandler([](const MessageBoxRequest&) { return RunFor(1min), IDOK; });
    EXPECT_THAT(ScanFrom({"40.1", "55.1"}), ElementsAre("40.1", "50.1", "50.2", "55.1"));

    // Here the shutdown arrives inside the box. Once the box returns, the walk must end by itself
    // without handing the client a result.
    SetMessageBoxHandler(
        [](const MessageBoxRequest&) { return BroadcastShutdown(), RunFor(1min), IDOK; });
    ASSERT_TRUE(Start());
    EXPECT_TRUE(RunUntil([] { return RunningTasks().empty(); }, 5min));
    EXPECT_THAT(client.messages, IsEmpty());
}

// The table of the seed, or of a switch behind it, spoilt in each way that ends its walk early.
TEST_F(RequestTest, ADeviceWhoseTableCannotBeReadIsNamed) {
    SeedWithSwitch(kTalus, kTalusBox);
    Sees("41.1", 1, "50.1");
    Sees("41.1", 2, "50.2");
    Modules({"50.1", "50.2"});
    // This clean run does two jobs: it shows that both modules can be reached, and it records the
    // requests from which the fault numbers are taken.
    EXPECT_THAT(Scan(), ElementsAre("40.1", "50.1", "50.2"));
    // Finds which answer opens the device's table: the first GetNextRequest to it. Faults count
    // from one, so index 4 in the list becomes answer 5. The number holds for later scans only
    // because they send the same requests in the same order.
    const auto tableAnswer = [this](const std::string& device) {
        const auto& asked = network.Requests();
        const auto first = std::ranges::find_if(asked, [&](const simnet::Request& each) {
            return each.address.ToString() == Full(device) &&
                   each.message.type == snmp::PduType::GetNextRequest;
        });
        return static_cast<size_t>(first - asked.begin()) + 1;
    };
    const size_t seedAnswer = tableAnswer("40.1");
    const size_t switchAnswer = tableAnswer("41.1");

    // This name sorts before every object of the tables, so the answer leads backwards. A walk
    // that followed it could go round for ever.
    const auto backwards = [](snmp::Message& answer) {
        answer.bindings.front().name = *snmp::Oid::Parse("1.3.6.1.2.1.1.1.0");
    };
    for (const auto& [device, answer] : {std::pair{"40.1", seedAnswer}, {"41.1", switchAnswer}}) {
        for (const int way : {0, 1, 2, 3}) {
            SCOPED_TRACE(std::string(device) + " in way " + std::to_string(way));
            // Everything from the run before has to go, the requests because faults are numbered
            // by them, and the boxes and faults because they would add up.
            network.ClearRequests();
            boxes.clear();
            simnet::Faults& faults = network.GetFaults();
            faults.Clear();
            if (way == 0)
                faults.Fail(answer, simnet::Fault::GenErr);
            else if (way == 1)
                faults.Fail(answer, simnet::Fault::NotAdvancing);
            else if (way == 2)
                faults.Alter(answer, backwards);
            else
                faults.Fail(answer, simnet::Fault::Outage);
            // Both modules lie behind both devices, so the list is the same for either, and just
            // one box may name the device that failed.
            EXPECT_THAT(Scan(), ElementsAre("40.1"));
            EXPECT_THAT(BoxTexts(), ElementsAre(Full(device) +
                                                " could not be read, nor what lies behind it\n"));
            EXPECT_EQ(errors, 1);
        }
    }
    network.GetFaults().Clear();
}

// An agent that leaves an object out of its table, as one whose view ends inside the table does.
// Read as zero, each would end a branch or open a port without a word. The column is named by its
// identifier, as the site has it.
TEST_F(RequestTest, ATableThatLacksAnObjectIsNamedWithItAndNotWalked) {
    const std::pair<const char*, const char*> cases[] = {
        {"40.1", "2.1.5"},   // the chassis type
        {"42.1", "9.1.3"},   // the role of a unit
        {"43.1", "11.1.4"},  // the bridge group of an interface
        {"44.1", "12.1.5"},  // the status of a VLAN member
        {"45.1", "6.1.3"},   // the role of a ring station
    };
    for (const auto& [device, column] : cases) {
        const std::string object = "1.3.6.1.4.1.32473.40." + std::string(column);
        SCOPED_TRACE(object);
        // The removal of an object lasts, so each case starts from a freshly loaded demo site with
        // a single device spoilt.
        network.RemoveDevices();
        LoadDemoSite();
        network.Extend(Full(device), "remove " + object);
        boxes.clear();
        // How much else is found depends on how near the seed the spoilt device is, so only the
        // seed is required here.
        EXPECT_THAT(Scan(), Contains("40.1"));
        EXPECT_THAT(BoxTexts(), ElementsAre(Full(device) + " gave no " + object +
                                            " in some rows of a table, which is not walked, nor "
                                            "what lies behind it\n"));
        EXPECT_EQ(errors, 1);
    }
}

class AddressTest : public SiteTest {
protected:
    // The demo site, on a network that sees every datagram.
    AddressTest() {
        network.RemoveDevices();
        // The network keeps its own share of the list and writes to it. The member has an
        // initializer, so the list exists before this body runs and hands it over.
        SetNetwork(std::make_unique<WatchedNetwork>(sent));
        LoadDemoSite();
    }

    std::shared_ptr<std::vector<Ipv4Address>> sent = std::make_shared<std::vector<Ipv4Address>>();
};

// Each table of the demo that names devices also names some at which no agent can be.
TEST_F(AddressTest, NoRequestGoesWhereNoAgentCanBe) {
    const Names nowhere = {"224.0.0.1",       "224.0.0.2", "239.255.255.250", "255.255.255.255",
                           "127.255.255.255", "127.0.0.0", "0.0.0.0",         "0.1.2.3",
                           "240.0.0.1",       "247.1.1.1"};
    network.Extend("127.0.40.1",
                   "use hsSees 3 1 224.0.0.1 60 0\nuse hsSees 3 2 255.255.255.255 29 0\n"
                   "use hsCairnSees 127.0.40.1 3 3 127.255.255.255 60\n"
                   "use hsCairnSees 127.0.40.1 3 4 0.1.2.3 29");
    network.Extend("127.0.41.1",
                   "use hsSees 1 5 127.0.0.0 4 0\nuse hsSees 1 6 240.0.0.1 22 0\n"
                   "use hsSees 1 7 0.0.0.0 60 0");
    network.Extend("127.0.41.10", "use hsBrioSees 1 4 239.255.255.250 60");
    network.Extend("127.0.42.1", "use hsUnit 3 224.0.0.2 1");
    // A unit is visited for its ports in the chosen domain. Unit 3, just listed at a multicast
    // address, therefore gets a port too, or leaving it unasked would prove nothing.
    network.Extend("127.0.42.2", "use hsDomainPort 1 3 1 1\nuse hsSees 1 2 255.255.255.255 4 0");
    network.Extend("127.0.43.1", "use hsSees 1 2 224.0.0.1 4 0\nuse hsSees 1 3 247.1.1.1 35 0");
    network.Extend("127.0.44.1", "use hsSees 1 2 127.255.255.255 4 0");
    network.Extend("127.0.45.1", "use hsBrioRingSees 224.0.0.2 2");
    network.Extend("127.0.45.2", "use hsRingV2Sees 127.0.45.2 255.255.255.255 2 1 1 4");
    network.Extend("127.0.45.10", "use hsCairnRingSees 127.0.45.10 240.0.0.1 2");
    Set("TraceLevel", "4");

    // The added rows must neither cost a real network nor raise a message box.
    EXPECT_THAT(Scan(), UnorderedElementsAreArray(kDemoNetworks));
    EXPECT_THAT(BoxTexts(), IsEmpty());
    // This shows that datagrams really were recorded. With an empty list the zero counts below
    // would hold for no good reason.
    EXPECT_GT(sent->size(), 40U);
    for (const std::string& address : nowhere) {
        EXPECT_EQ(std::ranges::count(*sent, *Ipv4Address::Parse(address)), 0) << address;
        EXPECT_THAT(network.RequestsTo(address), IsEmpty());
    }
    const std::string trace = TraceText();
    EXPECT_THAT(trace, HasSubstr("): it is not asked, nor any other such address\n"));
    // The first and the last place of the text are the same, so it was written once for all the
    // addresses that were skipped.
    EXPECT_EQ(trace.find("No agent can be at"), trace.rfind("No agent can be at"));
}

class SweepTest : public SiteTest {
protected:
    SweepTest() { LoadDemoSite(); }

    // The devices through which the walk reaches each flat network of the demo, in kDemoNetworks'
    // order: losing one of them may lose the network.
    static inline const std::vector<Names> kPaths = {
        {"40.1"},
        {"40.1", "41.1", "41.10"},
        {"40.1", "42.1", "42.2", "42.10"},
        {"40.1", "42.1", "42.2", "42.20"},
        {"40.1", "41.1", "41.10", "43.1", "43.10"},
        {"40.1", "41.1", "41.10", "43.1", "43.2", "43.20"},
        {"40.1", "41.1", "44.1", "44.10"},
        {"40.1", "41.1", "45.1"},
        {"40.1", "41.1", "45.1", "45.2", "45.10"},
        {"40.1", "41.1", "45.1", "45.2", "45.20"},
    };

    // A box with <TopOfStack> carries no address, so it counts as naming any device. Otherwise a
    // character that is no digit must follow the address, which keeps 41.1 from matching a box
    // about 41.10.
    bool IsNamed(const std::string& device) const {
        return std::ranges::any_of(boxes, [&](const MessageBoxRequest& box) {
            return box.text.find("<TopOfStack>") != std::string::npos ||
                   ContainsRegex(box.text, "127\\.0\\." + device + "[^0-9]");
        });
    }
    static bool ContainsRegex(const std::string& text, const std::string& pattern) {
        return std::regex_search(text, std::regex(pattern));
    }

    // A run is whole, or it has said what it could not read. Only the first table of a module, a
    // Zephyr unit or a ring is reported as not sent.
    Scenario Walk(bool mustBeWhole = false) {
        return [this, mustBeWhole](const SweepRun& run) {
            // A walk may fail to start only if the run really met its fault.
            if (!Start()) {
                EXPECT_TRUE(run.metFault());
                return;
            }
            const Names found = Result();
            // Each box must also have been counted as an error, so that nothing is shown to the
            // user while the run passes for a good one.
            EXPECT_EQ(errors, boxes.size());
            // A run that ended before its fault came up is held to the full list, just like one
            // whose fault the walk has to make good.
            if (!run.metFault() || mustBeWhole) {
                EXPECT_THAT(found, UnorderedElementsAreArray(kDemoNetworks));
                EXPECT_THAT(BoxTexts(), IsEmpty());
            }
            for (size_t i = 0; i < kDemoNetworks.size(); ++i) {
                const auto isNamed = [this](const std::string& device) { return IsNamed(device); };
                // A network may be missing only if a box names some device on its path. The two
                // lists are matched by index, so kPaths needs an entry for each demo network, in
                // the same order.
                if (std::ranges::count(found, kDemoNetworks[i]) == 0) {
                    EXPECT_TRUE(std::ranges::any_of(kPaths[i], isNamed))
                        << kDemoNetworks[i] << " is lost without a word";
                }
            }
            for (const char* device : {"41.1", "42.1", "43.1", "43.2", "44.1"}) {
                EXPECT_THAT(BoxTexts(),
                            Not(Contains(HasSubstr("request to " + Full(device) + "\n"))));
            }
        };
    }
};

TEST_F(SweepTest, Allocations) {
    // The default applies here: a failed allocation may cost a branch, as long as the walk names
    // what it lost.
    SweepAllocations(Walk());
}

class AnswerSweepTest : public SweepTest, public ::testing::WithParamInterface<simnet::Fault> {};

// One answer that is lost is asked for again.
TEST_P(AnswerSweepTest, EndsWholeOrSaysWhatItCouldNotRead) {
    // For the other faults a shorter list is accepted, provided that the loss is named.
    SweepAnswers(Walk(GetParam() == simnet::Fault::Drop), GetParam());
}

// The fault's own name becomes the test's name. GoogleTest requires such names to be unique and
// made of letters, digits or underscores, which a new fault's name must respect.
INSTANTIATE_TEST_SUITE_P(Each, AnswerSweepTest,
                         ::testing::Values(simnet::Fault::Drop, simnet::Fault::Outage,
                                           simnet::Fault::GenErr, simnet::Fault::MissingBinding,
                                           simnet::Fault::WrongType),
                         [](const auto& each) { return std::string(ToString(each.param)); });

}  // namespace
}  // namespace marquent
