// The sheet and chart programs' requests, Save, and the commands a row menu starts.
#include <cmath>

#include "gridpop/row_command.h"
#include "gridpop/tests/grid_test.h"
#include "host/popbroker/popbroker.h"
#include "host/tarsik/tarsik.h"

namespace marquent {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Optional;

using Helpers = GridTest;

TEST_F(Helpers, ATableRegistersWithItsColumnKindsAndTheWindowTakesTheSizeThatItNeeds) {
    sheet.answer = [](SHEETREQ& request) {
        if (request.wCmd == SheetCommand::NeededSize)
            request = {.cx = 500, .cy = 90};
    };
    ASSERT_EQ(Open(), 0);
    const HWND window = PopupWindows().at(0);
    AnswerRows(kTable0, Ports({{1, 10}}));
    ASSERT_GE(sheet.received.size(), 2U);
    EXPECT_EQ(sheet.received[1].request.wCmd, SheetCommand::NeededSize);
    const FakeSheetProgram::Received& registered = sheet.received.at(0);
    EXPECT_EQ(registered.request.wStyle, kSheetStyleTable);
    EXPECT_EQ(registered.text1, "Name\tOctets\tChange\tShare");
    const SHEETREQ& request = registered.request;
    EXPECT_EQ(
        (std::vector<WORD>{request.rows[1], request.rows[2], request.rows[3], request.rows[4]}),
        (std::vector<WORD>{5, 3, 2, 2}));
    EXPECT_TRUE(chart.received.empty());

    // The content area then holds 500 x 90 and its sunken frame.
    EXPECT_GE(GetClientRect(window).Width(), 500 + 2 * 8);
    EXPECT_GE(GetClientRect(window).Height(), 90 + 2 * 8);

    // Two-column lists and unsorted tables have their own styles.
    SetSetting("TEST.INI", "General", "Display", "list2col");
    SetSetting("TEST.INI", "General", "Sort", "No");
    SetSetting("TEST.INI", "General", "GetTable", "No");
    SetSetting("TEST.INI", "Ports", "ObjectCount", "3");
    SetSetting("TEST.INI", "Ports", "IndexDesc", "");
    SetSetting("TEST.INI", "Ports", "ItemCount", "2");
    sheet.received.clear();
    ASSERT_EQ(Create(kPopup + 1, Descriptor()), 0);
    Answer(wRequestID(kPopup + 1, 0), {"3", "tab\there", "40"});
    EXPECT_EQ(sheet.received.at(0).request.wStyle, kSheetStyleTwoColumns | kSheetStyleUnsorted);
    EXPECT_EQ(sheet.received.at(0).data, "Name\ttab here\nOctets\t40\n");
}

TEST_F(Helpers, AGroupBarChartRegistersWithTheChartProgramOnly) {
    SetSetting("TEST.INI", "General", "Display", "GroupBar");
    SetSetting("TEST.INI", "Ports", "IndexDesc", "");
    ASSERT_EQ(Open(), 0);
    const std::vector<Row> rows = Ports({{1, 10}, {2, 30}});
    AnswerRows(kTable0, rows);
    EXPECT_TRUE(sheet.received.empty());
    ASSERT_FALSE(chart.received.empty());
    const FakeChartProgram::Received& registered = chart.received[0];
    EXPECT_EQ(registered.request.wCmd, ChartCommand::Register);
    EXPECT_EQ(registered.request.wKind, ChartKind::GroupBars);
    EXPECT_THAT(registered.names, ElementsAre("Name", "Octets", "Change", "Share"));
    EXPECT_THAT(registered.groupNames, ElementsAre("1", "2"));  // rows without names
    // Octets as they are, no change yet, and shares of the speeds.
    EXPECT_THAT(registered.values, ElementsAre(0, 10, 0, 50, 0, 30, 0, 50));
    // A cell that the agent did not give is no number, and neither is a formula that reads it.
    AnswerRows(kTable0, {rows[0], {"2", "port 2", "0", "1000000"}}, XltrStatus::Ok, {2});
    const std::vector<float>& holed = chart.received.back().values;
    ASSERT_EQ(holed.size(), 8U);
    EXPECT_TRUE(std::isnan(holed[5]) && std::isnan(holed[6]));
    EXPECT_EQ(holed[1] + holed[7], 60);

    // A rate whose sum is 1 or less is sent as it is.
    SetSetting("TEST.INI", "Ports", "F1", "O3 / 4000000;TableRate");
    ASSERT_EQ(Create(kPopup + 1, Descriptor()), 0);
    AnswerRows(wRequestID(kPopup + 1, 0), rows);
    EXPECT_FLOAT_EQ(chart.received.back().values.at(3), 0.25F);

    // The blocks grow with the table: 300 names are more than 1024 bytes.
    std::vector<Row> many;
    for (int index = 1; index <= 300; ++index)
        many.push_back(Ports({{index, DWORD(index)}}).front());
    ASSERT_EQ(Create(kPopup + 2, Descriptor()), 0);
    AnswerRows(wRequestID(kPopup + 2, 0), {many.begin(), many.begin() + 200},
               XltrStatus::BlockFull);
    AnswerRows(wRequestID(kPopup + 2, 0), {many.begin() + 200, many.end()});
    const FakeChartProgram::Received& large = chart.received.back();
    ASSERT_EQ(large.groupNames.size(), 300U);
    EXPECT_EQ(large.groupNames.back(), "300");
    EXPECT_EQ(large.values.at(299 * 4 + 1), 300);

    SendMessage(PopupWindows().at(0), WM_CLOSE);
    RunPending();
    EXPECT_EQ(chart.received.back().request.wCmd, ChartCommand::Unregister);
}

TEST_F(Helpers, ALargeTableIsShownAndSavedWholeAndADevicesTabsShiftNoCell) {
    std::vector<Row> rows;
    for (int index = 1; index <= 600; ++index)
        rows.push_back({std::to_string(index), Format("a long\tdescription\r\nof port %d", index),
                        std::to_string(index * 1000), "1000000"});
    ASSERT_EQ(Open(), 0);
    for (int round = 0; round < 2; ++round) {
        for (size_t first = 0; first < rows.size(); first += 200)
            AnswerRows(kTable0, {rows.begin() + first, rows.begin() + first + 200},
                       first + 200 < rows.size() ? XltrStatus::BlockFull : XltrStatus::Ok);
    }
    ASSERT_GT(sheet.received.back().data.size(), 8192U);
    const std::vector<Row> shown = SheetRows();
    ASSERT_EQ(shown.size(), 600U);
    EXPECT_THAT(shown[599], ElementsAre("Port 600", "a long description  of port 600", "600000",
                                        "0.000", "0.166"));

    const std::string saved = Saved();
    std::vector<std::string_view> lines = Split(saved, '\n');
    ASSERT_EQ(lines.size(), 602U);
    lines.pop_back();
    EXPECT_EQ(lines[0], "\tName\tOctets\tChange\tShare\r");
    for (const std::string_view line : lines)
        EXPECT_EQ(Split(line, '\t').size(), 5U) << line;
    EXPECT_EQ(lines[600], "Port 600\ta long description  of port 600\t600000\t0.000\t0.166\r");
}

TEST_F(Helpers, ASaveThatFailsSaysSoAndASaveReplacesAFileWhole) {
    ASSERT_EQ(Open(), 0);
    AnswerRows(kTable0, Ports({{1, 10}}));
    user.savePaths = {"nowhere/saved.tab"};
    user.ClickToolButton(PopupWindows().at(0), kSaveButton);
    ASSERT_FALSE(boxes.empty());
    EXPECT_THAT(boxes.back().text, ::testing::HasSubstr("Failed to write"));

    WriteFile("saved.tab", std::string(20000, 'x'));
    EXPECT_EQ(Saved(), "\tName\tOctets\tChange\tShare\r\nPort 1\tport 1\t10\t0.000\t100.000\r\n");
}

TEST_F(Helpers, ARowMenuOffersItsTablesEntriesAndAsksForTheSelectedRows) {
    ASSERT_EQ(Open(), 0);
    AnswerRows(kTable0, Ports({{1, 10}, {2, 20}, {3, 30}}));
    const HWND window = PopupWindows().at(0);
    sheet.received.clear();
    sheet.answer = [](SHEETREQ& request) {
        if (request.wCmd == SheetCommand::SelectedRows)
            request.rows[0] = 9;  // no such row: nothing is opened
    };
    user.menuChoices = {"Run"};
    SendMessage(window, RegisterWindowMessage(kSheetProgram.message), 0, MAKELONG(2, 0));
    RunPending();
    EXPECT_THAT(user.menus, Contains(ElementsAre("Trend", "Run")));
    EXPECT_THAT(SheetCommands(), Contains(SheetCommand::SelectedRows));

    // A click below the rows is no row's.
    user.menus.clear();
    SendMessage(window, RegisterWindowMessage(kSheetProgram.message), 0, MAKELONG(4, 0));
    RunPending();
    EXPECT_THAT(user.menus, IsEmpty());
}

TEST(RowCommand, IsTheConfiguredProgramWithOneArgumentForEachSwitch) {
    POPBROKER descriptor;
    iTextToNetAddr(descriptor.stAddr, "127.0.70.1");
    descriptor.stInst.bySlot = 3;
    descriptor.stInst.byPort = 12;
    descriptor.stInst.abyMacAddr = *gridpop::ParseMacText("02:00:00:AA:bb:0c");
    CopyText(descriptor.szWComm, "secret");
    using Arguments = std::vector<std::string>;
    EXPECT_THAT(gridpop::CommandArguments("CONFIG.EXE -n%s", descriptor),
                Optional(Arguments{"CONFIG.EXE", "-n127.0.70.1"}));
    EXPECT_THAT(gridpop::CommandArguments("CONFIG.EXE /q -m%s -p%d -s%d -w%s -n%s", descriptor),
                Optional(Arguments{"CONFIG.EXE", "/q", "-n127.0.70.1", "-wsecret", "-s3", "-p12",
                                   "-m020000aabb0c"}));
    EXPECT_THAT(gridpop::CommandArguments("PLAIN.EXE", descriptor),
                Optional(Arguments{"PLAIN.EXE"}));

    // A value cannot add an argument or a program; neither can an empty template.
    CopyText(descriptor.szWComm, "a b");
    EXPECT_EQ(gridpop::CommandArguments("CONFIG.EXE -w%s", descriptor), std::nullopt);
    CopyText(descriptor.szWComm, "x\";rm");
    EXPECT_EQ(gridpop::CommandArguments("CONFIG.EXE -w%s", descriptor), std::nullopt);
    EXPECT_EQ(gridpop::CommandArguments("-n%s", descriptor), std::nullopt);
    EXPECT_EQ(gridpop::ParseMacText("02:00:00:aa:bb"), std::nullopt);
}

}  // namespace
}  // namespace marquent

