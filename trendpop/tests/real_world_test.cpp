// With other processes: an X server, net-snmp's agent, a PDF reader and the command itself.
#include "platform/graphics/input.h"
#include "testing/display/real_user.h"
#include "testing/peers/command.h"
#include "testing/peers/net_snmp.h"
#include "trendpop/tests/trend_test.h"

namespace marquent {
namespace {

using ::testing::HasSubstr;

// The pixels of pure green in the upper `percent` of a picture.
int GreenPixels(const std::string& picture, int percent) {
    // ImageMagick paints everything that is not pure green black, so the green channel is 0 or 1
    // and its mean times the cropped width and height is the number of green pixels. With 50 for
    // the percentage the crop reads "100%x50%+0+0", the upper half.
    const ProcessResult result =
        ChildProcess({"convert", picture, "-crop", Format("100%%x%d%%+0+0", percent), "-fill",
                      "black", "+opaque", "lime", "-format", "%[fx:round(mean.g*w*h)]", "info:"})
            .Finish();
    return LeadingInteger(result.output);
}

// Runs the popup in the test's own process but moves the mouse and types through the real screen.
// Focus and input take effect with a delay there, so steps are followed by a wait for their
// visible result and not by an immediate check.
class TrendOnAScreen : public RealScreenTest {
protected:
    // The popups are made from a descriptor that names TEST.INI, so the file has to exist before a
    // test body starts.
    TrendOnAScreen() { WriteFile("TEST.INI", kTestDefinition); }

    // Does nothing unless MARQUENT_PICTURES is set, so no check may rely on the picture.
    void Picture(const std::string& name) {
        if (const char* folder = std::getenv("MARQUENT_PICTURES"))
            user.SaveScreen(std::string(folder) + "/" + name + ".png");
    }

    // The focus is asked for by title but confirmed by handle. Without the wait, the next keys or
    // clicks could arrive while another window is still active.
    void Activate(HWND window) {
        user.Focus(GetWindowText(window));
        user.Await([window] { return GetActiveWindow() == window; });
    }

    // Queues the click that opens a dialog, and the wait for it.
    void OpenDialog(HWND window, WORD button, const std::string& title) {
        Activate(window);
        user.Click(window, ToolButtonRect(window, button).Center());
        user.Focus(title);
        // The title is captured by value because the queued wait may run after this function has
        // returned.
        user.Await([title] { return GetWindowText(GetActiveWindow()) == title; });
    }

    // Where the Options button lies in any trend popup.
    CPoint OptionsButton() {
        // Makes a popup in this process, measures its button and destroys it again without showing
        // it. The result is relative to the popup's window, so it also fits a popup of another
        // process, whose windows this one cannot measure. The first of PopupWindows() is taken, so
        // no other popup may be open here.
        const LoadedLibrary library("TRENDPOP.DLL");
        const POPBROKER descriptor = SampleDescriptor("TEST.INI");
        const OwnedBlock block = OwnedBlock::CopyOf(BytesOf(descriptor));
        GetProcAddress<IxCreatePopup>(library.Handle(), "IXCREATEPOPUP")(kPopup, server.Handle(),
                                                                         block.Handle());
        const CPoint center = ToolButtonRect(PopupWindows().at(0), kOptionsButton).Center();
        GetProcAddress<IxDestroyPopup>(library.Handle(), "IXDESTROYPOPUP")(kPopup);
        return center;
    }

