// The definition reader, as IXCREATEPOPUP and the sheet program see it.
#include "gridpop/tests/grid_test.h"
#include "host/objgate/objgate.h"
#include "host/tarsik/tarsik.h"

namespace marquent {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Definitions : public GridTest {
protected:
    // The tables that the server was asked to poll, by their request ids.
    std::vector<std::string> Added() {
        std::vector<std::string> added;
        for (const std::string& line : server.TakeLog()) {
            if (line.starts_with(kAddPopupMessage))
                added.push_back(line.substr(kAddPopupMessage.size() + 1, 4));
        }
        return added;
    }

    void WriteTable(std::string_view section, std::string_view objects) {
        WriteFile("TABLES.INI", Format("[General]\nTagCount=3\n[Formula Map]\n"
                                       "GENERIC:1.0:Device:*=P-\n%s",
                                       FileText("TABLES.INI").c_str()));
        SetSetting("TABLES.INI", section, "ObjectCount", "1");
        SetSetting("TABLES.INI", section, "O0", objects);
        SetSetting("TABLES.INI", section, "ItemCount", "1");
    }
};

TEST_F(Definitions, TablesAreTheSectionsOfAPrefixUpToTheFirstWithoutObjects) {
    WriteFile("TABLES.INI", "");
    WriteTable("P-0", "sysName");
    WriteTable("P-1", "sysContact");
    EXPECT_EQ(Open("TABLES.INI"), 0);
    EXPECT_THAT(Added(), ElementsAre("0007", "1007"));

    // Without a dash there is one table, whatever the count.
    WriteTable("Solo", "sysName");
    SetSetting("TABLES.INI", "Formula Map", "GENERIC:1.0:Device:*", "Solo");
    SetSetting("TABLES.INI", "General", "TagCount", "9");
    EXPECT_EQ(Open("TABLES.INI"), 0);
    EXPECT_THAT(Added(), ElementsAre("0007"));
}

TEST_F(Definitions, RefusesWhatNamesATableOrAnOperandThatIsNotThere) {
    const struct {
        const char* key;
        const char* value;
        int result;
    } cases[] = {
        {"I2", "Change,F7", POPERR_DEFINITION},  // formula 7 of 2
        {"I0", "Name,O4", POPERR_DEFINITION},    // object 4 of 4
        {"I0", "Name,O-1", POPERR_DEFINITION},   // no object has a negative number
        {"I2", "Change,F-1", POPERR_DEFINITION},
        {"F0", "delta(O9)", POPERR_DEFINITION},       // beyond the objects and formulas
        {"F0", "delta(O2", POPERR_DEFINITION},        // no formula
        {"F0", ";TableRate", 0},                      // a rate kind alone
        {"ItemCount", "5", POPERR_DEFINITION},        // column 4 shows object 4 of 4
        {"IndexDesc", "Port O5", POPERR_DEFINITION},  // a row name of object 5
        {"IndexDesc", "Port O-1", POPERR_DEFINITION},
        {"IndexOffset", "6", POPERR_DEFINITION},
        // A key whose walk would end beyond the greatest source index.
        {"SrcIndexKey", "21474", POPERR_DEFINITION},
        {"SrcIndexKey", "21473", 0},
        {"O3", "", POPERR_NOFORMULAMAP},  // a missing object
        {"O3", "noSuchObject", POPERR_MIB},
        {"ObjectCount", "0", POPERR_DEFINITION},
    };
    for (const auto& each : cases) {
        WriteFile("TEST.INI", kPortsDefinition);
        SetSetting("TEST.INI", "Ports", each.key, each.value);
        EXPECT_EQ(Open(), each.result) << each.key << "=" << each.value;
        if (each.result == 0)
            Call<IxDestroyPopup>("IXDESTROYPOPUP", kPopup);
        EXPECT_THAT(PopupWindows(), IsEmpty());
    }
    // A count above three that names fewer tables is as good as three; a popup holds three
    // tables, and leaves out a fourth.
    server.TakeLog();
    WriteFile("TABLES.INI", "");
    WriteTable("P-0", "sysName");
    SetSetting("TABLES.INI", "General", "TagCount", "4");
    EXPECT_EQ(Open("TABLES.INI"), 0);
    EXPECT_THAT(Added(), ElementsAre("0007"));
    Call<IxDestroyPopup>("IXDESTROYPOPUP", kPopup);
    for (const char* section : {"P-1", "P-2", "P-3"})
        WriteTable(section, "sysName");
    SetSetting("TABLES.INI", "General", "TagCount", "4");
    EXPECT_EQ(Open("TABLES.INI"), 0);
    EXPECT_THAT(Added(), ElementsAre("0007", "1007", "2007"));
    Call<IxDestroyPopup>("IXDESTROYPOPUP", kPopup);
    EXPECT_THAT(PopupWindows(), IsEmpty());
    // No entry for the agent at all.
    SetSetting("TEST.INI", "Formula Map", "GENERIC:1.0:Device:*", "");
    EXPECT_EQ(Open(), POPERR_NOFORMULAMAP);
}

TEST_F(Definitions, AGroupTableReadsTheObjectsOfTheShownGroups) {
    WriteFile("GROUPS.INI", R"(
[Formula Map]
GENERIC:1.0:Device:*=Groups
[Groups]
GroupObjectCount=2
O00=sysName
O01=sysContact
O20=sysLocation  @0
O21=sysServices
GroupDesc=Name,Unused,Place
ItemCount=2
I0=First,O0
I1=Second,O1
)");
    POPBROKER descriptor = Descriptor("GROUPS.INI");
    descriptor.iLine = 0x0005;
    ASSERT_EQ(Create(kPopup, descriptor), 0);
    const MibReplyView request(server.requests.at(kTable0).Handle());
    std::vector<std::string> names;
    for (const MibObjectRecord& object : request.Template().Objects())
        names.emplace_back(TextOf(object.name));
    EXPECT_THAT(names, ElementsAre("sysName", "sysContact", "sysLocation", "sysServices"));

    Answer(kTable0, {"gateway", "ops", "hall", "72"});
    EXPECT_EQ(sheet.received.at(0).data, "gateway\tops\nhall\t72\n");
    EXPECT_EQ(sheet.received.at(0).text2, "Name\tPlace\t");
}

// A column with a comma but neither an object nor a formula after it has no operand: a table of
// one line shows the device's name there.
TEST_F(Definitions, AColumnWithoutAnOperandShowsTheDeviceName) {
    WriteFile("ONE.INI", R"(
[Formula Map]
GENERIC:1.0:Device:*=One
[One]
ObjectCount=1
O0=sysName
IndexDesc=System
ItemCount=3
I0=Name,O0
I1=Device,
I2=Kind/of device,X1
)");
    ASSERT_EQ(Open("ONE.INI"), 0);
    Answer(kTable0, {"gateway"});
    char device[40] = {};
    vGetDeviceName(Descriptor().stDesc.ulDeviceDBID, device);
    ASSERT_STRNE(device, "");
    EXPECT_EQ(sheet.received.at(0).text1, "Name\tDevice\tKind");
    EXPECT_EQ(sheet.received.at(0).data, Format("gateway\t%s\t%s\n", device, device));
}

TEST_F(Definitions, ColumnsAreAtMostTwelve) {
    SetSetting("TEST.INI", "Ports", "ItemCount", "20");
    for (int j = 4; j < 20; ++j)
        SetSetting("TEST.INI", "Ports", Format("I%d", j), Format("C%d,O1", j));
    ASSERT_EQ(Open(), 0);
    AnswerRows(kTable0, Ports({{1, 5}}));
    EXPECT_EQ(Split(sheet.received.at(0).text1, '\t').size(), 12U);
    EXPECT_EQ(SheetRows().at(0).size(), 13U);
}

}  // namespace
}  // namespace marquent