namespace marquent {
namespace {

TEST_F(Helpers, OptionsChangeTheIntervalOfEveryTableAndTheCounterMode) {
    ASSERT_EQ(Open(), 0);
    AnswerRows(kTable0, Ports({{1, 10}}));
    server.TakeLog();
    std::string title;
    bool listEnabled = true;
    user.OnNextDialog([&](HWND dialog) {
        title = GetWindowText(GetDlgItem(dialog, 200));
        listEnabled = IsWindowEnabled(GetDlgItem(dialog, kTablesList));
        user.Type(dialog, kIntervalEdit, "9");
        user.ClickButton(dialog, IDOK);  // refused: the dialog stays
        user.Type(dialog, kIntervalEdit, "30");
        user.ClickButton(dialog, kDeltaRadio);
        user.ClickButton(dialog, IDOK);
    });
    user.ClickToolButton(PopupWindows().at(0), kOptionsButton);
    EXPECT_EQ(title, "Ports - sample");
    EXPECT_FALSE(listEnabled);  // a popup of one table
    EXPECT_THAT(boxes, Contains(::testing::Field(&MessageBoxRequest::text,
                                                 "Please enter an integer between 10 and 32767.")));
    EXPECT_THAT(server.TakeLog(), ElementsAre("WM_CHANGE_POPUP 0007 3 30", "WM_SUBMIT 0007"));
}

}  // namespace
}  // namespace marquent

