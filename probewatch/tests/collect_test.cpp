// Reading data sets.
#include "host/objgate/profiles.h"
#include "probewatch/tests/daemon_fixture.h"

namespace marquent::probewatch {
namespace {

using namespace std::chrono_literals;
using namespace ::testing;
using CollectTest = DaemonFixture;

TEST_F(CollectTest, EveryShippedDataSetCanBeRead) {
    const std::pair<const char*, size_t> cases[] = {
        {"-uStatistics", 2},     {"-uHistoryControl", 1},
        {"-uHistory", 6},        {"-uHostControl", 1},
        {"-uHosts", 6},          {"-fMIB2.INI -uSystem", 1},
        {"-fMIB2.INI -uArp", 6}, {"-fMIB2.INI -uInterfaces", 2}};
    for (const auto& [switches, rows] : cases) {
        const Answer answer = Ask(switches);
        EXPECT_EQ(answer.status, Status::Complete) << switches;
        EXPECT_EQ(answer.rows.size(), rows) << switches;
    }
    const Answer arp = Ask("-fMIB2.INI -uArp");
    EXPECT_THAT(arp.rows.at(0), ElementsAre("1", "127.0.60.17", "0200003C0111", "dynamic"));
    EXPECT_STREQ(arp.objects.at(1).name, "ipNetToMediaNetAddress");
    EXPECT_STREQ(arp.objects.at(1).label, "IP Address");
    EXPECT_EQ(FieldType(arp.objects.at(1).valueType), FieldType::Address);
}

TEST_F(CollectTest, AColumnThatTheAgentLacksKeepsTheRowsAndIsNamed) {
    const std::pair<const char*, const char*> columns[] = {
        {"ifPhysAddress", "6"}, {"ifOutErrors", "20"}, {"ifIndex", "1"}};
    for (const auto& [lacking, column] : columns) {
        network.RemoveDevices();
        network.LoadPath(DataDirectory() / "demo" / "probe.net");
        network.DeviceAt(kProbe).Remove(std::string("ifEntry.") + column);
        const Answer answer = Ask("-fMIB2.INI -uInterfaces");
        EXPECT_EQ(answer.status, Status::Complete) << lacking;
        EXPECT_EQ(answer.error, Error::None) << lacking;
        EXPECT_EQ(answer.rows.size(), 2U) << lacking;
        for (const ObjectEntry& object : answer.objects)
            EXPECT_EQ(object.valueType == 0, TextOf(object.name) == lacking) << object.name;
    }
}

TEST_F(CollectTest, EveryRowComesOnceAcrossResponsesAndResultBlocks) {
    AddFilterTable(600);
    size_t chained = 0;
    duringResponse = [&](HGLOBAL response) {
        const LockedBlock first(LockedBlock(response).As<Response>()->results);
        EXPECT_LE(first.Data().size(), kMaxResultText + 12);
        chained += first && first.As<ResultHeader>()->next;
    };
    const Answer whole = Ask(kFilters);
    EXPECT_EQ(whole.status, Status::Complete);
    EXPECT_EQ(Column(whole, 0), Numbers(1, 600));
    EXPECT_THAT(Column(whole, 1), Each(SizeIs(2 + 2 * 250)));
    EXPECT_EQ(answers[whole.transaction].size(), 3U);
    EXPECT_GE(chained, 2U);

    Request range = RequestFor(kFilters);
    range.instances = Bounds(7, 550);
    EXPECT_EQ(Column(Await(Add(range)), 0), Numbers(7, 550));
    EXPECT_THAT(LogText(), HasSubstr("Comm=, T.INI, Filters. Inst=7,550\n"));

    // The table, and all that the agent has, ends just where a response does.
    const int full = static_cast<int>(answers[whole.transaction].front().rows.size());
    network.RemoveDevices();
    AddFilterTable(full);
    WriteFile("T.INI", "[Filters]\nObjectCount=2\nO0=filterPktData\nO1=filterIndex\n");
    const Answer exact = Ask(kFilters);
    EXPECT_EQ(exact.status, Status::Complete);
    EXPECT_EQ(Column(exact, 1), Numbers(1, full));
}

TEST_F(CollectTest, TimesCountFrom1970IfTheAgentTellsItsUpTime) {
    network.Extend(kProbe, "mib2.1.3.0 ticks 2000000+100/s");
    const std::time_t started = WallTime() - 20000;
    EXPECT_NEAR(std::stod(Ask("-uHistory").rows.at(0).at(2)), started + 10800, 1);
    network.Extend(kProbe, "remove mib2.1.3.0");
    EXPECT_EQ(Ask("-uHistory").rows.at(0).at(2), "10800");
}

TEST_F(CollectTest, AnAtomicDataSetReadsTheRowOfItsLowerBound) {
    WriteFile("T.INI", "[One]\nAtomic=1\nObjectCount=1\nO0=ifDescr\n");
    Request request = RequestFor("-fT.INI -uOne");
    request.instances = Bounds(2, 2);
    EXPECT_THAT(Await(Add(request)).rows, ElementsAre(Row{"lab segment"}));
}

TEST_F(CollectTest, EachFailureHasItsCode) {
    WriteFile("T.INI",
              "[Gap]\nObjectCount=3\nO0=ifIndex\nO1=ifDescr\n"
              "[Unknown]\nObjectCount=1\nO0=ifNonsense\n"
              "[Absent]\nAtomic=1\nObjectCount=1\nO0=ipForwarding\n"
              "[Timed]\nDependentOnSysUpTime=1\nObjectCount=1\nO0=ifIndex\n"
              "[Makers]\nProprietaryMIB=1\nObjectCount=1\nO0=ifIndex\n");
    const std::tuple<const char*, Error, const char*> cases[] = {
        {"-fNONE.INI -uHosts", Error::NoObjects, "No Mib Objects. NONE.INI, Hosts\n"},
        {"-uNone", Error::NoObjects, "No Mib Objects. RMON.INI, None\n"},
        {"-fT.INI -uGap", Error::NoObjects, "No Mib Objects. T.INI, Gap\n"},
        {"-fT.INI -uTimed", Error::NoObjects, "No Mib Objects. T.INI, SysUpTime\n"},
        {"-fT.INI -uUnknown", Error::NotSent, "Get MIB Failed for 127.0.60.1, T.INI, Unknown\n"},
        {"-fT.INI -uAbsent", Error::NoSuchName, "Comm=, Status=107,52\n"},
        {"-n0.0.0.0 -uHosts", Error::NoAddress, "Invalid Address\n"},
        {"-n127.0.60.9 -uHistory", Error::TimeOut, "127.0.60.9, Comm=, Status=106,3\n"},
        {"-n127.0.60.9 -fT.INI -uMakers", Error::NotIdentified, "No AID Info. For 127.0.60.9\n"},
    };
    for (const auto& [switches, error, line] : cases) {
        const Answer answer = Ask(switches);
        EXPECT_EQ(answer.status, Status::Failed) << switches;
        EXPECT_EQ(answer.error, error) << switches;
        EXPECT_THAT(LogText(), HasSubstr(line));
    }
    network.GetFaults().Fail(2, simnet::Fault::GenErr);
    EXPECT_EQ(Ask("-uHosts").error, Error::Snmp);
}

TEST_F(CollectTest, TheKindOfAgentChoosesTheSection) {
    const std::pair<const char*, const char*> cases[] = {
        {"*:*=Where\nGENERIC:*=Who\nGENERIC:1.0=Name\n", "probe"},
        {"*:*=Where\nGENERIC:*=Who\nGENERIC:2.0=Name\n", "operations"},
        {"*:*=Where\nOTHER:*=Who\n", "wiring closet"},
        {"OTHER:*=Who\n", nullptr}};
    for (const auto& [keys, value] : cases) {
        WriteFile("T.INI", std::string("[Name]\nAtomic=1\nObjectCount=1\nO0=sysName\n"
                                       "[Who]\nAtomic=1\nObjectCount=1\nO0=sysContact\n"
                                       "[Where]\nAtomic=1\nObjectCount=1\nO0=sysLocation\n"
                                       "[Any]\nProprietaryMIB=1\nAgentDependent=1\n") +
                               keys);
        const Answer answer = Ask("-fT.INI -uAny");
        EXPECT_EQ(answer.error, value ? Error::None : Error::NotIdentified) << keys;
        EXPECT_EQ(answer.rows, value ? std::vector<Row>{{value}} : std::vector<Row>{});
    }
}

// Not proprietary: the agent is identified only to choose the section, unless the request says
// what it is. A Set is prepared from the section chosen.
TEST_F(CollectTest, AnAgentDependentDataSetAnswersAlikeWithOrWithoutTheAgentsIds) {
    WriteFile("T.INI",
              "[Name]\nAtomic=1\nObjectCount=1\nO0=sysName\n"
              "[Who]\nAtomic=1\nObjectCount=1\nO0=sysContact\n"
              "[Contact]\nObjectCount=1\nO0=sysContact\nOText=sysContact\n"
              "SetAddSteps=1\nSetAdd1=Text\nSetAddValue1=night shift\n"
              "[Any]\nAgentDependent=1\nGENERIC:1.0=Name\nREDUNDANT:*=Who\n"
              "[Change]\nAgentDependent=1\nGENERIC:*=Contact\n");
    const auto withIds = [&](const std::string& switches, std::string_view agent) {
        Request request = RequestFor(switches);
        if (!agent.empty()) {
            request.vendorId = DatabaseIdOf("Generic");
            request.deviceId = DatabaseIdOf(agent == "GENERIC:1.0" ? "Device" : "Redundant Unit");
            request.agentId = DatabaseIdOf(agent);
        }
        return request;
    };
    for (const std::string_view agent : {"", "GENERIC:1.0"}) {
        SCOPED_TRACE(agent);
        network.ClearRequests();
        const Answer get = Await(Add(withIds("-fT.INI -uAny", agent)));
        EXPECT_EQ(get.error, Error::None);
        EXPECT_EQ(get.rows, std::vector<Row>{{"probe"}});

        const LRESULT id = Add(withIds("-fT.INI -uChange -sADD -I3", agent));
        const Answer set = Await(id);
        EXPECT_EQ(set.status, Status::Complete);
        EXPECT_THAT(set.objects, SizeIs(1));
        ASSERT_THAT(network.Writes(), SizeIs(1));
        EXPECT_EQ(network.Writes()[0].value, snmp::Value::Text("night shift"));
    }
    // The ids that the request carries are taken as they are.
    EXPECT_EQ(Await(Add(withIds("-fT.INI -uAny", "REDUNDANT:1.0"))).rows,
              std::vector<Row>{{"night shift"}});
    EXPECT_EQ(Await(Add(withIds("-fT.INI -uChange -sADD -I3", "REDUNDANT:1.0"))).error,
              Error::NotIdentified);
}

TEST_F(CollectTest, TheStoreSuppliesWhatTheRequestLacksAndNoCommunityIsLogged) {
    const std::string stored = "secret-and-longer-than-a-request-holds";
    WriteFile("DEVICES.INI", "[127.0.60.1]\nWriteCommunity=secret-w\nReadCommunity=" + stored);
    const std::pair<const char*, std::string> cases[] = {
        {"-uHosts", stored},
        {"-uHosts -rsecret-r", "secret-r"},
        {"-uStatistics -sdelete -I1 -i1", "secret-w"},
        {"-uStatistics -sdelete -I1 -i2 -wsecret-2", "secret-2"}};
    for (const auto& [switches, community] : cases) {
        EXPECT_EQ(Ask(switches).status, Status::Complete);
        EXPECT_EQ(network.Requests().back().message.community, community);
    }
    EXPECT_THAT(LogText(), AllOf(HasSubstr("Comm="), Not(HasSubstr("secret"))));
}

}  // namespace
}  // namespace marquent::probewatch
