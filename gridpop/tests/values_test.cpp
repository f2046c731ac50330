// Walks, counters, formulas and row names.
#include "gridpop/tests/grid_test.h"
#include "host/objhelp/mib_value.h"

namespace marquent {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

using Values = GridTest;

TEST_F(Values, AWalkInPartsEndsWithTheRowsOfAllOfThemAndThenShowsItself) {
    ASSERT_EQ(Open(), 0);
    server.TakeLog();
    AnswerRows(kTable0, Ports({{1, 10}, {2, 20}}), XltrStatus::BlockFull);
    AnswerRows(kTable0, Ports({{3, 30}}), XltrStatus::BlockFull);
    EXPECT_FALSE(IsWindowVisible(PopupWindows().at(0)));
    EXPECT_TRUE(sheet.received.empty());
    AnswerRows(kTable0, Ports({{4, 40}}));

    EXPECT_TRUE(IsWindowVisible(PopupWindows().at(0)));
    EXPECT_THAT(server.TakeLog(), ElementsAre("WM_SUBMIT 0007"));
    ASSERT_THAT(SheetCommands(), Contains(SheetCommand::Register));
    const std::vector<Row> rows = SheetRows();
    ASSERT_EQ(rows.size(), 4U);
    // The first round has no change to show yet, and each port has a quarter of the speeds.
    EXPECT_THAT(rows[2], ElementsAre("Port 3", "port 3", "30", "0.000", "25.000"));

    // The next walk replaces the rows; a shorter one drops the rest.
    AnswerRows(kTable0, Ports({{1, 15}, {2, 20}}));
    EXPECT_THAT(SheetRows(), ElementsAre(ElementsAre("Port 1", "port 1", "15", "5.000", "50.000"),
                                         ElementsAre("Port 2", "port 2", "20", "0.000", "50.000")));
}

TEST_F(Values, ACounterThatWrapsMovesOnModulo2To32AndDeltaModeShowsOnlyAmountsMoved) {
    ASSERT_EQ(Open(), 0);
    AnswerRows(kTable0, Ports({{1, 4294967290}}));
    AnswerRows(kTable0, Ports({{1, 5}}));
    EXPECT_EQ(SheetRows().at(0).at(3), "11.000");

    user.ClickToolButton(PopupWindows().at(0), kResetButton);
    EXPECT_THAT(SheetRows().at(0), ElementsAre("Port 1", "port 1", "0", "0.000", "0.000"));
    AnswerRows(kTable0, Ports({{1, 25}}));
    AnswerRows(kTable0, Ports({{1, 30}}));
    // The name is a text and the index no counter: both stay as they are. Formulas see how far
    // each object has moved, and a reset clears only the counters.
    EXPECT_THAT(SheetRows().at(0), ElementsAre("Port 1", "port 1", "25", "5.000", "100.000"));
}

// A speed that the site counts as a counter is reset with the counters, and then shows how far it
// has moved, though the agent gives it as a gauge.
TEST_F(Values, DeltaModeShowsTheDeltaOfEveryNumberAndKeepsTexts) {
    SetSetting("POPUP.INI", "Display Datatype", "ifSpeed", "9");
    SetSetting("TEST.INI", "Ports", "ItemCount", "5");
    SetSetting("TEST.INI", "Ports", "I4", "Speed,O3");
    ASSERT_EQ(Open(), 0);
    AnswerRows(kTable0, Ports({{1, 10}}));
    user.ClickToolButton(PopupWindows().at(0), kResetButton);
    AnswerRows(kTable0, {{"1", "port 1", "25", "1000400"}});
    EXPECT_THAT(SheetRows().at(0),
                ElementsAre("Port 1", "port 1", "15", "15.000", "100.000", "400"));
}

TEST_F(Values, ANegativeNumberKeepsItsSignAndASmallRateSumIsShownUnscaled) {
    SetSetting("TEST.INI", "Ports", "F0", "0 - O2 / 4");
    SetSetting("TEST.INI", "Ports", "F1", "O2 / 10;TableRate");
    ASSERT_EQ(Open(), 0);
    AnswerRows(kTable0, Ports({{1, 1}, {2, 3}}));
    AnswerRows(kTable0, Ports({{1, 1}, {2, 3}}));
    EXPECT_THAT(SheetRows(), ElementsAre(ElementsAre("Port 1", "port 1", "1", "-0.250", "0.100"),
                                         ElementsAre("Port 2", "port 2", "3", "-0.750", "0.300")));
}

TEST_F(Values, RowsOfAnotherSourceIndexAreLeftOutAndTheRestNamedByItsParts) {
    SetSetting("TEST.INI", "Ports", "SrcIndexKey", "3");
    SetSetting("TEST.INI", "Ports", "EncodeFactor", "4");
    SetSetting("TEST.INI", "Ports", "IndexDesc", "Slot O0,O0,O0");
    ASSERT_EQ(Open(), 0);
    // 3 x 100000 + (slot 2 x 4 + 1) x 1000 + 7. A part of 0 is left out with its comma.
    AnswerRows(kTable0, Ports({{309007, 1}, {401001, 2}, {309000, 3}}));
    const std::vector<Row> rows = SheetRows();
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0][0], "Slot 2,1,7");
    EXPECT_EQ(rows[1][0], "Slot 2,1");
}