namespace marquent {
namespace {

using namespace std::chrono_literals;

constexpr char kThreePorts[] = R"(
device 127.0.72.1
    mib2.1.1.0 string "three ports"
    mib2.1.2.0 oid enterprises.32473
    mib2.1.3.0 ticks 1000+100/s
    table mib2.2.2.1
        columns integer string integer integer gauge mac
        column 7 integer rw 1..3
        columns 8:integer ticks
        columns 10:counter counter counter counter counter counter
        columns 16:counter counter counter counter counter gauge
        index 1
        for N 1 3
            row $N "port $N" 6 1500 100 02:00:00:72:01:0$N 1 1 0 10~5/s 0 0 0 0 0 20~5/s 0 0 0 0 0
        end
    end
end
)";

// The same ports, of an agent that has no ifSpeed.
constexpr char kThreePortsWithoutSpeed[] = R"(
device 127.0.72.1
    mib2.1.1.0 string "three ports"
    mib2.1.2.0 oid enterprises.32473
    table mib2.2.2.1
        columns integer string integer integer
        columns 6:mac integer integer ticks
        columns 10:counter counter counter counter counter counter
        columns 16:counter counter counter counter counter gauge
        index 1
        for N 1 3
            row $N "port $N" 6 1500 02:00:00:72:01:0$N 1 1 0 10~5/s 0 0 0 0 0 20~5/s 0 0 0 0 0
        end
    end
end
)";

