#pragma once

#include <gmock/gmock.h>

#include "host/popbroker/chart_protocol.h"
#include "platform/graphics/controls.h"
#include "platform/system/text.h"
#include "testing/popups/popup_test.h"

namespace marquent {

inline constexpr SHORT kPopup = 7;
inline constexpr WORD kTable0 = 0x0007;

enum : WORD { kValidateButton = 32800, kResetButton, kOptionsButton, kSaveButton, kPrintButton };
enum : WORD { kIntervalEdit = 202, kTotalRadio, kDeltaRadio, kTablesList };

// A walked table of ports: a name, a counter, its change and each port's share of the speeds.
inline constexpr char kPortsDefinition[] = R"(
[General]
TitleString=Ports
GetTable=Yes
[Formula Map]
GENERIC:1.0:Device:*=Ports
[Ports]
ObjectCount=4
O0=ifIndex
O1=ifDescr
O2=ifInOctets
O3=ifSpeed
IndexDesc=Port O0
PopMenu=Trend:ROWTREND,Run:ROWRUN
FormulaCount=2
F0=delta(O2)
F1=O3;TableRate
ItemCount=4
I0=Name,O1
I1=Octets,O2
I2=Change,F0
I3=Share,F1
)";

// Plays the chart program. Make it before the library is loaded.
class FakeChartProgram {
public:
    struct Received {
        CHARTREQ request;
        std::vector<std::string> names;
        std::vector<std::string> groupNames;  // from entry 1
        std::vector<float> values;
    };

    FakeChartProgram();

    WORD id = 88;
    std::vector<Received> received;

private:
    OwnedWindow m_window;
};

class GridTest : public PopupTest {
protected:
    GridTest() : PopupTest("GRIDPOP.DLL") { WriteFile("TEST.INI", kPortsDefinition); }

    static POPBROKER Descriptor(std::string_view definition = "TEST.INI") {
        POPBROKER descriptor = SampleDescriptor(definition);
        descriptor.iLine = 0;
        return descriptor;
    }

    int Open(std::string_view definition = "TEST.INI") {
        return Create(kPopup, Descriptor(definition));
    }

    // Rows of index, name, octets and speed.
    static std::vector<Row> Ports(std::initializer_list<std::pair<int, DWORD>> octets) {
        std::vector<Row> rows;
        for (const auto& [index, count] : octets)
            rows.push_back({std::to_string(index), Format("port %d", index), std::to_string(count),
                            "1000000"});
        return rows;
    }

    // What Save writes.
    std::string Saved() {
        user.savePaths = {"saved.tab"};
        user.ClickToolButton(PopupWindows().at(0), kSaveButton);
        return FileText("saved.tab");
    }

    // The cells of the rows that the sheet was last given, each row's name first.
    std::vector<Row> SheetRows() {
        for (auto each = sheet.received.rbegin(); each != sheet.received.rend(); ++each) {
            if (each->request.wCmd != SheetCommand::Data &&
                each->request.wCmd != SheetCommand::Register)
                continue;
            const std::vector<std::string_view> names = Split(each->text2, '\t');
            std::vector<Row> rows;
            std::vector<std::string_view> lines = Split(each->data, '\n');
            lines.pop_back();
            for (size_t n = 0; n < lines.size(); ++n) {
                Row& row = rows.emplace_back();
                row.emplace_back(n < names.size() ? names[n] : "");
                for (const std::string_view cell : Split(lines[n], '\t'))
                    row.emplace_back(cell);
            }
            return rows;
        }
        return {};
    }

    std::vector<SheetCommand> SheetCommands() const {
        std::vector<SheetCommand> commands;
        for (const FakeSheetProgram::Received& each : sheet.received)
            commands.push_back(each.request.wCmd);
        return commands;
    }

    FakeSheetProgram sheet;
    FakeChartProgram chart;
};

}  // namespace marquent
