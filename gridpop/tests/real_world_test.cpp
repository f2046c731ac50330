// With other processes: net-snmp's agent, an X server and the command itself.
#include "gridpop/tests/grid_test.h"
#include "host/popbroker/popbroker.h"
#include "host/tarsik/tarsik.h"
#include "testing/peers/command.h"
#include "testing/peers/net_snmp.h"

namespace marquent {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

// The view takes in just the system and interfaces groups, and only loopback addresses may read
// it, with the community tavorn. A walk or popup that uses another community gets no rows.
constexpr char kInterfacesOnly[] =
    "view some included .1.3.6.1.2.1.1\nview some included .1.3.6.1.2.1.2\n"
    "rocommunity tavorn 127.0.0.0/8 -V some\n";

// The values of a column as snmpwalk gives them, by row index: "2 eth0".
std::vector<std::string> Walked(const Snmpd& agent, int column) {
    // The prefix ends with a dot, as ".1.3.6.1.2.1.2.2.1.2." for column 2. The walk is given it
    // without that dot, while the full length is cut off each line of the output.
    const std::string prefix = Format(".1.3.6.1.2.1.2.2.1.%d.", column);
    // The options -Oqn print numeric object names and leave out the type and the equals sign,
    // which the cut by length below relies on.
    const ProcessResult result = RunSnmpTool(
        "snmpwalk", {"-Oqn", "-c", "tavorn", agent.Target(), prefix.substr(0, prefix.size() - 1)});
    std::vector<std::string> values;
    for (const std::string& line : SplitList(result.output, "\n")) {
        // What is left of a line is the row index, a space and the value. A line shorter than the
        // prefix, such as a brief error text, makes substr throw.
        std::string text(line.substr(prefix.size()));
        // snmpwalk puts texts in quotes, and the cells of the grid have none.
        std::erase(text, '"');
        values.push_back(text);
    }
    return values;
}

class GridOnARealAgent : public PlatformTest {
protected:
    GridOnARealAgent() : PlatformTest(World::Real) {}

