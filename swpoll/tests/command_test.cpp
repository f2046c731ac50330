// `marquent swpoll` against switches that this process simulates on loopback.
#include <gmock/gmock.h>

#include "platform/system/text.h"
#include "testing/network_test.h"
#include "testing/peers/command.h"

namespace marquent {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class SwpollCommandTest : public NetworkTest {
protected:
    SwpollCommandTest() : NetworkTest(World::Real) {
        network.LoadPath(DataDirectory() / "demo" / "dovetap.net");
        SetHostSetting("DefaultTimeOut", "20");
    }

    static ProcessResult Swpoll(std::vector<std::string> arguments,
                                const std::string& login = "demo") {
        arguments.insert(arguments.begin(), {"--dir", ".", "swpoll"});
        return ChildProcess(MarquentCommand(arguments), {"MARQUENT_LOGIN=" + login}).Finish();
    }
};

TEST_F(SwpollCommandTest, WhatItPrintsCanBeRemovedAndWrittenAgain) {
    const std::string header = "index\ttype\tstate\tmonitor\tports\tstations\tvlans\n";
    const std::string zephyr =
        header +
        "1\tport-mirror\tenabled\t2/16\t1/3,1/4\t\t\n"
        "2\tinter-station\tenabled\t2/16\t\t02:00:00:aa:01:0a@1/5,02:00:00:aa:01:0b@3/7\t\n"
        "3\tvlan-mirror\tdisabled\t2/15\t\t\t100\n";
    EXPECT_EQ(RunMarquent({"--demo", "swpoll"}).output, zephyr);
    EXPECT_EQ(RunMarquent({"--demo", "swpoll", "read"}).output, zephyr);

    for (const char* address : {"127.0.80.1", "127.0.80.2"}) {
        const std::string entries = Swpoll({"read", address}).output;
        WriteFile("entries", entries);
        EXPECT_EQ(Swpoll({"remove", address, "entries"}).status, 0);
        EXPECT_EQ(Swpoll({"read", address}).output, header);
        EXPECT_EQ(Swpoll({"write", address, "entries", "--finish"}).status, 0);
        EXPECT_EQ(Swpoll({"read", address}).output, entries);
    }
}

// Also what others wrote, which the Parts leave open: a Zephyr row without a monitor port or with a
// short expression, and half of a Vandrel inter-station pair with no filter group.
TEST_F(SwpollCommandTest, WhatItReadsItWritesBackAsItWas) {
    network.Extend("127.0.80.1", R"(table kxDtConfEntry
        row 4 6 00000006000a1803000702000000000a "" 2 1
        row 5 5 000000050000 0000000100041802000f 1 1
    end)");
    network.Extend("127.0.80.2", "table filterPortEntry\n row 4 4 1 1 \"DT050007\"\n end");
    for (const char* address : {"127.0.80.1", "127.0.80.2"}) {
        SCOPED_TRACE(address);
        const ProcessResult first = Swpoll({"read", address});
        ASSERT_EQ(first.status, 0) << first.output;
        WriteFile("entries", first.output);
        const ProcessResult written = Swpoll({"write", address, "entries"});
        EXPECT_EQ(written.status, 0) << written.output;

        // The Zephyr switch numbers the new rows after its own.
        std::string expected = first.output;
        const std::vector<std::string_view> lines = Split(first.output, '\n');
        for (size_t row = 1; address == std::string("127.0.80.1") && row + 1 < lines.size(); ++row)
            expected += std::to_string(lines.size() - 2 + row) +
                        std::string(lines[row].substr(lines[row].find('\t'))) + "\n";
        EXPECT_EQ(Swpoll({"read", address}).output, expected);
    }
}

// Filters of several groups, on a switch that drops a group's port filters with it (the demo's) and
// on one that leaves each filter as it is until it is told.
TEST_F(SwpollCommandTest, ARemovedEntryIsGoneFromEitherKindOfVandrelSwitch) {
    network.Load("device 127.0.80.3\n use dovetap-vandrel\n end\n");
    const std::string header = "index\ttype\tstate\tmonitor\tports\tstations\tvlans\n";
    const std::string entries =
        "4\tport-mcast\tenabled\t2/16\t4/3,4/4\t\t\n"
        "6\tstation-ports\tenabled\t2/16\t4/5\t02:00:00:aa:01:0a\t\n"
        "8\tport-bcast-mcast\tenabled\t\t5/1\t\t\n";
    WriteFile("entries", entries);
    for (const char* address : {"127.0.80.2", "127.0.80.3"}) {
        SCOPED_TRACE(address);
        const auto rows = [&] {
            const simnet::Device& device = network.DeviceAt(address);
            return device.Rows("filterGroupEntry").size() + device.Rows("filterPortEntry").size();
        };
        const std::string before = Swpoll({"read", address}).output;
        const size_t rowsBefore = rows();
        EXPECT_EQ(Swpoll({"write", address, "entries"}).status, 0);
        EXPECT_EQ(Swpoll({"read", address}).output, before + entries);
        EXPECT_EQ(rows(), rowsBefore + 2 + 2 + 3 + 4);
        EXPECT_EQ(Swpoll({"remove", address, "entries"}).status, 0);
        EXPECT_EQ(Swpoll({"read", address}).output, before);
        EXPECT_EQ(rows(), rowsBefore);
    }
}

// What a switch did not give, or gave too wide for its field, is never shown as a value.
TEST_F(SwpollCommandTest, ARowThatCannotBeReadAsItCameIsLeftOutAndTheReadFails) {
    network.Extend("127.0.80.1", "table kxDtConfEntry\n row 65537 1 \"\" \"\" 2 1\n end");
    const ProcessResult cut = Swpoll({"read", "127.0.80.1"});
    EXPECT_EQ(cut.status, 1);
    EXPECT_THAT(cut.output, HasSubstr("\n3\tvlan-mirror\tdisabled\t2/15\t\t\t100\n"));
    EXPECT_THAT(cut.output, HasSubstr("127.0.80.1: it answered Index 65537, which does not fit"));

    network.Extend("127.0.80.1", "remove kxDtConfEntry.5");
    const ProcessResult lacking = Swpoll({"read", "127.0.80.1"});
    EXPECT_EQ(lacking.status, 1);
    EXPECT_THAT(lacking.output, Not(HasSubstr("abled")));
    EXPECT_THAT(lacking.output,
                HasSubstr("127.0.80.1: it did not give kxDtConfAdminStatus; 4 rows are left out."));
}

// The switch answers only these two, so every request must carry what the device store says.
TEST_F(SwpollCommandTest, SpeaksWithTheCommunitiesOfTheDeviceStore) {
    network.Extend("127.0.80.2", "community stored-read ro\ncommunity stored-write rw\n");
    SetSetting("DEVICES.INI", "127.0.80.2", "ReadCommunity", "stored-read");
    SetSetting("DEVICES.INI", "127.0.80.2", "WriteCommunity", "stored-write");

    const ProcessResult read = Swpoll({"read", "127.0.80.2"});
    ASSERT_EQ(read.status, 0) << read.output;
    WriteFile("entries", read.output);
    EXPECT_EQ(Swpoll({"remove", "127.0.80.2", "entries"}).status, 0);
    EXPECT_EQ(Swpoll({"write", "127.0.80.2", "entries", "--finish"}).status, 0);
    EXPECT_EQ(Swpoll({"read", "127.0.80.2"}).output, read.output);
}

TEST_F(SwpollCommandTest, AWriteOrRemoveThatTheSwitchAnswersAboutSomethingElseFails) {
    for (const char* address : {"127.0.80.1", "127.0.80.2"}) {
        const std::string entries = Swpoll({"read", address}).output;
        WriteFile("entries", entries);
        for (const auto spoiling : {simnet::SetSpoiling::OtherObject, simnet::SetSpoiling::Null,
                                    simnet::SetSpoiling::Zero, simnet::SetSpoiling::MinusOne}) {
            SCOPED_TRACE(Format("%s, spoiling %d", address, int(spoiling)));
            network.GetFaults().SpoilSets(spoiling);
            EXPECT_EQ(Swpoll({"write", address, "entries", "--finish"}).status, 1);
            EXPECT_EQ(Swpoll({"remove", address, "entries"}).status, 1);
            network.GetFaults().Clear();
        }
    }
}

TEST_F(SwpollCommandTest, RefusesABadFileBeforeAnyJobAndNeverShowsTheLoginText) {
    WriteFile("entries", "# ours\n1\tport-mirror\t\t2/16\t1/3\n2\tport-mirror\t\t2/16\t1-3\n");
    const ProcessResult malformed = Swpoll({"write", "127.0.80.2", "entries"});
    EXPECT_EQ(malformed.status, 1);
    EXPECT_THAT(malformed.output, HasSubstr("entries, line 3: \"1-3\" is not SLOT/PORT"));
    EXPECT_TRUE(network.Requests().empty());

    WriteFile("entries", "1\tport-mirror\n");
    const ProcessResult refused = Swpoll({"remove", "127.0.80.2", "entries"}, "hunter2");
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.output, HasSubstr("127.0.80.2: the login was refused"));
    EXPECT_THAT(refused.output, Not(HasSubstr("hunter2")));
}

}  // namespace
}  // namespace marquent
