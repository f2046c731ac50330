/*
 * Tests the popup frame's toolbar buttons, bubble help, status panes and closing, mostly with a
 * simulated mouse and once on a real screen. WithPopup makes a new SamplePopup for each test. The
 * tests then look at the commands it has recorded, the text of the visible bubble, or the panes.
 * RunFor steps through time, so the bubble's delays can be checked closely.
 */
#include "popups/frame/popup_frame.h"

#include <gmock/gmock.h>

#include "platform/graphics/controls.h"
#include "platform/system/string_table.h"
#include "popups/frame/pictures.h"
#include "testing/display/real_user.h"
#include "testing/display/virtual_user.h"

namespace marquent {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

enum : WORD { kZoom = 32800, kOptions, kSave, kPrint, kValidate, kReset, kApply, kCancel, kPicker };
enum : WORD { kStatusPane = 32930, kDatePane, kTextPane };

constexpr COLORREF kGreen = RGB(0, 255, 0);

// The part after the newline is the tip. kOptions has no newline, so its whole string has to serve
// as the tip.
const StringTable kStrings{{kZoom, "Show zoom dialog box\nZoom"},
                           {kOptions, "No tip of its own"},
                           {kPicker, "Pick a line\nLine"},
                           {kDatePane, "99/99/99"}};
const ToolButton kButtons[] = {
    {kZoom, pictures::kZoom},         {kOptions, pictures::kOptions}, {},
    {kSave, pictures::kSave},         {kPrint, pictures::kPrint},     {},
    {kValidate, pictures::kValidate}, {kReset, pictures::kReset},     {kApply, pictures::kApply},
    {kCancel, pictures::kCancel}};
constexpr StatusPane kPanes[] = {
    {kStatusPane, 40}, {kDatePane}, {kTextPane, StatusPane::kStretches}};

// Made with new and not deleted here; the tests end it by destroying its window.
struct SamplePopup : CPopupFrame {
    SamplePopup() : CPopupFrame({pictures::kTrendIcon, kButtons, kPanes}) {
        Create("Sample", {60, 60, 480, 300});
        m_statusBar.SetPaneColor(kStatusPane, kGreen);
        m_statusBar.SetPaneText(kDatePane, "12/26/26");
        m_statusBar.SetPaneText(kTextPane, "Time out");
        ShowWindow(SW_SHOWNORMAL);
    }
    // One command at a time is disabled, and Print is the first, so a test that needs Print must
    // disable another.
    bool IsCommandEnabled(WORD id) const override { return id != disabled; }
    // Takes every command, so that `commands` holds exactly what got through, in order.
    bool OnCmdMsg(WORD id, LPARAM) override {
        commands.push_back(id);
        return true;
    }
    void OnPaint() override {
        CPaintDC dc(m_hWnd);
        DrawToolBarEdge(dc);
        DrawCaption(dc, "Interface 1", ContentRect());
        vDrawFrame3D(dc, ContentRect(), kFrameSunken | kFrameDouble);
        dc.FillRect(ContentRect(), kBlack);
    }
    using CPopupFrame::m_statusBar;
    using CPopupFrame::m_toolBar;

    WORD disabled = kPrint;
    std::vector<WORD> commands;
};

// Empty while no bubble is visible.
std::string BubbleText() {
    const HWND bubble = FindWindow("PopupBubble", "");
    return IsWindowVisible(bubble) ? GetWindowText(bubble) : "";
}

template <class Base>
class WithPopup : public Base {
protected:
    ~WithPopup() override { DestroyWindow(window); }
    CPoint Button(WORD command) const { return ToolButtonRect(window, command).Center(); }