    // What the popup hands to the sheet program is kept in sheet.received, where the tests read
    // it.
    FakeSheetProgram sheet;
    FakeChartProgram chart;
    VirtualUser user;
};

TEST_F(GridOnARealAgent, ShowsTheInterfacesAsSnmpwalkGivesThem) {
    const Snmpd agent(kInterfacesOnly);
    // The popup must ask the port on which this agent listens, so the setting is written before
    // OpenPopup.
    SetHostSetting("SnmpPort", std::to_string(agent.Port()));
    const std::vector<std::string> descriptions = Walked(agent, 2);
    const std::vector<std::string> speeds = Walked(agent, 5);
    // Two empty lists would agree further down, so a walk that gave nothing has to stop the test
    // here.
    ASSERT_FALSE(descriptions.empty());

    POPBROKER descriptor = SampleDescriptor("IFTABLE.INI", "127.0.0.1");
    CopyText(descriptor.szRComm, "tavorn");
    ASSERT_GT(OpenPopup(descriptor, 0, static_cast<WORD>(PopupKind::Grid)), 0);
    ASSERT_TRUE(RunUntil([&] { return !sheet.received.empty(); }, 20s));

    const FakeSheetProgram::Received& shown = sheet.received.front();
    EXPECT_EQ(shown.text1,
              "Description\tType\tSpeed\tAddress\tStatus\tIn Octets\tOut "
              "Octets\tIn Errors\tOut Errors");
    const std::vector<std::string_view> names = Split(shown.text2, '\t');
    std::vector<std::string_view> lines = Split(shown.data, '\n');
    // Each row ends with a newline, so "a\nb\n" splits into "a", "b" and an empty piece, which is
    // dropped before the rows are counted.
    lines.pop_back();
    ASSERT_EQ(lines.size(), descriptions.size()) << shown.data << "\n" << Join(descriptions, "|");
    for (size_t row = 0; row < lines.size(); ++row) {
        const std::vector<std::string_view> cells = Split(lines[row], '\t');
        ASSERT_EQ(cells.size(), 9U);
        // The name of a row is its interface index, so name "2" and first cell "eth0" give "2
        // eth0", the form that Walked returns. The views have no terminating zero, hence the
        // explicit lengths.
        EXPECT_EQ(Format("%.*s %.*s", int(names[row].size()), names[row].data(),
                         int(cells[0].size()), cells[0].data()),
                  descriptions[row]);
        EXPECT_EQ(std::string(names[row]) + " " + std::string(cells[2]), speeds[row]);
    }
}

// The agent gives every column but one: the speeds, or the output errors, which lie past the end
// of its view. Opened from a later row, the walk starts there, and keeps that row.
TEST_F(GridOnARealAgent, AColumnOutsideTheAgentsViewIsShownAsNotGiven) {
    const struct {
        const char* excluded;
        // The place of the excluded column among the nine cells of a row, counted from 0: Speed is
        // 2 and Out Errors is 8.
        size_t cell;
        const char* status;
    } cases[] = {
        {"view some excluded .1.3.6.1.2.1.2.2.1.5\n", 2, "Not given: ifSpeed"},
        {"view some excluded .1.3.6.1.2.1.2.2.1.20\nview some excluded .1.3.6.1.2.1.2.2.1.21\n"
         "view some excluded .1.3.6.1.2.1.2.2.1.22\n",
         8, "Bad index; Not given: ifOutErrors"},
    };
    for (const auto& c : cases) {
        const Snmpd agent(std::string("view some included .1.3.6.1.2.1.1\n"
                                      "view some included .1.3.6.1.2.1.2\n") +
                          c.excluded + "rocommunity tavorn 127.0.0.0/8 -V some\n");
        SetHostSetting("SnmpPort", std::to_string(agent.Port()));
        const std::vector<std::string> indexes = Walked(agent, 1);
        const std::vector<std::string> descriptions = Walked(agent, 2);
        ASSERT_FALSE(descriptions.empty());
        for (const int first : {1, 2}) {
            SCOPED_TRACE(Format("%s from row %d", c.status, first));
            std::vector<std::string> expected;
            for (size_t row = 0; row < indexes.size(); ++row) {
                // Column 1 holds the index itself, so an entry reads "2 2" and stoi stops at the
                // space. With first at 2, row 1 is left out and row 2 is expected as "2 eth0 not
                // given".
                if (std::stoi(indexes[row]) >= first)
                    expected.push_back(descriptions[row] + " not given");
            }
            POPBROKER descriptor = SampleDescriptor("IFTABLE.INI", "127.0.0.1");
            CopyText(descriptor.szRComm, "tavorn");
            descriptor.stInst.lIndex = first;
            // The sheets of the pass before would otherwise satisfy the wait at once, and front()
            // would be an old one.
            sheet.received.clear();
            const LONG opened = OpenPopup(descriptor, 0, static_cast<WORD>(PopupKind::Grid));
            ASSERT_GT(opened, 0);
            ASSERT_TRUE(RunUntil([&] { return !sheet.received.empty(); }, 20s));

            const FakeSheetProgram::Received& shown = sheet.received.front();
            const std::vector<std::string_view> names = Split(shown.text2, '\t');
            std::vector<std::string_view> lines = Split(shown.data, '\n');
            lines.pop_back();
            std::vector<std::string> cells;
            // The loop stops at the shorter list, so a missing row or name shows up as a
            // difference from the expected cells and not as a read past the end.
            for (size_t row = 0; row < lines.size() && row < names.size(); ++row) {
                const std::vector<std::string_view> line = Split(lines[row], '\t');
                ASSERT_EQ(line.size(), 9U) << lines[row];
                cells.push_back(Format("%.*s %.*s %.*s", int(names[row].size()), names[row].data(),
                                       int(line[0].size()), line[0].data(),
                                       int(line[c.cell].size()), line[c.cell].data()));
            }
            EXPECT_EQ(cells, expected);
            ASSERT_EQ(PopupWindows().size(), 1U);
            // The control 0xE801 is the status bar, and one of the texts it paints must equal the
            // status exactly.
            EXPECT_THAT(user.Repaint(GetDlgItem(PopupWindows()[0], 0xE801)),
                        testing::Contains(c.status));
            // The popup must be gone before the next pass, which expects exactly one popup window.
            // The shutdown needs the message loop to run for it to take effect.
            BroadcastShutdown();
            RunFor(1s);
        }
    }
}

class GridOutside : public PlatformTest {
protected:
    GridOutside() : PlatformTest(World::Real) {}

    ProcessResult Popup(std::vector<std::string> arguments, bool demo = true) {
        arguments.insert(arguments.begin(), {"popup", "grid"});
        if (demo)
            arguments.insert(arguments.begin(), "--demo");
        else
            arguments.insert(arguments.begin(), {"--dir", PlatformDirectory()});
        // Qt's offscreen platform lets the child draw its snapshot without a display.
        return ChildProcess(MarquentCommand(arguments), {"QT_QPA_PLATFORM=offscreen"}).Finish();
    }
};

TEST_F(GridOutside, TheCommandShowsARealAgentsInterfaces) {
    const Snmpd agent(kInterfacesOnly);
    SetHostSetting("SnmpPort", std::to_string(agent.Port()));
    // The demo is turned off so that the child asks the agent started above.
    const ProcessResult result =
        Popup({"127.0.0.1", "IFTABLE.INI", "--snapshot", "interfaces.png"}, false);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(FindFile("interfaces.png"));
}

TEST_F(GridOutside, TheDemoGivesASnapshotOfTheTableTheListAndTheBars) {
    for (const std::string name : {"IFTABLE.INI", "SYSLIST.INI", "IFBARS.INI"}) {
        const ProcessResult result = Popup({"127.0.70.1", name, "--snapshot", name + ".png"});
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_TRUE(FindFile(name + ".png")) << name;
        // The pictures are copied out for looking at only when the variable names a folder; the
        // checks do not depend on it.
        if (const char* folder = std::getenv("MARQUENT_PICTURES"))
            ReplaceFile(std::string(folder) + "/" + name + ".png", FileText(name + ".png"));
    }
    // A definition that does not exist must end the command with status 1 and a message that names
    // it.
    const ProcessResult refused = Popup({"127.0.70.1", "NONE.INI", "--snapshot", "x.png"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.output, HasSubstr("no definition NONE.INI"));
}

}  // namespace
}  // namespace marquent
