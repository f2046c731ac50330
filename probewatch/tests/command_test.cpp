// Real processes: the command, the hand-over between two shells, and net-snmp's agent.
#include "testing/peers/command.h"

#include <csignal>

#include "probewatch/tests/daemon_fixture.h"
#include "testing/peers/net_snmp.h"

namespace marquent::probewatch {
namespace {

using namespace std::chrono_literals;
using namespace ::testing;

class CommandTest : public DaemonFixture {
protected:
    CommandTest() : DaemonFixture(World::Real) { SetHostSetting("DefaultTimeOut", "30"); }

    static std::vector<std::string> Command(const std::string& words) {
        std::vector<std::string> arguments = SplitList(words, " ");
        arguments.insert(arguments.begin(), {"--dir", PlatformDirectory()});
        return MarquentCommand(arguments);
    }

    bool WaitForLog(const std::string& text) {
        const auto isThere = [&] {
            return ReadFile(PlatformFile("RMON.LOG")).value_or("").find(text) != std::string::npos;
        };
        for (const Instant end = After(ChildProcess::kPatience); !isThere() && Now() < end;)
            RunFor(50ms);
        return isThere();
    }
};

TEST_F(CommandTest, TheDemoPrintsRmonRows) {
    const ProcessResult result = RunMarquent({"--demo", "probewatch"});
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(
        SplitList(result.output, "\n"),
        ElementsAre(StartsWith("Index\tSource\tDrops\tOctets\t"),
                    StartsWith("1\t1.3.6.1.2.1.2.2.1.1.1\t0\t"), EndsWith("monitor\tvalid")));

    // MAC addresses are shown as everywhere else in the command's results.
    const ProcessResult hosts =
        RunMarquent({"--demo", "probewatch", "-n127.0.60.1", "-fRMON.INI", "-uHosts"});
    EXPECT_EQ(hosts.status, 0);
    EXPECT_THAT(SplitList(hosts.output, "\n").at(1), StartsWith("1\t02:00:00:3c:01:11\t1\t"));
}

TEST_F(CommandTest, RowsWithoutAColumnArePrintedAndTheColumnIsNamed) {
    network.DeviceAt(kProbe).Remove("ifEntry.6");
    const ProcessResult result =
        ChildProcess(Command(std::string("probewatch -fMIB2.INI -uInterfaces -n") + kProbe))
            .Finish();
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.output, HasSubstr("\n1\toffice segment\t"));
    EXPECT_THAT(result.output, HasSubstr("\n2\tlab segment\t"));
    EXPECT_THAT(result.output,
                HasSubstr("127.0.60.1: the agent did not give Address for every row"));
}

TEST_F(CommandTest, AChangeThatTheAgentAnswersAboutSomethingElseFails) {
    for (const auto spoiling :
         {simnet::SetSpoiling::OtherObject, simnet::SetSpoiling::FewerBindings,
          simnet::SetSpoiling::Null, simnet::SetSpoiling::MinusOne}) {
        network.GetFaults().SpoilSets(spoiling);
        const ProcessResult result =
            ChildProcess(
                Command(std::string("probewatch -uStatistics -sADD -I1 -i5 -fRMON.INI -n") +
                        kProbe))
                .Finish();
        EXPECT_EQ(result.status, 1) << int(spoiling);
        EXPECT_THAT(result.output, HasSubstr("127.0.60.1: ")) << int(spoiling);
    }
}

TEST_F(CommandTest, AnAnswerTooLargeToReadIsNoSilence) {
    network.Extend(kProbe, "mib2.1.1.0 string \"" + std::string(2500, 'a') + "\"");
    const ProcessResult result =
        ChildProcess(Command(std::string("probewatch -fMIB2.INI -uSystem -t30 -n") + kProbe))
            .Finish();
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.output, HasSubstr("127.0.60.1: the agent answered with an error or with "
                                         "more than can be read"));
}