    FakePopupServer server;
};

// Follows one popup through hover, zoom, threshold drag and options. The steps build on each
// other: the drag's expected value holds only with the full scale that the Zoom dialog has set.
TEST_F(TrendOnAScreen, ObeysARealMouseAndKeyboard) {
    std::optional<double> threshold;
    // Declared before the library, so it is destroyed after it and the callback's pointer stays
    // valid as long as the DLL is loaded.
    const FarCallback<PopupNotifyProc> notify([&](DWORD, HGLOBAL* block, SHORT) {
        // The unary plus yields a plain number, copied while the temporary lock still holds the
        // block.
        threshold = +LockedBlock(*block).As<POPBROKER>()->dAlarm[0];
    });
    POPBROKER descriptor = SampleDescriptor("TEST.INI");
    descriptor.dwOption |= kOptionAlarm | kOptionLineChoice | kOptionMethodChoice;
    descriptor.hOwner = server.Handle();
    descriptor.lpfnNotify = notify.Pointer();
    descriptor.dAlarm[0] = 30;
    const LoadedLibrary library("TRENDPOP.DLL");
    // The block is a copy, so every option and the callback must be in the descriptor by now;
    // later changes to it would not reach the popup.
    const OwnedBlock block = OwnedBlock::CopyOf(BytesOf(descriptor));
    GetProcAddress<IxCreatePopup>(library.Handle(), "IXCREATEPOPUP")(kPopup, server.Handle(),
                                                                     block.Handle());
    GetProcAddress<IxShowPopup>(library.Handle(), "IXSHOWPOPUP")(kPopup, kPopupShow);
    const HWND window = PopupWindows().at(0);

    Activate(window);
    user.MoveMouse(window, ToolButtonRect(window, kZoomButton).Center());
    // The window class tells the bubble from the dialog, which has the same text "Zoom".
    ASSERT_TRUE(user.WaitUntil([] { return IsWindowVisible(FindWindow("PopupBubble", "Zoom")); }));

    OpenDialog(window, kZoomButton, "Zoom");
    // Ctrl+A selects what the field holds, so that the typed 60 replaces it and is not added to
    // it.
    user.Key("alt+t ctrl+a");
    user.Type("60");
    Picture("zoom");
    user.Key("Return");
    ASSERT_TRUE(user.WaitUntil(
        [] { return !FindWindow("", "Zoom") || !IsWindowVisible(FindWindow("", "Zoom")); }));

    // 30 is now half way up.
    const CRect chart = FindChart(window);
    Activate(window);
    // A quarter below the top is three quarters of the scale: 60 * 3/4 = 45. The tolerance of 1.5
    // is a fortieth of the chart's height, room for rounding to whole pixels.
    user.Drag(window, chart.Center(), {chart.Center().x, chart.top + chart.Height() / 4});
    ASSERT_TRUE(user.WaitUntil([&] { return threshold.has_value(); }));
    EXPECT_NEAR(*threshold, 45, 1.5);

    OpenDialog(window, kOptionsButton, "Options");
    user.Key("alt+p ctrl+a");
    user.Type("30");
    user.Key("alt+m Down");
    Picture("options");
    user.Key("Return");
    // A modal dialog disables its owner, so the popup being enabled again shows that Options has
    // closed.
    ASSERT_TRUE(user.WaitUntil([&] { return IsWindowEnabled(window); }));
    RunPending();
    // 0007 is kPopup, and 30 the interval typed above.
    EXPECT_EQ(server.TakeLog().back(), "WM_CHANGE_POPUP 0007 3 30");
    Picture("table");
    ASSERT_TRUE(user.WaitUntil([] { return true; }));
    // The rectangle was measured before the Options dialog, so this looks at the place where the
    // chart stood.
    EXPECT_EQ(VirtualUser::CountPixels(window, kRed, chart), 0);
}

// The command's popup checks the Options dialog's fields with a message box on the screen, and not
// with a line on standard error that nobody sees.
TEST_F(TrendOnAScreen, TheCommandsPopupShowsItsMessageBoxesOnTheScreen) {
    // The search waits until a window matches, and the commands after it act on that window. A
    // status of 0 means that the whole chain worked.
    const auto xdotool = [](std::vector<std::string> arguments) {
        // A window that is not yet mapped has its title already, and cannot take the focus.
        arguments.insert(arguments.begin(),
                         {"xdotool", "search", "--sync", "--onlyvisible", "--name"});
        return ChildProcess(std::move(arguments)).Finish().status;
    };
    // The pattern is anchored at both ends, so longer titles that contain the word do not count.
    const auto optionsWindows = [] {
        const ProcessResult found =
            ChildProcess({"xdotool", "search", "--name", "^Options$"}).Finish();
        return SplitList(found.output, "\n").size();
    };
    ChildProcess popup(MarquentCommand({"--demo", "popup", "trend"}));
    const CPoint options = OptionsButton();
    // "%1" is the first window that the search found, and the coordinates are relative to it,
    // which is what OptionsButton() returns.
    ASSERT_EQ(xdotool({"^Interface Traffic", "windowfocus", "--sync", "mousemove", "--window", "%1",
                       std::to_string(options.x), std::to_string(options.y), "click", "1"}),
              0);
    ASSERT_EQ(
        xdotool({"^Options$", "windowfocus", "--sync", "key", "alt+p", "ctrl+a", "5", "Return"}),
        0);
    // The dialog and its message box carry the same title, so the refused 5 shows as a second
    // window called Options.
    EXPECT_TRUE(user.WaitUntil([&] { return optionsWindows() == 2; }));
    // The popup would stay open by itself. It has to be ended before Finish() can collect the
    // output that the last check reads.
    popup.Signal(SIGTERM);
    EXPECT_THAT(popup.Finish().output, testing::Not(HasSubstr("Please enter")));
}

// Runs the command as a child process on Qt's offscreen platform, so these tests need no X server.
class TrendOutside : public PlatformTest {
protected:
    TrendOutside() : PlatformTest(World::Real) {}

