// The daemon's life, its table of requests, and what clients can do to it.
#include "probewatch/tests/daemon_fixture.h"
#include "testing/terminal.h"

namespace marquent::probewatch {
namespace {

using namespace std::chrono_literals;
using namespace ::testing;
using DaemonTest = DaemonFixture;

TEST_F(DaemonTest, ASecondInstanceHandsItsCommandLineOver) {
    WriteFile("my-rmon-sets.ini", "[Name]\nAtomic=1\nObjectCount=1\nO0=sysName\nI0=Name\n");
    const ExecResult first = Start("-n127.0.60.1 -fMIB2.INI -uArp");
    // The second instance passes its switches to the running daemon and ends, so it reports
    // Declined.
    EXPECT_EQ(Start("-fmy-rmon-sets.ini -n127.0.60.1 -uName -rpublic").status,
              ExecStatus::Declined);
    RunFor(2s);
    EXPECT_THAT(boxes, IsEmpty());
    // The ID is 2 because the first instance's own command line took transaction 1.
    EXPECT_THAT(LogText(),
                ContainsRegex("\n[0-9:]{8}\tResponseToApp. ID=2, Status=102, ErrorCode=0\n"
                              "[0-9:]{8}\t\tTotalItems=1, sysName=Name\n"
                              "[0-9:]{8}\t\t\tRow=1, probe\n"));
    EXPECT_THAT(LogText(), HasSubstr("\t\t\tRow=6, 1, 127.0.60.22, 0200003C0116, dynamic\n"));
    EXPECT_THAT(network.Requests(), Contains(Truly([](const simnet::Request& request) {
                    return request.message.community == "public";
                })));

    // Nothing at all, no agent, no data set, and an index out of range: 65537 cut to 16 bits would
    // be 1 and delete another row.
    for (const char* bad : {"", "-fRMON.INI -uHosts", "-n127.0.60.1",
                            "-n127.0.60.1 -fRMON.INI -uStatistics -sDELETE -I1 -i65537"}) {
        boxes.clear();
        Start(bad);
        ASSERT_EQ(boxes.size(), 1U) << bad;
        EXPECT_EQ(boxes[0].text, "(PWATCH-010) Unable To Create RMON Request");
    }
    // Neither the bad command lines nor the good one left a second task behind.
    EXPECT_THAT(RunningTasks(), ElementsAre(first.task));
}

TEST_F(DaemonTest, ItDoesNotStartWithoutANetwork) {
    HideModules({"taskshape"});
    EXPECT_FALSE(Start());
    EXPECT_EQ(boxes.back().text, "(PWATCH-001) Unable To Initialize Network Stack");
    EXPECT_FALSE(hGetDaemonWnd());
}

TEST_F(DaemonTest, ItStaysAnIconAndBeepsWhenAskedToOpen) {
    Start();
    StandardErrorTerminal terminal;
    // Zero as the answer to WM_QUERYOPEN keeps the window an icon.
    EXPECT_EQ(SendMessage(hGetDaemonWnd(), WM_QUERYOPEN), 0);
    EXPECT_EQ(terminal.Take(), "\a");
}

TEST_F(DaemonTest, ItClosesAfterFiveMinutesWithoutWork) {
    const HTASK daemon = Start().task;
    // One second short of five minutes, so the request has to start the count afresh: the daemon
    // ends 300 seconds after the answer, not after its start.
    RunFor(299s);
    EXPECT_EQ(Ask("-uHosts").status, Status::Complete);
    const Instant answered = Now();
    RunUntil([&] { return !IsTaskRunning(daemon); }, 1h);
    EXPECT_EQ(Now() - answered, 300s);
    EXPECT_FALSE(hGetDaemonWnd());
}

TEST_F(DaemonTest, BadRequestsAreRefusedAtOnce) {
    // Spoils one field of a request that is otherwise good, so that the refusal can only come from
    // that field.
    const auto with = [&](const std::function<void(Request&)>& change) {
        Request request = RequestFor("-uHosts");
        change(request);
        return request;
    };
    const std::pair<Request, Refusal> cases[] = {
        {RequestFor(""), kRefusedBadArguments},
        {with([](Request& r) { r.agent = {}; }), kRefusedBadArguments},
        {with([](Request& r) { r.instances = HGLOBAL(0x7777); }), kRefusedBadArguments},
        {with([](Request& r) { r.operation = Operation(4); }), kRefusedUnknownOperation},
        {RequestFor("-uStatistics -sADD -i3"), kRefusedBadArguments},
        {RequestFor("-uStatistics -sMODIFY -I1"), kRefusedBadArguments},
        {RequestFor("-uHosts -sADD -I1 -i3"), kRefusedNoSteps},
        {RequestFor("-uNone -sADD -I1 -i3"), kRefusedNoSteps}};
    for (const auto& [request, refusal] : cases)
        EXPECT_EQ(Add(request), refusal) << request.dataSet;

    const WORD add = RegisterWindowMessage(kAddRequestMessage);
    // One byte less than a Request, so it is turned down by its size before a field is read. The
    // message without any block has a refusal of its own.
    const OwnedBlock tooShort(GlobalAlloc(GHND, sizeof(Request) - 1));
    EXPECT_EQ(SendMessage(hGetDaemonWnd(), add), kRefusedNoRequest);
    EXPECT_EQ(SendMessage(hGetDaemonWnd(), add, 0, tooShort.Handle()), kRefusedBadArguments);
    // A refusal is the whole answer; no response may follow it later.
    RunFor(5s);
    EXPECT_THAT(answers, IsEmpty());
}

// The daemon frees an instance block with the request that holds it, and so only once.
TEST_F(DaemonTest, AnInstanceBlockIsHeldByOneRequestAtATime) {
    AddFilterTable(9);
    Request request = RequestFor(kFilters);
    request.instances = Bounds(2, 5);
    const LRESULT first = Add(request);
    EXPECT_GT(first, 0);
    EXPECT_EQ(Add(request), kRefusedBadArguments);
    // Both bounds are included: 2 to 5 of the nine rows gives 2, 3, 4 and 5.
    EXPECT_THAT(Column(Await(first), 0), ElementsAreArray(Numbers(2, 5)));
    EXPECT_EQ(GlobalSize(request.instances), 0U);
    EXPECT_EQ(answers.size(), 1U);

    // Once the first is over, the handle names no block, and so nothing to take.
    EXPECT_EQ(Add(request), kRefusedBadArguments);
}

TEST_F(DaemonTest, TextsEndWithTheirFields) {
    Request request = RequestFor("-t1 -wwrite");
    // The three fields are filled to their last character with no ending zero, so whoever reads
    // them must stop at the field's size. The file and section written below have names of just
    // that length.
    std::ranges::fill(request.dataSet, 'd');
    std::ranges::fill(request.file, 'f');
    std::ranges::fill(request.readCommunity, 'r');
    WriteFile(std::string(81, 'f'), "[" + std::string(27, 'd') + "]\nObjectCount=1\nO0=ifIndex\n");
    EXPECT_EQ(Await(Add(request)).rows.size(), 2U);
    EXPECT_EQ(network.Requests().back().message.community, std::string(26, 'r'));
}

// The translator has room for 100, so most are turned away, and at every kind of step.
TEST_F(DaemonTest, All255SlotsAreServedAtOnce) {
    SetSetting("DESKLINE.INI", "Log", "LogFile", "");
    AddFilterTable(300);
    network.Extend(kProbe, "delay 300");
    std::vector<LRESULT> walks, histories, adds;
    for (int n = 0; n < 5; ++n)
        walks.push_back(Add(RequestFor(kFilters)));
    // Five walks and 125 pairs make 5 + 250 = 255 requests, so the next one finds no slot. Each
    // add names its own index, 10 to 134, and so none meets a row that is taken.
    for (int n = 0; n < 125; ++n) {
        histories.push_back(Add(RequestFor("-uHistory")));
        adds.push_back(Add(RequestFor(Format("-uHostControl -sADD -I1 -i%d", 10 + n))));
    }
    EXPECT_EQ(Add(RequestFor("-uHosts")), kRefusedNoSlot);

    for (const LRESULT id : walks)
        EXPECT_EQ(Column(Await(id), 0), Numbers(1, 300));
    for (const LRESULT id : histories)
        EXPECT_THAT(Column(Await(id), 2), AllOf(SizeIs(6), Each(SizeIs(10))));
    for (const LRESULT id : adds)
        EXPECT_EQ(Await(id).error, Error::None);
    // Four writes for each add, 500 in all; a step sent again after the translator turned it away
    // would raise the count.
    EXPECT_EQ(network.Writes().size(), 125U * 4);
}

TEST_F(DaemonTest, TransactionIdsStayPositiveAndPassOverOneInUse) {
    SetSetting("DESKLINE.INI", "Log", "LogFile", "");
    const Request noSteps = RequestFor("-uNone -sADD -I1");
    const Request hosts = RequestFor("-uHosts");
    EXPECT_EQ(Add(hosts), 1);
    // Each of these is refused, but only after it has taken an id, so the loop uses up 2 to 65534.
    // The next is 65535; after it comes 1, which the first request still holds, and so 2.
    for (int id = 2; id < 65535; ++id)
        Add(noSteps);
    EXPECT_EQ(Add(hosts), 65535);
    EXPECT_EQ(Add(hosts), 2);
}

TEST_F(DaemonTest, AWalkIsDroppedWithItsClient) {
    AddFilterTable(600);
    Start();
    // Counted once the daemon is up, so its own blocks are included and only what the request
    // leaves behind can make a difference.
    const size_t blocks = ListBlocks().size();
    Request request = RequestFor(kFilters);
    request.instances = Bounds(1, 600);
    Add(request);
    // The daemon finds the window gone when it has the first rows to deliver, and ends the walk
    // there instead of fetching all 600.
    DestroyWindow(client.Handle());
    RunFor(10s);
    EXPECT_LT(network.Requests().size(), 300U);
    EXPECT_EQ(ListBlocks().size(), blocks) << LeftBlocks();
    EXPECT_THAT(LogText(), HasSubstr("Unable To Pass Response Back\n"));
}

TEST_F(DaemonTest, AClientMayWaitOrCloseTheDaemonDuringAResponse) {
    AddFilterTable(600);
    bool waited = false;
    duringResponse = [&](HGLOBAL) {
        // The flag is set before Ask, because the answer to Ask calls this again and would
        // otherwise ask without end. Meanwhile the walk's own response is still being delivered.
        if (!std::exchange(waited, true)) {
            EXPECT_EQ(Ask("-uHosts").rows.size(), 6U);
        }
    };
    EXPECT_EQ(Column(Ask(kFilters), 0), Numbers(1, 600));

    answers.clear();
    // Closes the daemon in the middle of its round through the table, so the second request is
    // never answered and only one id gets an entry.
    duringResponse = [](HGLOBAL) { SendMessage(hGetDaemonWnd(), WM_CLOSE); };
    Add(RequestFor(kFilters));
    Add(RequestFor(kFilters));
    RunFor(5s);
    EXPECT_EQ(answers.size(), 1U);
    EXPECT_THAT(RunningTasks(), IsEmpty());
}

TEST_F(DaemonTest, ItCanBeClosedWhileItIdentifiesAnAgent) {
    WriteFile("T.INI", "[Makers]\nProprietaryMIB=1\nObjectCount=1\nO0=ifIndex\n");
    // With ProprietaryMIB=1 the daemon needs the agent's id before it can choose a section, and
    // the close falls into that time.
    Add(RequestFor("-n127.0.60.9 -fT.INI -uMakers"));
    Add(RequestFor("-uHosts"));
    // A nonzero wParam says that the session really is ending.
    const ScheduledCall close(1s, [] { SendMessage(hGetDaemonWnd(), WM_ENDSESSION, 1); });
    RunFor(2s);
    EXPECT_THAT(RunningTasks(), IsEmpty());
}

TEST_F(DaemonTest, WhateverFailsEachRequestIsAnsweredOnce) {
    SetSetting("DESKLINE.INI", "Log", "LogFile", "");
    AddFilterTable(12, 60);
    // Rows so wide that the twelve take two responses.
    std::string wide = "[Filters]\nProprietaryMIB=1\nObjectCount=22\nO0=filterIndex\n";
    for (int n = 1; n < 22; ++n)
        wide += Format("O%d=filterPktData\n", n);
    // Replaces the T.INI that AddFilterTable wrote, so it must come after that call. A row now
    // holds the filler 21 times, 21 * 60 = 1260 characters.
    WriteFile("T.INI", wide);
    // The object id lets the agent answer when the daemon identifies it for ProprietaryMIB=1.
    network.Extend("127.0.60.2", "mib2.1.1.0 string \"x\"\n mib2.1.2.0 oid enterprises.32473");

    SweepFailures([&](const SweepRun& run) {
        answers.clear();
        // A run before this one may have added row 9, and an add to an index in use fails.
        network.DeviceAt(kProbe).RemoveRow("etherStatsEntry", {9});
        std::vector<LRESULT> ids;
        for (const char* switches : {kFilters, "-uHostControl", "-uStatistics -sADD -I1 -i9"})
            ids.push_back(Add(RequestFor(switches)));
        for (size_t i = 0; i < ids.size(); ++i) {
            const Answer answer = ids[i] > 0 ? Await(ids[i]) : Answer{};
            // Complete and free of error must go together, both ways, and only a run that met a
            // fault may end otherwise.
            EXPECT_EQ(answer.status == Status::Complete, answer.error == Error::None);
            EXPECT_TRUE(answer.status == Status::Complete || run.metFault());
            if (i == 0 && answer.status == Status::Complete) {
                EXPECT_EQ(Column(answer, 0), Numbers(1, 12));
                EXPECT_EQ(answers[ids[i]].size(), 2U);
            }
        }
        // Time for a surplus response to arrive, which the client's procedure would report as
        // answered again.
        RunFor(10s);
    });
}

}  // namespace
}  // namespace marquent::probewatch