namespace marquent {
namespace {

using ::testing::ElementsAre;

using Exports = Definitions;

TEST_F(Exports, ARefusedTableEndsThePopupAndEveryCommandReachesEachTable) {
    WriteFile("TABLES.INI", "");
    WriteTable("P-0", "sysName");
    WriteTable("P-1", "sysContact");
    WriteTable("P-2", "sysLocation");
    EXPECT_EQ(Call<IxCreatePopup>("IXCREATEPOPUP", kPopup, HWND{}, HGLOBAL{}), POPERR_BADARG);
    // Its tables' request ids would give it up.
    EXPECT_EQ(Create(0x1007, Descriptor("TABLES.INI")), POPERR_BADARG);

    server.accepts = false;
    EXPECT_EQ(Open("TABLES.INI"), POPERR_REFUSED);
    EXPECT_EQ(Call<IxGetCount>("IXGETCOUNT"), 0);
    server.accepts = true;
    server.TakeLog();

    ASSERT_EQ(Open("TABLES.INI"), 0);
    EXPECT_EQ(Call<IxGetCount>("IXGETCOUNT"), 1);
    for (const WORD table : {0x0007, 0x1007, 0x2007})
        Answer(table, {"x"});
    Call<IxPollStatusChange>("IXPOLLSTATUSCHANGE", WORD{0x2007}, WORD{POLLST_TIMEOUT});
    server.TakeLog();
    user.ClickToolButton(PopupWindows().at(0), kValidateButton);
    EXPECT_THAT(server.TakeLog(),
                ElementsAre("WM_SUBMIT 0007", "WM_SUBMIT 1007", "WM_SUBMIT 2007"));

    // The sheet gets one line for each table, and Print the popup's title.
    EXPECT_EQ(sheet.received.at(0).data, "x\nx\nx\n");
    user.ClickToolButton(PopupWindows().at(0), kPrintButton);
    EXPECT_EQ(sheet.received.back().request.wCmd, SheetCommand::Print);
    EXPECT_EQ(sheet.received.back().text1, "Popup - sample");

    EXPECT_EQ(Call<IxDestroyPopup>("IXDESTROYPOPUP", kPopup), 0);
    EXPECT_THAT(server.TakeLog(), ElementsAre("WM_DELETE_POPUP 0007", "WM_DELETE_POPUP 1007",
                                              "WM_DELETE_POPUP 2007"));
    EXPECT_EQ(Call<IxGetCount>("IXGETCOUNT"), 0);
    EXPECT_EQ(sheet.received.back().request.wCmd, SheetCommand::Unregister);
}

}  // namespace
}  // namespace marquent