TEST_F(CommandTest, ItSaysWhatWentWrong) {
    WriteFile("T.INI", "[Unknown]\nObjectCount=1\nO0=ifNonsense\n");
    const std::tuple<std::string, int, const char*> cases[] = {
        {"-fNONE.INI -uHosts", 1, "127.0.60.1: there is no data-set file NONE.INI (error -7)"},
        {"-uNone", 1, "there is no data set None of RMON.INI (error -7)"},
        {"-fT.INI -uUnknown", 1, "not in the MIB catalogue"},
        {"-n127.0.60.9 -t1 -uHosts", 1, "127.0.60.9: no answer"},
        {"-uStatistics -sADD -I1 -i1", 1, "refused the change (error -12)"},
        {"-uHosts -sADD -I1 -i1", 1, "lacks objects, steps or values"},
        {"-uStatistics -sADD -I1 -i5", 0, ""},
        {"-uStatistics -sADD", 2, "-s needs -I and -i"},
        {"-uStatistics -sDROP", 2, "ADD, MODIFY or DELETE"},
        {"-nprobe", 2, "-n must give an address"},
        {"-uHosts -r" + std::string(26, 'r'), 2, "-r is too long"},
    };
    for (const auto& [switches, status, says] : cases) {
        const ProcessResult result =
            ChildProcess(Command("probewatch " + switches + " -fRMON.INI -n" + kProbe)).Finish();
        EXPECT_EQ(result.status, status) << switches;
        EXPECT_THAT(result.output, HasSubstr(says));
    }
}

TEST_F(CommandTest, ASecondShellIsServedByTheFirstDaemon) {
    const std::string run = "run probewatch -n127.0.60.1 -fMIB2.INI ";
    {
        const ChildProcess killed(Command(run + "-uSystem"));
        ASSERT_TRUE(WaitForLog("TotalItems=5"));
    }
    ASSERT_TRUE(std::filesystem::exists(PlatformDirectory() / "marquent.sock"));

    ChildProcess first(Command(run + "-uInterfaces"));
    ASSERT_TRUE(WaitForLog("TotalItems=12"));
    const ProcessResult second = ChildProcess(Command(run + "-uArp")).Finish();
    EXPECT_EQ(second.status, 0) << second.output;
    ASSERT_TRUE(WaitForLog("TotalItems=4"));
    EXPECT_THAT(LogText(), HasSubstr("ResponseToApp. ID=2, Status=102"));

    const ProcessResult refused = ChildProcess(Command("run probewatch -uArp")).Finish();
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.output, HasSubstr("PWATCH-010"));
    EXPECT_THAT(refused.output, Not(HasSubstr("did not start")));
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Finish().status, 0);
}

TEST_F(CommandTest, ATableOfSeveralResponsesIsWhatSnmpwalkShows) {
    const std::string entry = ".1.3.6.1.2.1.16.1.1.1.";
    std::string configuration = "rocommunity public 127.0.0.0/8 .1.3.6.1.2.1.16\n";
    for (int row = 3; row <= 600; row += 3) {
        const auto add = [&](int column, const std::string& value) {
            configuration +=
                Format("override %s%d.%d %s\n", entry.c_str(), column, row, value.c_str());
        };
        add(1, Format("integer %d", row));
        add(2, Format("object_id .1.3.6.1.2.1.2.2.1.1.%d", row % 7));
        add(4, Format("counter %d", row * 3000017));
        add(20, Format("octet_str \"owner %d\"", row));
    }
    const Snmpd agent(configuration);
    SetHostSetting("SnmpPort", std::to_string(agent.Port()));
    WriteFile("T.INI",
              "[S]\nObjectCount=4\nO0=etherStatsIndex\nO1=etherStatsDataSource\n"
              "O2=etherStatsOctets\nO3=etherStatsOwner\n");
    const Answer answer = Ask("-n127.0.0.1 -rpublic -fT.INI -uS");
    EXPECT_EQ(answer.status, Status::Complete);
    EXPECT_GE(answers[answer.transaction].size(), 3U);
    ASSERT_EQ(answer.rows.size(), 200U);

    size_t column = 0;
    for (const char* number : {"1", "2", "4", "20"}) {
        const std::string output =
            RunSnmpTool("snmpwalk", {"-c", "public", "-Oqv", agent.Target(), entry + number})
                .output;
        std::vector<std::string> shown =
            SplitList(output.substr(0, output.find("End of MIB")), "\"\n");
        for (std::string& value : shown)
            value.erase(0, value.starts_with('.'));
        EXPECT_EQ(Column(answer, column++), shown);
    }
}

}  // namespace
}  // namespace marquent::probewatch