TEST_F(Values, AWalkThatFailsOnItsWayKeepsTheRowsThatItDidNotReach) {
    ASSERT_EQ(Open(), 0);
    AnswerRows(kTable0, Ports({{1, 10}, {2, 20}, {3, 30}}));
    AnswerRows(kTable0, Ports({{1, 11}}), XltrStatus::BlockFull);
    Fail(kTable0, XltrStatus::TimeOut);
    std::vector<Row> rows = SheetRows();
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0][2] + " " + rows[2][2], "11 30");

    // The next walk starts afresh.
    AnswerRows(kTable0, Ports({{1, 12}, {2, 22}}));
    rows = SheetRows();
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0][2] + " " + rows[1][2], "12 22");
}

// A row that the walk leaves out, for its source index, takes neither the place nor the counters
// of the row after it.
TEST_F(Values, ARowLeftOutOfAWalkChangesNoOtherRow) {
    SetSetting("TEST.INI", "Ports", "SrcIndexKey", "3");
    ASSERT_EQ(Open(), 0);
    AnswerRows(kTable0, Ports({{301001, 10}, {401001, 90}, {302001, 20}, {303001, 30}}));
    AnswerRows(kTable0, Ports({{301001, 11}, {401001, 95}, {302001, 25}, {303001, 33}}));
    std::vector<Row> rows = SheetRows();
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_THAT(rows[1], ElementsAre("Port 2", "port 302001", "25", "5.000", "33.333"));

    // A walk that fails on its way keeps the rows beyond the last that it brought.
    AnswerRows(kTable0, Ports({{301001, 12}, {401001, 99}}), XltrStatus::BlockFull);
    Fail(kTable0, XltrStatus::TimeOut);
    rows = SheetRows();
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0][0] + " " + rows[0][2], "Port 1 12");
    EXPECT_EQ(rows[1][0] + " " + rows[1][2], "Port 2 25");
    EXPECT_EQ(rows[2][0] + " " + rows[2][2], "Port 3 33");
}

TEST_F(Values, APartThatDoesNotDecodeSpoilsItsWalkUntilTheWalksEnd) {
    ASSERT_EQ(Open(), 0);
    AnswerRows(kTable0, Ports({{1, 10}, {2, 20}}));
    server.TakeLog();
    // A part of one row whose name fills its field and has no end.
    const OwnedRequest part(hCopyMIBSvcHandle(server.requests.at(kTable0).Handle()));
    {
        const MibReplyView reply(part.Handle());
        const MibTemplate& layout = reply.Template();
        const FieldDescriptor& count = *layout.RowCountField();
        WriteLittleEndian(reply.Prefix().subspan(count.offset, count.width), 1);
        for (size_t column = 0; column < layout.Objects().size(); ++column) {
            const MibObjectRecord& object = layout.Objects()[column];
            const Bytes field = reply.ValueArea().subspan(object.valueOffset, object.length);
            if (TextOf(object.name) == "ifDescr")
                std::ranges::fill(field, BYTE{'x'});
            else
                ASSERT_TRUE(StoreMibValue(object, Ports({{3, 30}})[0][column], field));
        }
        LockedBlock(part.Handle()).As<XLTRREQUEST>()->status = XltrStatus::BlockFull;
    }
    Call<IxService>("IXRANGESERVICE", kTable0, part.Handle());
    RunPending();
    AnswerRows(kTable0, Ports({{4, 40}}));

    // The round ended once, with the last part, and kept the rows of the walk before.
    const HWND bar = GetDlgItem(PopupWindows().at(0), 0xE801);
    EXPECT_THAT(user.Repaint(bar), Contains("Bad parsing"));
    EXPECT_EQ(SheetRows().size(), 2U);
    AnswerRows(kTable0, Ports({{5, 50}}));
    EXPECT_THAT(SheetRows(), ElementsAre(Contains("Port 5")));
}