namespace marquent {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

using GroupBars = Definitions;

// Column g of a GroupRate gives each group's object g as a share of all groups' objects g; the
// other columns show each group's own values.
TEST_F(GroupBars, AGroupTableChartsEachGroupsOwnObjectsAndSharesOfAGroupRate) {
    WriteFile("GROUPS.INI", R"(
[General]
Display=GroupBar
[Formula Map]
GENERIC:1.0:Device:*=Groups
[Groups]
GroupObjectCount=2
O00=ifMtu
O01=ifSpeed
O10=ifInOctets
O11=ifOutOctets
O20=ifInErrors
O21=ifOutErrors
GroupDesc=Near,Far,Farther
FormulaCount=1
F0=;GroupRate
ItemCount=2
I0=First,O0
I1=Share,F0
)");
    POPBROKER descriptor = Descriptor("GROUPS.INI");
    descriptor.iLine = 0x0007;
    ASSERT_EQ(Create(kPopup, descriptor), 0);
    Answer(kTable0, {"3", "2", "5", "3", "7", "5"});
    EXPECT_TRUE(sheet.received.empty());
    ASSERT_FALSE(chart.received.empty());
    EXPECT_THAT(chart.received.back().groupNames, ElementsAre("Near", "Far", "Farther"));
    EXPECT_THAT(chart.received.back().values,
                Pointwise(FloatNear(1e-4), {3.0F, 20.0F, 5.0F, 30.0F, 7.0F, 50.0F}));

    // A sum of 1 or less gives no shares.
    Answer(kTable0, {"3", "0", "5", "1", "7", "0"});
    EXPECT_THAT(chart.received.back().values, ElementsAre(3, 0, 5, 0, 7, 0));
}

TEST_F(GroupBars, TheLastPopupToCloseInAShutdownLetsTheLibraryGo) {
    ASSERT_EQ(Open(), 0);
    AnswerRows(kTable0, Ports({{1, 10}}));
    server.TakeLog();
    BroadcastShutdown();
    RunPending();
    EXPECT_THAT(server.TakeLog(), Contains("WM_FREE_DLL 0001"));
    EXPECT_EQ(Call<IxGetCount>("IXGETCOUNT"), 0);
}

}  // namespace
}  // namespace marquent
