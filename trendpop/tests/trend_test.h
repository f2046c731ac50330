/*
 * Gives the trend popup's tests a small definition with two objects and two lines, the ids of
 * buttons and dialog fields, and a fixture that calls the DLL's exports. A test usually makes a
 * popup from Item(), feeds it with Poll() and looks at pixels, at status texts or at Samples(),
 * which reads the popup's own export back. User actions go through the fixture's virtual user,
 * whose answers to dialogs must be set before the action that opens them.
 */
#pragma once

#include <gmock/gmock.h>

#include "platform/graphics/controls.h"
#include "platform/system/text.h"
#include "testing/popups/popup_test.h"

namespace marquent {

inline constexpr SHORT kPopup = 7;
inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kMagenta = RGB(255, 0, 255);

enum : WORD { kZoomButton = 32800, kOptionsButton, kSaveButton, kPrintButton };
enum : WORD { kLineBox = 201, kIntervalEdit, kMethodBox, kDaysRadio = 205, kDaysEdit = 209 };
// Numbers recur between the dialogs, as 201 does for kLineBox and kAutoRadio, so an id means
// something only together with its dialog.
enum : WORD { kMinutesRadio = 207, kMinutesEdit = 211, kCoordinatesBox };
enum : WORD { kAutoRadio = 201, kFromRadio, kFromEdit, kToEdit };

// Line 1 is the first object as it is, and line 2 the second one's delta.
inline constexpr char kTestDefinition[] = R"(
[General]
TitleString=Test
[Formula Map]
GENERIC:1.0:Device:*=Lines
[Lines]
ObjectCount=2
O0=ifInOctets
O1=ifInErrors
ItemCount=2
I0=Level/Lvl,ignored
I1=Errors/Err
F1=delta(O1)
)";

// The black ground of a window's chart, while no line lies on its edges.
inline CRect FindChart(HWND window) {
    // A row counts if its pixels from x = 100 to 199 are all black. The union also covers rows
    // between two such rows, so a line across the middle does no harm, but one on the top or
    // bottom row would make the result smaller.
    const CRect client = GetClientRect(window);
    CRect chart;
    for (int y = 0; y < client.bottom; ++y) {
        if (VirtualUser::CountPixels(window, kBlack, {100, y, 200, y + 1}) == 100)
            chart = chart.Union({36, y, client.right - 36, y + 1});
    }
    return chart;
}

class TrendTest : public PopupTest {
protected:
    explicit TrendTest(std::string library = "TRENDPOP.DLL") : PopupTest(std::move(library)) {
        WriteFile("TEST.INI", kTestDefinition);
    }

    // The options are added to those of the sample descriptor and do not replace them.
    static POPBROKER Item(DWORD options = 0, int index = 1) {
        POPBROKER descriptor = SampleDescriptor("TEST.INI");
        descriptor.dwOption |= options;
        descriptor.stInst.lIndex = index;
        CopyText(descriptor.szTitle, Format("port %d", index));
        return descriptor;
    }

    static HWND Window() { return PopupWindows().at(0); }

    // One value for each object of kTestDefinition. The first answer only gives the formulas
    // something to compare with: after (5, 3) and (7, 10) the lines stand at 7 and 10 - 3 = 7.
    void Poll(DWORD level, DWORD errors = 0, int item = 0) {
        Answer(wRequestID(kPopup, item), {std::to_string(level), std::to_string(errors)});
    }

    int Command(SHORT command) { return Call<IxCommandPopup>("IXCOMMANDPOPUP", kPopup, command); }
    int Show(SHORT how) { return Call<IxShowPopup>("IXSHOWPOPUP", kPopup, how); }
    int Delete(SHORT item, const NETADDRESS* address = nullptr, SHORT popupID = kPopup) {
        return Call<IxDeleteEntry>("IXDELETEENTRY", popupID, address, item);
    }
    int Destroy(SHORT popupID = kPopup) { return Call<IxDestroyPopup>("IXDESTROYPOPUP", popupID); }

    std::string Export() {
        user.savePaths = {"export.tab"};
        Command(kPopupSave);
        return FileText("export.tab");
    }

    // From the export: "0 5 7" for an item, with "/" between lines' values and "|" between items.
    std::string Samples() {
        std::vector<std::string> items;
        for (const std::string& row : SplitList(Export(), "\n")) {
            const std::vector<std::string> cells = SplitList(row, "\t");
            // The heading opens an item, so it has to come before the item's samples. Titles and
            // blank rows have too few cells and are passed over.
            if (cells[0] == "Date")
                items.emplace_back();
            else if (cells.size() > 2)
                items.back() +=
                    (items.back().empty() ? "" : " ") + Join(std::span(cells).subspan(2), "/");
        }
        return Join(items, "|");
    }

    // Presses OK after the actions.
    void InDialog(WORD button, const std::function<void(HWND)>& actions) {
        // Registered before the click that opens the dialog. The handler refers to this call's
        // arguments, so the dialog has to run before the call returns.
        user.OnNextDialog([&](HWND dialog) {
            actions(dialog);
            user.ClickButton(dialog, IDOK);
        });
        user.ClickToolButton(Window(), button);
    }

    static HWND StatusBar() { return GetDlgItem(Window(), 0xE801); }
    std::string StatusTexts() { return std::string(Trim(Join(user.Repaint(StatusBar()), " "))); }
    static COLORREF StatusColor() { return VirtualUser::Pixel(StatusBar(), {20, 12}); }
};

}  // namespace marquent
