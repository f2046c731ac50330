// The chart, by its pixels, and the mouse in it.
#include "platform/graphics/device_context.h"
#include "platform/graphics/input.h"
#include "platform/graphics/painting.h"
#include "trendpop/tests/trend_test.h"

namespace marquent {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;
using ::testing::Not;

// Checks what a popup draws, in its own window or within a rectangle of an owner window, by
// reading pixels and the texts drawn, and checks how it reacts to the mouse. InOwner prepares a
// descriptor for drawing into the owner member, while ShowEmpty opens a popup window and returns
// the rectangle of its chart. Tests then poll values and find lines by their color, mostly with
// HeightOf. The first reply only primes an item, so a line at the polled value needs further
// rounds.
class Drawing : public TrendTest {
protected:
    // 201 pixels high without a legend: two for each percent.
    static constexpr RECT kOwnerArea{10, 20, 378, 251};
    // Labels take the rest of the owner's rectangle: 34 pixels on the left and on the right, 6
    // above and 24 below.
    static constexpr CRect kOwnerChart{44, 26, 344, 227};

    // One minute of history is six samples at the usual interval, so a few polls reach well into
    // the chart. Messages still waiting are run here, before there is a popup to draw.
    POPBROKER InOwner(DWORD options = 0) {
        POPBROKER descriptor = Item();
        descriptor.dwOption = kOptionInOwner | options;
        descriptor.hOwner = owner.Handle();
        descriptor.rcOwner = kOwnerArea;
        descriptor.uHistory = 1;
        RunPending();
        return descriptor;
    }

    // How far above the bottom edge a line runs near the right end; 0 if there is none.
    static int HeightOf(COLORREF color, HWND window, const CRect& chart) {
        // The search goes from the bottom row up, and the bottom row counts as height 1, which
        // leaves 0 free to mean that no line was found. The column lies 3 pixels inside the right
        // edge, where the newest samples are.
        for (int y = chart.bottom - 1; y >= chart.top; --y) {
            if (VirtualUser::Pixel(window, {chart.right - 3, y}) == color)
                return chart.bottom - y;
        }
        return 0;
    }

    // The expected result 0 is the slot of the first item, so this works for a new popup but not
    // for adding an item to one that exists.
    CRect ShowEmpty(const POPBROKER& descriptor) {
        EXPECT_EQ(Create(kPopup, descriptor), 0);
        Show(kPopupShow);
        return FindChart(Window());
    }

    int RepaintOwner() { return Call<IxRepaintOwner>("IXREPAINTOWNER", kPopup, 0); }

