// Identification, numbering, the cache that sessions share, login and reset.
#include "platform/system/text.h"
#include "swmgmt/tests/switch_test.h"

namespace marquent {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using Hardware = SwitchTest;

// Conversions must agree in both directions and in the variants that count agent slots from zero.
// Types 5 and 6 use different agent numbers for the same library slots: library slot 0 is agent
// slot 2 for type 5 and 8 for type 6.
TEST_F(Hardware, ConvertsSlotsAndPortsForEachType) {
    struct Slot {
        uint8_t type, agent, library;
    };
    for (const Slot s : {Slot{0, 1, 0},
                         {0, 6, 5},
                         {3, 2, 1},
                         {5, 2, 0},
                         {5, 7, 5},
                         {6, 8, 0},
                         {6, 13, 5},
                         {0, 14, 13},
                         {6, 14, 13}}) {
        EXPECT_EQ(CONVERTSLOTIN(s.type, s.agent), s.library);
        EXPECT_EQ(CONVERTSLOTOUT(s.type, s.library), s.agent);
        EXPECT_EQ(CONVERTZEROBASEDSLOTIN(s.type, s.agent - 1), s.library);
        EXPECT_EQ(CONVERTZEROBASEDSLOTOUT(s.type, s.library), s.agent - 1);
    }
    // Agent numbers outside the type's range, with the library slot left at its default of 0. A
    // result of 0 is therefore ambiguous: for type 5, agent slot 1 gives 0 just as the valid slot
    // 2 does.
    for (const Slot s : {Slot{0, 0}, {0, 7}, {5, 1}, {5, 8}, {6, 7}, {6, 15}})
        EXPECT_EQ(CONVERTSLOTIN(s.type, s.agent), 0);
    EXPECT_EQ(CONVERTSLOTOUT(5, 6), 2);
    EXPECT_EQ(CONVERTPORTIN(0, 0), 255);
    EXPECT_EQ(CONVERTPORTOUT(0, 255), 0);

    Identify();
    // The high four bits hold the slot and the low four the port, each converted by itself. 0x23
    // is library slot 2, port 3, and becomes agent 3/4, or 0x34. The zero-based form for type 6
    // gives slot 10 - 1 = 9 and leaves the port at 3, hence 0x93.
    EXPECT_EQ(CONVERTSLOTPORTOUT(0, 0x23), 0x34);
    EXPECT_EQ(CONVERTSLOTPORTIN(5, 0x34), 0x13);
    EXPECT_EQ(CONVERTZEROBASEDSLOTPORTOUT(6, 0x23), 0x93);
    EXPECT_EQ(CONVERTZEROBASEDSLOTPORTIN(6, 0x93), 0x23);
    Extend("swSystem.2.0 oid enterprises.930.1.3");
    EXPECT_EQ(Identify().switchType, 3);
    // For this type the byte splits into three bits of slot and five of port, so that port 17
    // fits, which four bits could not hold.
    EXPECT_EQ(CONVERTSLOTPORTOUT(3, 2 << 5 | 17), 3 << 5 | 18);
}

TEST_F(Hardware, EachHalfOfAChassisSeesItsOwnBoards) {
    Extend(R"(
        swSystem.2.0 oid enterprises.930.1.4
        swChassis.2.1.1.4.3 integer 14
        table swComponent
            row 3 1 1 swBoardType.519 5
            row 3 9 0 swBoardType.478 4
            row 3 10 0 swBoardType.432 5
        end
        table swSlot
            row 10 2 1
        end)");
    const HARDWAREINFO left = Identify();
    EXPECT_EQ(left.switchType, 5);
    EXPECT_EQ(left.chassisInfo1, 6);
    EXPECT_EQ(left.boardCount, 2);
    EXPECT_EQ(left.slots[0].boardCode, 50);

    // This object decides which half the next identification sees. Agent slots 9 and 10 then
    // appear as library slots 1 and 2, where the left half had nothing in slot 2.
    Extend("swAgent.17.0 string 8000");
    EXPECT_TRUE(HasImage(BytesOf(left.slots[2]), ""));
    const HARDWAREINFO right = Identify();
    EXPECT_EQ(right.switchType, 6);
    EXPECT_EQ(right.class2Ports, 32);
    EXPECT_TRUE(HasImage(BytesOf(right.slots[1]), "01 02 02 01 00 18 18 2e"));
    EXPECT_TRUE(HasImage(BytesOf(right.slots[2]), "02 04 02 01 01 08 08 20"));

    // A half that cannot be read is taken for the left one, whatever went wrong.
    for (const simnet::Fault fault : {simnet::Fault::Drop, simnet::Fault::GenErr}) {
        // The switch still describes the right half, which gave 6 above, so a 5 can come only from
        // the fallback.
        network.GetFaults().Fail(2, fault);
        EXPECT_EQ(Identify().switchType, 5);
    }
}

TEST_F(Hardware, TheLastBoardMayEndTheComponentTable) {
    Switch().RemoveRow("swComponent", {4, 1, 0});
    EXPECT_EQ(Identify().boardCount, 3);
}

// Each kind of failure has its own code: -22 for a foreign object identifier, -42 for a missing
// object, -33 for silence. The missing object brings two boxes, the SNMP error and then the
// explanation.
TEST_F(Hardware, ExplainsAHostThatIsNoSwitchOrSilentAndCachesNothing) {
    HARDWAREINFO hardware;
    Extend("swSystem.2.0 oid enterprises.32473.1");
    EXPECT_EQ(Call(GETHARDWAREINFO, hardware), -22);
    EXPECT_EQ(hardware.switchType, 255);
    EXPECT_THAT(TakeBoxes(), ElementsAre(HasSubstr("(127.0.10.1) does\nnot appear to be")));

    Extend("remove swChassis");
    EXPECT_EQ(Call(GETHARDWAREINFO, hardware), -42);
    EXPECT_THAT(TakeBoxes(), ElementsAre(HasSubstr("NOSUCHNAME"), HasSubstr("not appear to be")));

    Switch().SetSilent(true);
    EXPECT_EQ(Call(GETHARDWAREINFO, hardware), -33);
    EXPECT_THAT(TakeBoxes(), ElementsAre(HasSubstr("(127.0.10.1)\ndid not respond.")));
    // A failed identification must leave no cache behind, or later calls could take the host for a
    // known switch.
    EXPECT_EQ(session->shadow, nullptr);
}

TEST_F(Hardware, TheIfIndexMapLastsFifteenSecondsFromItsLastUse) {
    Identify();
    const auto requestsAfter = [this](Duration pause) {
        Wait(pause);
        // Cleared after the pause, so that the count covers just the one statistics call.
        network.ClearRequests();
        ENETPORTSTATS stats;
        EXPECT_EQ(Call(GETETHERNETSTATS, stats, 0), 1);
        return network.Requests().size();
    };
    // Fifteen requests mean that the map was read again, one that it was reused. The third call
    // comes 25 seconds after the reading but exactly 15 after the last use, and still reuses it;
    // 16 seconds of rest are too many.
    EXPECT_EQ(requestsAfter(60s), 15U);
    EXPECT_EQ(requestsAfter(10s), 1U);
    EXPECT_EQ(requestsAfter(15s), 1U);
    EXPECT_EQ(requestsAfter(16s), 15U);
}

using System = SwitchTest;

// A manager may read them through the session.
TEST_F(System, TheCacheBeginsWithTheHardwareAndTheSystem) {
    const HARDWAREINFO hardware = Identify();
    const SYSTEMCONFIG system = Read(GETSYSTEMINFO);
    const auto* block = static_cast<const BYTE*>(session->shadow);
    EXPECT_TRUE(SameBytes({block, sizeof(hardware)}, BytesOf(hardware)));
    // Fixes the layout: the system record follows the hardware record without a gap. A field put
    // before or between them would shift what a manager reads.
    EXPECT_TRUE(SameBytes({block + sizeof(hardware), sizeof(system)}, BytesOf(system)));
}

TEST_F(System, ANewSessionJoinsTheCacheOfItsHost) {
    Identify();
    SYSTEMCONFIG system = Read(GETSYSTEMINFO);
    CSNMPCOMM later(kAddress, "tavorn", "private");
    CSNMPCOMM otherHost("127.0.10.2", "tavorn", "private");
    HARDWAREINFO hardware;
    // Identifying the host is enough to join: this session has not read the system record itself,
    // and its SET below is accepted nevertheless.
    ASSERT_EQ(GETHARDWAREINFO({}, &later, &hardware), 1);

    CopyText(system.sysContact, "noc");
    EXPECT_EQ(SETSYSTEMINFO({}, &later, &system), 1);
    // Sends nothing, because the shared cache already holds the contact that the other session
    // wrote. The change flag seen through this session is set all the same.
    EXPECT_EQ(Call(SETSYSTEMINFO, system), 1);
    EXPECT_THAT(TakeSets(), ElementsAre("swSystem 4='noc'"));
    EXPECT_EQ(*session->changedFlag, 1);
    EXPECT_EQ(*session->majorChangeFlag, 0);
    EXPECT_EQ(SETSYSTEMINFO({}, &otherHost, &system), swresult::kNotRead);
}

TEST_F(System, LeavesAloneWhatItDoesNotReadAndEndsEveryText) {
    Extend("swSystem.2.0 oid enterprises.930.1.3\n remove swConfig.25\n remove swConfig.19");
    Switch().Set("swSystem.5.0", snmp::Value::Text(std::string(300, 'n')));
    Identify();
    SYSTEMCONFIG system;
    // Filled with ones so that untouched bytes show. The options end as 0xFC: the two low bits
    // were cleared and the other six kept what the caller had.
    std::ranges::fill(BytesOf(system), 0xFF);
    ASSERT_EQ(Call(GETSYSTEMINFO, system), 1);
    EXPECT_EQ(system.sysName, std::string(255, 'n'));
    EXPECT_STREQ(system.sysContact, "operations");
    EXPECT_EQ(system.options, 0xFC);
    EXPECT_EQ(BYTE(system.password[15]), 0xFF);
}

TEST_F(System, SendsAChangedPasswordAsALogin) {
    Identify();
    SYSTEMCONFIG system = Read(GETSYSTEMINFO);
    std::ranges::fill(system.password, 'p');  // the whole field, without an end
    EXPECT_EQ(Call(SETSYSTEMINFO, system), 1);
    EXPECT_THAT(TakeSets(), ElementsAre("swConfig 13=03" + HexText(BytesOf(system.password))));
    Refuse("swConfig.13");
    // The record equals the one just written, yet the password goes out again; otherwise there
    // would be nothing to refuse.
    EXPECT_EQ(Call(SETSYSTEMINFO, system), 6);
}

TEST_F(System, LogsInAndOutWithoutABox) {
    EXPECT_EQ(GETLOGIN({}, &*session), 0);
    EXPECT_EQ(SETLOGIN({}, &*session, kLogIn, "abc"), 1);
    EXPECT_EQ(GETLOGIN({}, &*session), 1);
    EXPECT_EQ(SETLOGIN({}, &*session, 4, "abc"), -22);
    EXPECT_EQ(SETLOGIN({}, &*session, kLogOut, nullptr), 1);
    EXPECT_EQ(SETLOGIN({}, &*session, kLogIn, std::string(49, 'x').c_str()),
              swresult::kBadArgument);
    EXPECT_THAT(TakeSets(),
                ElementsAre("swConfig 13=02616263", "swConfig 13=01", "swConfig 13=01"));
    // The longest password accepted is 48 characters. The one of 49 above fails with kBadArgument.
    EXPECT_EQ(SETLOGIN({}, &*session, kLogIn, std::string(48, 'x').c_str()), 1);

    Switch().CheckSet("swConfig.13", [](const auto&) { return snmp::ErrorStatus::BadValue; });
    EXPECT_EQ(SETLOGIN({}, &*session, kLogIn, "wrong"), 7);
    Switch().SetSilent(true);
    EXPECT_EQ(SETLOGIN({}, &*session, kLogIn, "abc"), -5);
    EXPECT_EQ(GETLOGIN({}, &*session), -33);
    EXPECT_THAT(TakeBoxes(), IsEmpty());
}

TEST_F(System, AResetNeedsNoAnswerButMustNotBeRefused) {
    EXPECT_EQ(SETDEFAULT({}, &*session, -2), 1);
    // The outage swallows the answers to the reset. The request goes out twice, the call gives up
    // after six seconds, and it still reports success, since a switch that restarts cannot be
    // expected to answer.
    network.GetFaults().Fail(1, simnet::Fault::Outage);
    const Instant start = Now();
    EXPECT_EQ(SETRESETBOX({}, &*session), 1);
    EXPECT_EQ(Now() - start, 6s);
    EXPECT_THAT(TakeSets(), ElementsAre("swConfig 7=-2", "swAgent 1=5", "swAgent 1=5"));
    EXPECT_THAT(TakeBoxes(), IsEmpty());

    // Without this the outage would hide the refusal, and silence counts as success here. The box
    // shows the code as 16 bits too: 65536 - 45 is 0xFFD3.
    network.GetFaults().Clear();
    Refuse("swAgent.1");
    EXPECT_EQ(SETRESETBOX({}, &*session), -45);
    EXPECT_THAT(TakeBoxes(),
                Contains("Box Reset ERROR: The switch reset failed!  (rc= -45 - 0xFFD3)"));
}

TEST_F(System, AShortVersionLeavesItsLastNumbersZero) {
    Extend("swAgent.10.0 string \"v3.1\"");
    Identify();
    const SYSTEMSTATS stats = Read(GETSYSTEMSTATS);
    // HasImage also demands zeros in the rest of the field, so numbers missing from the text must
    // be cleared and not left as they were.
    EXPECT_TRUE(HasImage(stats.version, "03 01"));
}

}  // namespace
}  // namespace marquent