// The indexes of the ifInOctets that were asked for.
std::set<std::string> OctetIndexes(const simnet::Network& network) {
    std::set<std::string> indexes;
    for (const simnet::Request& request : network.RequestsTo("127.0.72.1")) {
        for (const snmp::VarBind& binding : request.message.bindings) {
            const std::string name = binding.name.ToString();
            if (request.message.type == snmp::PduType::GetRequest &&
                name.starts_with("1.3.6.1.2.1.2.2.1.10."))
                indexes.insert(name.substr(21));
        }
    }
    return indexes;
}

TEST_F(Helpers, ARowsEntryOpensATrendOfEachSelectedRowThroughTheServer) {
    network.Load(kThreePorts);
    // A trend of one line, which can take further items.
    WriteFile("OCTETS.INI",
              "[Formula Map]\n*:*:*:*=Octets\n[Octets]\nObjectCount=1\n"
              "O0=ifInOctets\nItemCount=1\nI0=In\n");
    SetSetting("POPUP.INI", "Trend:IFTREND", "INIFile", "OCTETS.INI");
    const struct {
        const char* multiInstance;
        size_t windows;
    } cases[] = {{"No", 3}, {"Yes", 2}};
    for (const auto& each : cases) {
        SetSetting("POPUP.INI", "Trend:IFTREND", "MultiInst", each.multiInstance);
        ASSERT_GT(OpenPopup(SampleDescriptor("IFTABLE.INI", "127.0.72.1"), 0,
                            static_cast<WORD>(PopupKind::Grid)),
                  0);
        RunFor(30s);
        const HWND grid = PopupWindows().at(0);
        sheet.answer = [](SHEETREQ& request) {
            if (request.wCmd == SheetCommand::SelectedRows)
                request.rows[0] = 1, request.rows[1] = 3;
        };
        network.ClearRequests();
        user.menuChoices = {"Trend"};
        SendMessage(grid, RegisterWindowMessage(kSheetProgram.message), 0, MAKELONG(3, 0));
        RunFor(30s);
        EXPECT_EQ(PopupWindows().size(), each.windows) << each.multiInstance;
        EXPECT_EQ(OctetIndexes(network), (std::set<std::string>{"1", "3"}));
        BroadcastShutdown();
        RunFor(1s);
        ASSERT_TRUE(PopupWindows().empty());
    }
}