    OwnedWindow owner{{.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, .procedure = DefWindowProc}};
};

// On a linear scale the height is 1 + 200 * (value - from) / (to - from). For 30 in 20 to 60 that
// is 1 + 50 = 51, and for 35 in the reversed range 80 to 20 it is 1 + 150 = 151. A value above the
// range stops at the top row, 201, and one below it draws no line. The range 40 to 40 must not
// lead to a division by zero.
TEST_F(Drawing, ScalesValuesToHeights) {
    const struct {
        DWORD options;
        std::array<SHORT, 2> range;
        DWORD value;
        int height;
    } cases[] = {
        {0, {0, 100}, 50, 101},
        {0, {20, 60}, 30, 51},
        {0, {80, 20}, 35, 151},
        {0, {0, 100}, 4000000000, 201},
        {0, {40, 40}, 41, 201},
        {0, {50, 100}, 10, 0},
        {kOptionLogScale, {0, 100}, 50, 174},
        {kOptionLogScale, {0, 100}, 200, 201},
        {kOptionLogScale, {50, 100}, 10, 0},
    };
    for (const auto& each : cases) {
        Create(kPopup, InOwner(each.options));
        Call<IxSetZoomRange>("IXSETZOOMRANGE", kPopup, 0, each.range.data());
        // The first round primes the item with zero. The other two give two equal samples, which
        // make the line level where HeightOf reads it.
        for (int round = 0; round < 3; ++round)
            Poll(each.value);
        EXPECT_NEAR(HeightOf(kGreen, owner.Handle(), kOwnerChart), each.height, 1) << each.value;
        // Equal counts for the whole window and for the chart show that no part of a line, even
        // one for a huge value, leaves the chart.
        EXPECT_EQ(VirtualUser::CountPixels(owner.Handle(), kGreen),
                  VirtualUser::CountPixels(owner.Handle(), kGreen, kOwnerChart));
        EXPECT_FALSE(IsWindowVisible(Window()));
        Destroy();
    }
}

TEST_F(Drawing, InTheOwnerWaitsUntilItIsSwitchedOnAndEndsWithTheOwner) {
    // The point lies inside the owner's chart, near its top left corner, so it turns black once
    // the chart's background is drawn.
    const auto isDrawn = [&] { return VirtualUser::Pixel(owner.Handle(), {50, 30}) == kBlack; };
    POPBROKER descriptor = InOwner(kOptionHeldBack);
    // An empty rectangle gives the popup no place in the owner, so a repaint is refused until
    // IxSetOwnerRect supplies one. After that it succeeds but still draws nothing, as drawing is
    // held back.
    descriptor.rcOwner = {};
    Create(kPopup, descriptor);
    EXPECT_EQ(RepaintOwner(), POPERR_NOTOWNER);
    Call<IxSetOwnerRect>("IXSETOWNERRECT", kPopup, HWND{}, &kOwnerArea);
    EXPECT_EQ(RepaintOwner(), 0);
    EXPECT_FALSE(isDrawn());
    Show(kOwnerDrawingOn);
    RepaintOwner();
    EXPECT_TRUE(isDrawn());

    // The old chart is painted over first, since its pixels would otherwise look like a new
    // drawing when the poll comes.
    CClientDC(owner.Handle()).FillRect(CRect::From(kOwnerArea), kWhite);
    Show(kOwnerDrawingOff);
    Poll(1);
    EXPECT_FALSE(isDrawn());

    DestroyWindow(owner.Handle());
    // The owner's end takes the popup with it, and a call for the popup that is gone still returns
    // 0.
    EXPECT_EQ(RepaintOwner(), 0);
    EXPECT_THAT(PopupWindows(), IsEmpty());
}

// Looks along one row of the legend for the magenta of the second item and clicks there. Deleting
// item -1 removes the alarm item, and the message for 1007, slot 1 of popup 7, proves that the
// click moved the alarm from the first item to the second.
TEST_F(Drawing, AClickInTheOwnersLegendChoosesTheAlarmItem) {
    Create(kPopup, InOwner(kOptionOwnerLegend | kOptionAlarm));
    Create(kPopup, Item(0, 2));
    RunPending();
    RepaintOwner();
    const int y = kOwnerChart.top + 6;
    int x = kOwnerChart.left;
    while (x < kOwnerChart.right && VirtualUser::Pixel(owner.Handle(), {x, y}) != kMagenta)
        ++x;
    EXPECT_EQ(Call<IxOwnerMouseDown>("IXOWNERMOUSEDOWN", kPopup, x, y), 0);
    Delete(-1);
    EXPECT_EQ(server.TakeLog().back(), "WM_DELETE_POPUP 1007");
}

// 348 pixels are 29 whole steps of 30 samples, but not of 60.
TEST_F(Drawing, SampleBySampleGivesWhatARepaintGives) {
    // At 10 seconds these are 30 and 60 samples. 348 pixels divide into 29 steps of 12, but 59
    // steps do not come out even, so there the positions have to be rounded in the same way by
    // both ways of drawing.
    for (const WORD history : {5, 10}) {
        POPBROKER descriptor = Item();
        descriptor.uHistory = history;
        const CRect chart = ShowEmpty(descriptor);
        for (DWORD round = 0; round < 20; ++round)
            Poll(round * 37 % 100);
        const auto columns = [&] {
            std::vector<int> counts;
            for (int x = chart.left; x < chart.right; ++x)
                counts.push_back(VirtualUser::CountPixels(Window(), kGreen,
                                                          {x, chart.top, x + 1, chart.bottom}));
            return counts;
        };
        // The columns have to be counted before the repaint, or the test would compare two full
        // repaints.
        const std::vector<int> stepwise = columns();
        user.Repaint(Window());
        EXPECT_EQ(stepwise, columns());
        Destroy();
    }
}

// The time axis reaches back from 12:00:00 by the length of the history. For 1440 minutes it
// starts at noon the day before, and 02:24:00 lies 14 hours 24 minutes, or three fifths, along it.
// From two days on it shows dates. The peak of 2 sets the top to 3, although the last level is 1.
TEST_F(Drawing, LabelsItsAxesAndFollowsThePeak) {
    const struct {
        WORD history;
        std::vector<std::string> labels;
    } cases[] = {
        {10, {"Time", "11:50:00", "11:54:00", "12:00:00", "0%", "0.6", "2.4", "3%"}},
        {1440, {"Time", "02:24:00"}},
        {2880, {"Date", "12/24", "12/25", "12/26"}},
        {20160, {"Date", "12/12", "12/14", "12/24", "12/26"}},
    };
    for (const auto& each : cases) {
        POPBROKER descriptor = Item(kOptionAutoRange);
        descriptor.uHistory = each.history;
        Create(kPopup, descriptor);
        for (const DWORD level : {0, 2, 1})
            Poll(level);
        EXPECT_THAT(user.Repaint(Window()), IsSupersetOf(each.labels));
        Destroy();
    }
}

// A wide range gives wide labels, which take room from the chart rather than leave the window,
// and keep their decimal.
TEST_F(Drawing, KeepsEveryLabelInsideTheWindowAndTheOwner) {
    Create(kPopup, InOwner(kOptionOwnWindow | kOptionOwnerDrawing | kOptionLogScale));
    Show(kPopupShow);
    for (const DWORD level : {0, 5, 9})
        Poll(level);
    // Tick k stands for from + k * (to - from) / 10. For 1 to 9999 a step is 999.8, so ticks 1, 2
    // and 5 read 1000.8, 2000.6 and 5000.
    const struct {
        std::array<SHORT, 2> range;
        std::vector<std::string> innerLabels;  // of the ticks 1, 2 and 5 of a log scale
    } cases[] = {
        {{0, 100}, {"10", "20", "50"}},
        {{-32000, 32000}, {"-25600", "-19200", "0"}},
        {{9999, -9999}, {"7999.2", "5999.4", "0"}},
        {{0, 32767}, {"3276.7", "6553.4", "16383.5"}},
        {{1, 9999}, {"1000.8", "2000.6", "5000"}},
    };
    for (const auto& [range, innerLabels] : cases) {
        Call<IxSetZoomRange>("IXSETZOOMRANGE", kPopup, 0, range.data());
        // Texts collected for the previous range have to go first, or their labels would be
        // checked against this one.
        user.texts.clear();
        user.Repaint(Window());
        RepaintOwner();
        const CRect client = GetClientRect(Window());
        const CRect area = CRect::From(kOwnerArea);
        for (const VirtualUser::DrawnText& text : user.texts) {
            const CRect within = text.window == owner.Handle() ? area : client;
            // A text lies fully inside its area when cutting it to the area leaves it unchanged.
            EXPECT_EQ(text.extent.Intersection(within), text.extent)
                << text.text << " of " << range[0] << ".." << range[1];
        }
        std::vector<std::string> labels = innerLabels;
        labels.push_back(Format("%d%%", range[1]));
        for (const std::string& label : labels)
            EXPECT_THAT(user.texts, Contains(testing::Field(&VirtualUser::DrawnText::text, label)))
                << range[0] << ".." << range[1];
    }
}

// With one item the heading can name the slot and port. A second item may belong to another
// instance, so the heading falls back to the address and the entries port 1 and port 2 tell them
// apart.
TEST_F(Drawing, NamesTheInstanceUnlessThereAreSeveral) {
    POPBROKER descriptor = Item();
    descriptor.stDesc.wDeviceType = kDeviceTypePort;
    descriptor.stInst.bySlot = 2;
    descriptor.stInst.byPort = 9;
    ShowEmpty(descriptor);
    EXPECT_THAT(user.Repaint(Window()), IsSupersetOf({"Generic Hub Slot 2 Port 9", "port 1"}));
    Create(kPopup, Item(0, 2));
    EXPECT_THAT(user.Repaint(Window()), IsSupersetOf({"127.0.70.1", "port 1", "port 2"}));
}

TEST_F(Drawing, ShowsTwelveLinesAndSurvivesAnySize) {
    // The definition asks for 15 lines, more than the 12 that are expected to be drawn.
    SetSetting("TEST.INI", "Lines", "ItemCount", "15");
    SetSetting("TEST.INI", "General", "InitWindowHeight", "400");
    // The formulas are constants from 5 to 93 in steps of 8, so each line runs level at a height
    // of its own and none covers another.
    for (int line = 0; line < 12; ++line)
        SetSetting("TEST.INI", "Lines", Format("F%d", line), Format("%d", 8 * line + 5));
    const CRect chart = ShowEmpty(Item(kOptionMultiItems));
    for (int round = 0; round < 4; ++round)
        Poll(0);
    std::set<COLORREF> colors;
    for (int line = 0; line < 12; ++line) {
        // This is the same scale as for the owner's chart, with the bottom row as height 1,
        // applied to whatever height the chart has here.
        const int height = std::lround((chart.Height() - 1) * (8 * line + 5) / 100.0) + 1;
        colors.insert(VirtualUser::Pixel(Window(), {chart.right - 3, chart.bottom - height}));
    }
    EXPECT_EQ(colors.size(), 12U);
    // A line that is missing would show the black background, which could pass as a twelfth color.
    EXPECT_THAT(colors, Not(Contains(kBlack)));

    // The popup is polled at each size, down to a single pixel, because the new sample has to be
    // drawn even where labels leave little or no room for a chart.
    for (const CSize size : {CSize{1, 1}, {72, 400}, {73, 400}, {400, 130}}) {
        MoveWindow(Window(), {0, 0, size.cx, size.cy});
        Poll(0);
    }
}

// The notification carries the popup's id in its low word and wOutput in its high word, and the
// new threshold lies in the descriptor block that it passes.
TEST_F(Drawing, TheAlarmLineCanBeDraggedAndTellsTheOwner) {
    std::vector<double> told;
    const FarCallback<PopupNotifyProc> notify([&](DWORD source, HGLOBAL* block, SHORT) {
        EXPECT_EQ(source, MAKELONG(kPopup, 42));
        told.push_back(+LockedBlock(*block).As<POPBROKER>()->dAlarm[0]);
    });
    POPBROKER descriptor = Item(kOptionAlarm);
    descriptor.hOwner = owner.Handle();
    descriptor.lpfnNotify = notify.Pointer();
    descriptor.wOutput = 42;
    descriptor.dAlarm[0] = 20;
    const CRect chart = ShowEmpty(descriptor);
    const CPoint line{200, chart.bottom - HeightOf(kRed, Window(), chart)};
    const CPoint middle{200, chart.Center().y};

    // A press 3 pixels from the line misses it, so nothing is dragged and the owner hears nothing.
    // A press 2 pixels away, as below, takes hold.
    user.Press(Window(), {line.x, line.y + 3});
    user.Release(Window(), middle);
    EXPECT_THAT(told, IsEmpty());

    user.Press(Window(), {line.x, line.y + 2});
    user.MoveMouse(Window(), middle);
    // A sample and a full repaint come in the middle of the drag. The line being dragged has to
    // stay visible at the mouse, in white.
    Poll(0);
    user.Repaint(Window());
    EXPECT_EQ(VirtualUser::Pixel(Window(), middle), kWhite);
    // The owner is told on release and not on each move, so a single value arrives. The chart's
    // middle stands for 50, give or take the rounding to pixels.
    user.Release(Window(), middle);
    ASSERT_EQ(told.size(), 1U);
    EXPECT_NEAR(told[0], 50, 1.5);
    EXPECT_NEAR(chart.bottom - HeightOf(kRed, Window(), chart), middle.y, 1);

    user.Press(Window(), middle);
    ASSERT_EQ(GetCapture(), Window());
    // Destroying the popup in mid-drag has to give back the mouse capture, and the unfinished drag
    // must not count as a new threshold.
    Destroy();
    EXPECT_EQ(GetCapture(), HWND{});
    EXPECT_EQ(told.size(), 1U);
}

// With 10 minutes of history the chart's middle is 5 minutes before the newest sample, here
// 11:55:00. Its top row stands for just under 100. A point left of the chart has no coordinates,
// so the status goes back to the plain time.
TEST_F(Drawing, ShowsTheMousesCoordinatesOnRequest) {
    const CRect chart = ShowEmpty(Item());
    Poll(0);
    InDialog(kOptionsButton, [&](HWND dialog) { user.ClickButton(dialog, kCoordinatesBox); });
    user.MoveMouse(Window(), {chart.Center().x, chart.top});
    EXPECT_THAT(StatusTexts(), testing::ContainsRegex("Time:12/26/26 11:55:00 Value:99\\..*%"));
    user.MoveMouse(Window(), {chart.left - 5, chart.top});
    EXPECT_EQ(StatusTexts(), "12/26/26 12:00:00");

    // The right edge is the newest sample, whether its poll succeeded or not.
    RunFor(std::chrono::seconds(10));
    Fail(kPopup, XltrStatus::TimeOut);
    user.MoveMouse(Window(), {chart.Center().x, chart.top});
    EXPECT_THAT(StatusTexts(), testing::HasSubstr("Time:12/26/26 11:55:10 Value:"));
}

// Such a popup still has work in its owner when its window is closed, so it is hidden and can be
// shown again, and the next round does not bring it back. A popup with nothing but its own window
// ends on closing, and its request at the server goes too.
TEST_F(Drawing, ClosingHidesAPopupThatAlsoDrawsInItsOwner) {
    ShowEmpty(InOwner(kOptionOwnWindow));
    user.Close(Window());
    Poll(0);
    EXPECT_FALSE(IsWindowVisible(Window()));
    Show(kPopupShow);
    EXPECT_TRUE(IsWindowVisible(Window()));
    Destroy();

    ShowEmpty(Item());
    user.Close(Window());
    EXPECT_THAT(PopupWindows(), IsEmpty());
    EXPECT_THAT(server.requests, IsEmpty());
}

}  // namespace
}  // namespace marquent