    SamplePopup& popup = *new SamplePopup;
    // Must stay below `popup`, which its initializer uses. The handle is kept because a test may
    // have ended the popup before the destructor runs.
    HWND window = popup.GetSafeHwnd();
};
using PopupFrame = WithPopup<DisplayTest>;
using PopupOnAScreen = WithPopup<RealScreenTest>;

TEST_F(PopupFrame, AButtonActsOnlyWhenEnabledAndReleasedOverIt) {
    // Print is disabled at first, and the press on Zoom is released over Save, so neither counts.
    // Options counts while it is enabled but not once it is disabled, which in turn enables Print:
    // two commands remain.
    user.Click(window, Button(kPrint));
    user.Press(window, Button(kZoom));
    user.Release(window, Button(kSave));
    user.ClickToolButton(window, kOptions);
    popup.disabled = kOptions;
    user.Click(window, Button(kOptions));
    user.Click(window, Button(kPrint));
    EXPECT_THAT(popup.commands, ElementsAre(kOptions, kPrint));

    popup.disabled = kZoom;
    // An unrelated message is enough for the toolbar to take up the new state. Item 0 is Zoom.
    popup.SendMessage(WM_USER);
    RunPending();
    EXPECT_FALSE(popup.m_toolBar.IsItemEnabled(0));
}

TEST_F(PopupFrame, TheFirstBubbleIsSlowAndTheNextOnesAreQuick) {
    user.MoveMouse(window, Button(kZoom));
    // The two steps make 1101 ms, so the first bubble has to come within the last 2 ms of them.
    RunFor(1099ms);
    EXPECT_EQ(BubbleText(), "");
    RunFor(2ms);
    EXPECT_EQ(BubbleText(), "Zoom");

    // Going to the next button hides the bubble at once, and the new one is up within 101 ms.
    user.MoveMouse(window, Button(kOptions));
    EXPECT_EQ(BubbleText(), "");
    RunFor(101ms);
    EXPECT_EQ(BubbleText(), "No tip of its own");

    // Leaving also gives up the mouse capture and makes the next bubble a first one again: 500 ms
    // would be ample for a quick one, yet none has come.
    user.MoveMouseAway(window);
    EXPECT_EQ(BubbleText(), "");
    EXPECT_EQ(GetCapture(), HWND{});
    user.MoveMouse(window, Button(kZoom));
    RunFor(500ms);
    EXPECT_EQ(BubbleText(), "");
}

TEST_F(PopupFrame, AClickOrTheWindowsEndTakesTheBubbleAway) {
    user.MoveMouse(window, Button(kZoom));
    RunFor(2s);
    // After the click the mouse rests on the button for another two seconds, and the bubble must
    // not return.
    user.Click(window, Button(kZoom));
    RunFor(2s);
    EXPECT_EQ(BubbleText(), "");
    EXPECT_EQ(GetCapture(), HWND{});

    // The new popup becomes the active window, so the first one's toolbar does not follow the
    // mouse.
    const HWND other = (new SamplePopup)->GetSafeHwnd();
    user.MoveMouse(window, Button(kOptions));
    RunFor(2s);
    EXPECT_EQ(BubbleText(), "") << "its window is not the active one";
    user.MoveMouse(other, Button(kZoom));
    RunFor(2s);
    EXPECT_EQ(BubbleText(), "Zoom");
    // The bubble belongs to all toolbars together, so the one that is destroyed has to take it
    // down.
    user.Close(other);
    EXPECT_EQ(BubbleText(), "");
}

TEST_F(PopupFrame, AControlOnTheToolBarGetsItsBubbleCentredBelow) {
    // The picker is a child of the toolbar, so the mouse moves go to it and reach the toolbar's
    // code through its input filter.
    const HWND picker = CreateControl(ControlKind::Combo, popup.m_toolBar.GetSafeHwnd(), kPicker,
                                      {300, 3, 400, 29});
    ShowWindow(picker, SW_SHOW);
    user.MoveMouse(picker, {5, 5});
    RunFor(2s);
    ASSERT_EQ(BubbleText(), "Line");
    const CRect bubble = GetWindowRect(FindWindow("PopupBubble", ""));
    EXPECT_EQ(bubble.Center().x, GetWindowRect(picker).Center().x);
    EXPECT_EQ(bubble.top, GetWindowRect(picker).bottom);
    user.MoveMouse(window, {200, 150});
    EXPECT_EQ(BubbleText(), "");
}

TEST_F(PopupFrame, PanesSurvivePromptsAndResizing) {
    const HWND bar = popup.m_statusBar.GetSafeHwnd();
    popup.SendMessage(WM_SETMESSAGESTRING, kZoom);
    // The 0 says that the bar refused the text; otherwise a prompt would overwrite the panes.
    EXPECT_EQ(SendText(bar, "prompt"), 0);
    MoveWindow(window, {0, 0, 600, 400});
    // Two texts are expected for three panes, because the status pane has a colour but no text.
    EXPECT_THAT(user.Repaint(bar), ElementsAre("12/26/26", "Time out"));
    EXPECT_EQ(GetWindowRect(bar).bottom, 400);
    EXPECT_GT(popup.m_statusBar.GetPaneRect(kTextPane).right, 580);
    const CRect box = popup.m_statusBar.GetPaneRect(kStatusPane);
    // The pane is 40 wide and keeps a border of one pixel, so the colour fills 40 - 2 = 38 columns
    // and two rows less than its height.
    EXPECT_EQ(VirtualUser::CountPixels(bar, kGreen), 38 * (box.Height() - 2));
}

TEST_F(PopupFrame, AnOrdinaryStatusBarShowsThePromptWithoutTheTip) {
    auto* frame = new CFrameWndEx;
    ASSERT_TRUE(frame->Create({}));
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(frame->GetSafeHwnd(), WS_CHILD | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    bar.SetIndicators(kPanes);
    // On a plain CStatusBar the same message does write into the first pane, but only the part
    // before the newline.
    frame->SendMessage(WM_SETMESSAGESTRING, kZoom);
    EXPECT_EQ(bar.GetPaneText(kStatusPane), "Show zoom dialog box");
    frame->DestroyWindow();
}

TEST_F(PopupFrame, TheEndOfTheSessionClosesIt) {
    // The answer 1 agrees to the end of the session, and the window is gone by the time it
    // arrives.
    EXPECT_EQ(SendMessage(window, WM_QUERYENDSESSION), 1);
    EXPECT_FALSE(IsWindow(window));
}

using PopupLibrary = DisplayTest;

TEST_F(PopupLibrary, CanBeFreedWithItsBubbleUpOrItsDialogOpen) {
    for (const bool inDialog : {false, true}) {
        const HINSTANCE library = LoadLibrary("SAMPLEPOP.DLL");
        const HWND window = GetProcAddress<HWND()>(library, "OpenPopup")();
        user.MoveMouse(window, ToolButtonRect(window, kOptions).Center());
        RunFor(2s);
        EXPECT_EQ(BubbleText(), "Options");
        if (inDialog) {
            user.OnNextDialog([&](HWND dialog) {
                EXPECT_EQ(VirtualUser::Pixel(dialog, {2, 2}), RGB(192, 192, 192));
                // The library is freed and the popup destroyed while the popup's own OnOptions is
                // still waiting in DoModal, so that code has to be able to return afterwards.
                FreeLibrary(library);
                DestroyWindow(window);
            });
            user.ClickToolButton(window, kOptions);
        } else {
            // Nothing else closes the popup here: freeing the library has to take both the window
            // and the bubble with it.
            FreeLibrary(library);
        }
        RunPending();
        EXPECT_THAT(TopLevelWindows(), ElementsAre());
    }
}

TEST_F(PopupOnAScreen, ARealMouseRaisesABubbleAndPressesAButton) {
    user.Focus("Sample");
    user.Await([&] { return GetActiveWindow() == window; });
    user.MoveMouse(window, Button(kZoom));
    // On a real screen nothing comes at a set moment, so each step waits for its result, not for a
    // fixed time.
    ASSERT_TRUE(user.WaitUntil([] { return BubbleText() == "Zoom"; }));
    // A picture is saved only if the environment variable names a folder for it.
    if (const char* folder = std::getenv("MARQUENT_PICTURES"))
        user.SaveScreen(std::string(folder) + "/frame.png");
    user.MoveMouse(window, {600, 600});
    ASSERT_TRUE(user.WaitUntil([] { return BubbleText().empty(); }));
    user.Click(window, Button(kSave));
    ASSERT_TRUE(user.WaitUntil([&] { return !popup.commands.empty(); }));
    EXPECT_THAT(popup.commands, ElementsAre(kSave));
}

}  // namespace
}  // namespace marquent