TEST_F(Helpers, AnAgentWithoutAColumnGetsNoValueShownForIt) {
    network.Load(kThreePortsWithoutSpeed);
    ASSERT_GT(OpenPopup(SampleDescriptor("IFTABLE.INI", "127.0.72.1"), 0,
                        static_cast<WORD>(PopupKind::Grid)),
              0);
    RunFor(30s);
    const std::vector<Row> rows = SheetRows();
    ASSERT_EQ(rows.size(), 3U);
    for (size_t n = 0; n < rows.size(); ++n) {
        EXPECT_THAT(rows[n],
                    ElementsAre(std::to_string(n + 1), Format("port %zu", n + 1), "ethernet-csmacd",
                                "not given", Format("0200007201%02zu", n + 1), "up", testing::_,
                                testing::_, "0", "0"));
    }
    EXPECT_EQ(StatusBoxText(PopupWindows().at(0)), "Not given: ifSpeed");
}

// A section of another device type is that device's table: its cells and its line in Options name
// that device, and the popups of its rows read that device's definitions.
TEST_F(Helpers, ATableOfAnotherDeviceTypeIsThatDevicesTableThroughout) {
    network.Load(kThreePorts);
    WriteFile("OCTETS.INI",
              "[Formula Map]\nGENERIC:*:Switch:*=Octets\n[Octets]\nObjectCount=1\n"
              "O0=ifInOctets\nItemCount=1\nI0=In\n");
    SetSetting("POPUP.INI", "Trend:IFTREND", "INIFile", "OCTETS.INI");
    constexpr char kTable[] =
        "ObjectCount=1\nO0=sysDescr\nItemCount=2\nI0=Name,O0\nI1=Device,\n"
        "PopMenu=Trend:IFTREND\n";
    WriteFile("TYPES.INI", Format("[General]\nTagCount=2\n[Formula Map]\n*:*:*:*=P-\n"
                                  "[P-0]\n%s[P-1]\nDeviceType=%d\n%s",
                                  kTable, kDeviceTypeSwitch, kTable));
    ASSERT_GT(OpenPopup(SampleDescriptor("TYPES.INI", "127.0.72.1"), 0,
                        static_cast<WORD>(PopupKind::Grid)),
              0);
    RunFor(30s);
    const HWND grid = PopupWindows().at(0);
    EXPECT_THAT(SheetRows(), ElementsAre(ElementsAre("", "three ports", "Device"),
                                         ElementsAre("", "three ports", "Switch")));

    std::vector<std::string> tables;
    user.OnNextDialog([&](HWND dialog) {
        const CListBox list(GetDlgItem(dialog, kTablesList));
        for (int n = 0; n < list.GetCount(); ++n)
            tables.push_back(list.GetText(n));
        user.ClickButton(dialog, IDCANCEL);
    });
    user.ClickToolButton(grid, kOptionsButton);
    EXPECT_THAT(tables, ElementsAre("Device", "Switch"));

    // Only the switch's row finds a trend for the switch.
    for (const WORD row : {1, 2}) {
        sheet.answer = [row](SHEETREQ& request) {
            if (request.wCmd == SheetCommand::SelectedRows)
                request.rows[0] = row;
        };
        user.menuChoices = {"Trend"};
        SendMessage(grid, RegisterWindowMessage(kSheetProgram.message), 0, MAKELONG(row, 0));
        RunFor(30s);
    }
    ASSERT_EQ(PopupWindows().size(), 2U);
    EXPECT_EQ(GetWindowText(PopupWindows().at(1)), "In - 127.0.72.1");
    BroadcastShutdown();
    RunFor(1s);
}

}  // namespace
}  // namespace marquent