    // Both insertions go to the front, so the later one comes first: {"trend"} becomes "--demo
    // popup trend", or "--dir <directory> popup trend" without the demo. The second form lets the
    // child work on this test's own directory.
    ProcessResult Popup(std::vector<std::string> arguments, bool demo = true) {
        arguments.insert(arguments.begin(), "popup");
        if (demo)
            arguments.insert(arguments.begin(), "--demo");
        else
            arguments.insert(arguments.begin(), {"--dir", PlatformDirectory()});
        return ChildProcess(MarquentCommand(arguments), {"QT_QPA_PLATFORM=offscreen"}).Finish();
    }
};

TEST_F(TrendOutside, TheDemoGivesASnapshotOfBothKinds) {
    for (const std::string kind : {"trend", "apptrend"}) {
        const ProcessResult result = Popup({kind, "--snapshot", kind + ".png"});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, "");
        // The lowest fifth of the snapshot is left out of the count.
        EXPECT_GT(GreenPixels(kind + ".png", 80), 100) << kind;
    }
}

// Status 2 stands for arguments that are refused as such, and 1 for a request that was understood
// but could not be carried out. A plain "trend" belongs to the second kind, since the offscreen
// platform has no screen for it.
TEST_F(TrendOutside, TheCommandSaysWhatIsWrong) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    } cases[] = {
        {{"pie"}, 2, "trend, apptrend, grid or info"},
        {{"trend", "--poll", "0"}, 2, "--poll needs"},
        {{"trend", "nowhere"}, 2, "not an address"},
        {{"trend", "127.0.70.1", "NONE.INI"}, 1, "no definition NONE.INI"},
        {{"trend"}, 1, "no screen"},
        {{"trend", "127.0.70.1", "TARSIK.INI", "--snapshot", "x.png"}, 1, "[Formula Map]"},
        {{"trend", "--index", "99", "--snapshot", "x.png"}, 1, "127.0.70.1: Invalid objects"},
        {{"apptrend", "--index", "99", "--snapshot", "x.png"}, 1, "127.0.70.1: Invalid objects"},
    };
    for (const auto& each : cases) {
        const ProcessResult result = Popup(each.arguments);
        // The expected text is printed with a failure, to tell which row it was.
        EXPECT_EQ(result.status, each.status) << each.says;
        EXPECT_THAT(result.output, HasSubstr(each.says));
    }
}

TEST_F(TrendOutside, ARealAgentsLoopbackInterfaceIsPolled) {
    // The view opens just the system and interfaces groups of MIB-II, to loopback addresses, so
    // the poll has to manage with these.
    const Snmpd agent(
        "view some included .1.3.6.1.2.1.1\nview some included .1.3.6.1.2.1.2\n"
        "rocommunity tavorn 127.0.0.0/8 -V some\n");
    // Has to be set before the command starts, because the agent does not listen on a port known
    // in advance.
    SetHostSetting("SnmpPort", std::to_string(agent.Port()));
    const ProcessResult result =
        Popup({"trend", "127.0.0.1", "IFTREND.INI", "--index", "1", "--snapshot", "lo.png"}, false);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(FindFile("lo.png"));
}

TEST_F(TrendOutside, APrintedPdfShowsTheChart) {
    VirtualUser user;
    FakePopupServer server;
    WriteFile("TEST.INI", kTestDefinition);
    POPBROKER descriptor = SampleDescriptor("TEST.INI");
    descriptor.dwOption |= kOptionApplData | kOptionPercent;
    const LoadedLibrary library("APPTREND.DLL");
    const OwnedBlock block = OwnedBlock::CopyOf(BytesOf(descriptor));
    GetProcAddress<IxCreatePopup>(library.Handle(), "IXCREATEPOPUP")(kPopup, {}, block.Handle());
    for (BYTE round = 0; round < 60; ++round) {
        // Eight bytes are two little-endian DWORDs, one for each object of TEST.INI; a smaller
        // block would be refused. The first counter runs 0, 13, 26 up to 78, then 91 % 90 = 1, and
        // so stays below 100. The second one remains 0.
        const BYTE counters[8] = {static_cast<BYTE>(round * 13 % 90)};
        GetProcAddress<IxSetApplData>(library.Handle(), "IXSETAPPLDATA")(
            kPopup, OwnedBlock::CopyOf(counters).Handle(), 0);
    }
    // The path must be waiting before the click, which starts the printing.
    user.pdfPaths = {"chart.pdf"};
    user.ClickToolButton(PopupWindows().at(0), kPrintButton);

    // pdftotext finds a label only if it was printed as text and not as a picture.
    const std::string text = ChildProcess({"pdftotext", "chart.pdf", "-"}).Finish().output;
    for (const char* label : {"sample", "100%", "Time"})
        EXPECT_THAT(text, HasSubstr(label));
    // With -singlefile the name gets no page number, so the result is page.png.
    ChildProcess({"pdftoppm", "-png", "-singlefile", "chart.pdf", "page"}).Finish();
    EXPECT_GT(GreenPixels("page.png", 50), 1000);
    if (const char* folder = std::getenv("MARQUENT_PICTURES"))
        ReplaceFile(std::string(folder) + "/page.png", FileText("page.png"));
}

}  // namespace
}  // namespace marquent
