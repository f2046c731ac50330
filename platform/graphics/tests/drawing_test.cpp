/*
 * Draws through a client device context on a visible window and checks the result by counting
 * pixels of one colour within an area. The fixture owns the window and its device context, and a
 * scripted user moves the mouse, picks files and records the text that was drawn. Painting is
 * deferred, so a test that depends on it either runs the pending work or counts pixels that only a
 * repaint can have made. Expected numbers assume a white client area of 200 by 100.
 */
#include <gmock/gmock.h>

#include <QLabel>
#include <filesystem>

#include "platform/display/embedded_widget.h"
#include "platform/framework/wnd.h"
#include "platform/graphics/input.h"
#include "testing/display/virtual_user.h"

namespace marquent {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

struct Sheet : CWnd {
    // Without a parent the sheet is a top-level window. With one it is a child, placed in the
    // parent's client coordinates.
    explicit Sheet(const Placement& place = {40, 30, 200, 100}, HWND parent = {}) {
        Create({.style = WS_VISIBLE | (parent ? WS_CHILD : WS_OVERLAPPEDWINDOW),
                .placement = place,
                .parent = parent});
    }
    void OnPaint() override {
        CPaintDC dc(m_hWnd);
        dc.FillRect(GetClientRect(), paint);
        ++paints;
    }
    void OnMouseMove(WORD, CPoint point) override { lastMove = point; }
    // Capturing on a press lets a test follow the mouse outside the window.
    void OnLButtonDown(WORD, CPoint) override { SetCapture(m_hWnd); }

    // A test sets a colour here when it wants a repaint to show up as pixels.
    COLORREF paint = kNoColor;
    int paints = 0;
    CPoint lastMove;
};

class Drawing : public DisplayTest {
protected:
    Drawing() { RunPending(); }
    int Count(COLORREF color, const CRect& area = kEverywhere) {
        return VirtualUser::CountPixels(window, color, area);
    }