// The status box says why a poll failed, also when the server tells of it alone.
TEST_F(Values, AFailedPollKeepsTheRowsAndSaysWhyInTheStatusBox) {
    ASSERT_EQ(Open(), 0);
    AnswerRows(kTable0, Ports({{1, 10}}));
    Fail(kTable0, XltrStatus::TimeOut);
    EXPECT_EQ(SheetRows().size(), 1U);
    const HWND window = PopupWindows().at(0);
    const HWND bar = GetDlgItem(window, 0xE801);
    EXPECT_EQ(StatusBoxText(window), "Time out");
    EXPECT_EQ(VirtualUser::Pixel(bar, {8, 6}), RGB(255, 0, 0));
    EXPECT_THAT(SheetRows().at(0), Not(Contains("Time out")));

    Call<IxPollStatusChange>("IXPOLLSTATUSCHANGE", kTable0, POLLST_MIBSERVER | 3 << 8);
    EXPECT_EQ(StatusBoxText(window), "MIB server error (3)");
    Call<IxPollStatusChange>("IXPOLLSTATUSCHANGE", kTable0, POLLST_OK);
    EXPECT_EQ(VirtualUser::Pixel(bar, {8, 6}), RGB(0, 255, 0));
    EXPECT_EQ(StatusBoxText(window), "");
    EXPECT_THAT(user.Repaint(bar), Not(Contains(HasSubstr("error"))));
}

TEST_F(Values, RowsWithoutAColumnAreShownAndTheStatusBarNamesIt) {
    ASSERT_EQ(Open(), 0);
    AnswerRows(kTable0, Ports({{1, 10}, {2, 20}}), XltrStatus::Ok, {2});
    EXPECT_EQ(SheetRows().size(), 2U);
    const HWND popup = PopupWindows().at(0);
    const HWND bar = GetDlgItem(popup, 0xE801);
    EXPECT_EQ(StatusBoxText(popup), "Not given: ifInOctets");
    EXPECT_EQ(VirtualUser::Pixel(bar, {8, 6}), RGB(255, 0, 0));

    AnswerRows(kTable0, Ports({{1, 11}, {2, 21}}));
    EXPECT_EQ(StatusBoxText(popup), "");
    EXPECT_EQ(VirtualUser::Pixel(bar, {8, 6}), RGB(0, 255, 0));
}

// The walk leaves a cell that the agent did not give zero, and marks its column. The cell shows
// that, its counter goes on from the value that the agent last gave, and a formula that reads it
// has no result.
TEST_F(Values, ACellThatTheAgentDidNotGiveIsNeitherShownNorCounted) {
    ASSERT_EQ(Open(), 0);
    AnswerRows(kTable0, Ports({{1, 10}, {2, 20}}));
    AnswerRows(kTable0, Ports({{1, 15}, {2, 25}}));
    const Row withoutOctets = {"2", "port 2", "0", "1000000"};
    AnswerRows(kTable0, {Ports({{1, 18}})[0], withoutOctets}, XltrStatus::Ok, {2});
    EXPECT_THAT(SheetRows(),
                ElementsAre(ElementsAre("Port 1", "port 1", "18", "3.000", "50.000"),
                            ElementsAre("Port 2", "port 2", "not given", "not given", "50.000")));
    EXPECT_EQ(StatusBoxText(PopupWindows().at(0)), "Not given: ifInOctets");

    AnswerRows(kTable0, Ports({{1, 20}, {2, 31}}));
    EXPECT_THAT(SheetRows().at(1), ElementsAre("Port 2", "port 2", "31", "6.000", "50.000"));

    user.ClickToolButton(PopupWindows().at(0), kResetButton);
    AnswerRows(kTable0, {Ports({{1, 22}})[0], withoutOctets}, XltrStatus::Ok, {2});
    AnswerRows(kTable0, Ports({{1, 23}, {2, 35}}));
    EXPECT_THAT(SheetRows(), ElementsAre(ElementsAre("Port 1", "port 1", "3", "1.000", "50.000"),
                                         ElementsAre("Port 2", "port 2", "4", "4.000", "50.000")));

    // A column that the agent never gives is given in no row, and counts in no sum.
    AnswerRows(kTable0, {{"1", "port 1", "24", "0"}, {"2", "port 2", "36", "0"}}, XltrStatus::Ok,
               {3});
    for (const Row& row : SheetRows())
        EXPECT_EQ(row.back(), "not given") << row[0];
    EXPECT_EQ(StatusBoxText(PopupWindows().at(0)), "Not given: ifSpeed");
    EXPECT_THAT(Saved(), HasSubstr("\tnot given\r\n"));
}

TEST_F(Values, TheStatusNamesWhatTheAgentDidNotGiveInAnyTable) {
    WriteFile("TWO.INI", R"(
[General]
TagCount=2
[Formula Map]
GENERIC:1.0:Device:*=W-
[W-0]
ObjectCount=1
O0=sysName
ItemCount=1
[W-1]
GetTable=Yes
ObjectCount=2
O0=ifIndex
O1=ifInOctets
ItemCount=2
)");
    ASSERT_EQ(Open("TWO.INI"), 0);
    Answer(kTable0, {"core"});
    AnswerRows(wRequestID(kPopup, 1), {{"1", "0"}, {"2", "7"}}, XltrStatus::Ok, {1});
    EXPECT_EQ(StatusBoxText(PopupWindows().at(0)), "Not given: ifInOctets");
}

}  // namespace
}  // namespace marquent