    // The order of these members matters: window is read from sheet, and dc is opened on window.
    Sheet sheet;
    HWND window = sheet.GetSafeHwnd();
    CClientDC dc{window};
};

TEST_F(Drawing, LinesAndRectanglesCoverExactlyTheirPixels) {
    dc.SelectObject(CPen{kRed});
    // The end point is left out: x runs from 10 to 19. The next line goes upwards, so it covers y
    // from 20 down to 11.
    dc.Line({10, 5}, {20, 5});
    dc.Line({5, 20}, {5, 10});
    EXPECT_EQ(Count(kRed, {10, 5, 20, 6}), 10);
    EXPECT_EQ(Count(kRed, {5, 11, 6, 21}), 10);
    EXPECT_EQ(Count(kRed), 20);

    dc.SelectObject(CBrush{kBlue});
    // Right and bottom are left out too. The one pixel border is red and the inside blue: 10 * 10
    // - 8 * 8 = 36 border pixels.
    dc.Rectangle({50, 50, 60, 60});
    EXPECT_EQ(Count(kBlue, {51, 51, 59, 59}), 64);
    EXPECT_EQ(Count(kRed, {50, 50, 60, 60}), 36);
}

TEST_F(Drawing, AnInvertedLineDrawnTwiceLeavesNoTrace) {
    dc.FillRect({0, 0, 100, 100}, kRed);
    dc.SetROP2(R2_NOT);
    // The line spans the whole width, half over red, which inverts to cyan, and half over white,
    // which inverts to black.
    dc.Line({0, 50}, {200, 50});
    EXPECT_EQ(Count(RGB(0, 255, 255)), 100);
    EXPECT_EQ(Count(kBlack), 100);
    dc.Line({0, 50}, {200, 50});
    EXPECT_EQ(Count(kRed), 100 * 100);
    EXPECT_EQ(Count(kWhite), 100 * 100);
}

TEST_F(Drawing, StaysInsideItsClipAndOutOfChildWindows) {
    const Sheet child({0, 0, 20, 20}, window);
    RunPending();
    {
        // The clip must be restored before the polyline below, since x = 100 lies outside it.
        const SavedDC saved(dc);
        dc.IntersectClipRect({10, 10, 30, 30});
        dc.FillRect(kEverywhere, kRed);
    }
    // The clip is 20 by 20, and the child covers its upper left 10 by 10.
    EXPECT_EQ(Count(kRed), 400 - 100);
    CClientDC(child.GetSafeHwnd()).FillRect(kEverywhere, kBlue);
    EXPECT_EQ(Count(kBlue), 400);

    constexpr int kWild = std::numeric_limits<int>::max();
    dc.SelectObject(CPen{kBlack, 2});
    // The distance between these ends does not fit an int, yet just the 100 visible rows may be
    // drawn, two pixels wide.
    dc.Polyline(std::vector<CPoint>{{100, -kWild}, {100, kWild}});
    EXPECT_EQ(Count(kBlack), 2 * 100);
}

TEST_F(Drawing, ScrollingMovesPixelsAndRepaintsOnlyTheUncoveredStrip) {
    dc.FillRect({100, 0, 101, 100}, kRed);
    sheet.paint = kBlue;
    // The red column moves from x = 100 to 93, but only in rows 10 to 89. The 20 rows outside the
    // scrolled area keep it at 100.
    ScrollWindow(window, -7, 0, {50, 10, 150, 90});
    EXPECT_EQ(Count(kRed, {93, 0, 94, 100}), 80);
    EXPECT_EQ(Count(kRed, {100, 0, 101, 100}), 20);
    EXPECT_EQ(Count(kBlue, {143, 10, 150, 90}), 7 * 80);
    // OnPaint fills the whole client area, so this total shows that painting is clipped to the
    // strip.
    EXPECT_EQ(Count(kBlue), 7 * 80);
}

TEST_F(Drawing, InvalidationsAreJoinedAndAHiddenWindowIsNotPainted) {
    sheet.paints = 0;
    sheet.Invalidate({0, 0, 5, 5});
    sheet.Invalidate({5, 5, 10, 10});
    RunPending();
    EXPECT_EQ(sheet.paints, 1);

    sheet.ShowWindow(SW_HIDE);
    sheet.Invalidate();
    RunPending();
    EXPECT_EQ(sheet.paints, 1);
    sheet.paint = kBlue;
    sheet.ShowWindow(SW_SHOW);
    MoveWindow(window, {0, 0, 300, 200});
    EXPECT_EQ(Count(kBlue), 300 * 200);
}

TEST_F(Drawing, AMappedPieRunsAnticlockwiseAndEqualRaysGiveTheWholeDisc) {
    // Both axes take the smaller scale, 80 / 400 = 0.2, so a radius of 200 becomes 40 pixels
    // around (100, 50). The negative height makes y point up.
    dc.SetMapping(IsotropicMapping{{400, 400}, {180, -80}, {100, 50}});
    dc.SelectObject(kNullPen);
    dc.SelectObject(CBrush{kBlue});
    dc.Pie({-200, 200, 200, -200}, {100, 0}, {100, 0});
    EXPECT_NEAR(Count(kBlue, {60, 10, 140, 90}), 3.14 * 40 * 40, 200);
    dc.SelectObject(CBrush{kRed});
    // From the ray to the right anticlockwise to the ray upwards is the upper right quarter.
    dc.Pie({-200, 200, 200, -200}, {100, 0}, {0, 100});
    EXPECT_NEAR(Count(kRed, {100, 10, 140, 50}), 3.14 * 40 * 40 / 4, 60);
    EXPECT_EQ(Count(kRed), Count(kRed, {100, 10, 140, 50}));
}

TEST_F(Drawing, TextKeepsToTabStopsAndIsShortenedToFit) {
    dc.TabbedTextOut({2, 0}, "Name\tValue", 90);
    dc.DrawText("a text that is far too long for its box", {0, 40, 80, 60}, DT_END_ELLIPSIS);
    // The tab splits the first call into two recorded texts. This has to stop the test on failure,
    // as the lines below index the list.
    ASSERT_EQ(user.texts.size(), 3U);
    // The tab stop counts from the start of the text: 2 + 90.
    EXPECT_EQ(user.texts[1].extent.left, 92);
    EXPECT_LT(Count(kWhite, user.texts[1].extent),
              user.texts[1].extent.Width() * user.texts[1].extent.Height());
    EXPECT_THAT(user.texts[2].text, testing::MatchesRegex("a text.*\\.\\.\\."));
    EXPECT_LE(user.texts[2].extent.right, 80);
}

TEST_F(Drawing, TheMouseGoesToTheChildUnderItOrToTheCapture) {
    Sheet child({50, 50, 20, 20}, window);
    user.MoveMouse(window, {55, 56});
    EXPECT_EQ(child.lastMove, (CPoint{5, 6}));
    user.Press(window, {55, 56});
    user.MoveMouse(window, {10, 300});
    // The point lies outside both windows, yet the capture brings it to the child, in the child's
    // coordinates: 10 - 50 and 300 - 50.
    EXPECT_EQ(child.lastMove, (CPoint{-40, 250}));
    child.DestroyWindow();
    user.MoveMouse(window, {55, 56});
    EXPECT_EQ(sheet.lastMove, (CPoint{55, 56}));
}

TEST_F(Drawing, AnEmbeddedWidgetIsInTheSnapshotAndGoesWithItsWindow) {
    const EmbeddedWidget<QLabel> label(window, std::make_unique<QLabel>());
    label.Get()->setStyleSheet("background: blue");
    // MoveTo takes screen coordinates, while the snapshot is read in client coordinates.
    label.MoveTo(CRect::At(ClientToScreen(window, {20, 20}), {30, 30}));
    label.Get()->show();
    dc.FillRect(kEverywhere, kRed);
    ASSERT_TRUE(SaveSnapshot(window, "shot.png"));
    const QImage shot("shot.png");
    EXPECT_EQ(shot.pixel(20, 20), qRgb(0, 0, 255));
    EXPECT_EQ(shot.pixel(19, 19), qRgb(255, 0, 0));
    EXPECT_FALSE(SaveSnapshot(window, "missing/shot.png"));

    // The label and dc both outlive the window here, and must cope with its loss.
    sheet.DestroyWindow();
    EXPECT_EQ(label.Get(), nullptr);
    dc.FillRect(kEverywhere, kRed);
    EXPECT_EQ(dc.GetPixel({}), kNoColor);
}

TEST_F(Drawing, APrintedDocumentReplacesAFileOnlyWhenItIsFinished) {
    const auto print = [&](ABORTPROC carryOn) {
        user.pdfPaths = {"out.pdf"};
        const std::unique_ptr<CPrintDC> paper = ChoosePrinter(window);
        paper->SetAbortProc(carryOn);
        EXPECT_TRUE(paper->StartDoc("Title") && paper->StartPage());
        paper->TextOut({paper->GetDeviceCaps(HORZRES) - 100, 10}, "Interfaces");
        // The device is destroyed on return, so the checks below see what it leaves behind.
        return paper->EndPage() && paper->EndDoc();
    };
    WriteFile("out.pdf", "old");
    EXPECT_FALSE(print([](HDC, SHORT) { return false; }));
    EXPECT_EQ(FileText("out.pdf"), "old");
    // An aborted print may not leave a partial file beside the old one.
    EXPECT_EQ(ListPlatformFiles("", ".pdf").size(), 1U);

    ASSERT_TRUE(print(nullptr));
    // The test needs the pdftotext program on the search path.
    ASSERT_EQ(std::system("pdftotext out.pdf out.txt"), 0);
    EXPECT_THAT(FileText("out.txt"), testing::HasSubstr("Interfaces"));
    // No path was queued for this call, unlike those in print.
    EXPECT_EQ(ChoosePrinter(window), nullptr);
}

}  // namespace
}  // namespace marquent
