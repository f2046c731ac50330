// The real popup server, sheet program and trend library on an X server, with a real mouse.
#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include "gridpop/tests/grid_test.h"
#include "host/popbroker/popbroker.h"
#include "platform/graphics/painting.h"
#include "platform/graphics/screen.h"
#include "testing/display/real_user.h"
#include "testing/display/virtual_user.h"
#include "testing/network_test.h"

namespace marquent {
namespace {

// In index order the names are beta, gamma, alpha. Neither this order nor its reverse is
// alphabetical, so a sort by description can be told from the order in which the rows arrive.
constexpr char kSwitch[] = R"(
device 127.0.71.1
    mib2.1.1.0 string "test switch"
    mib2.1.2.0 oid enterprises.32473
    mib2.1.3.0 ticks 1000+100/s
    table mib2.2.2.1
        columns integer string integer integer gauge mac
        column 7 integer rw 1..3
        columns 8:integer ticks
        columns 10:counter counter counter counter counter counter
        columns 16:counter counter counter counter counter gauge
        index 1
        row 1 "beta" 6 1500 100 02:00:00:71:01:01 1 1 0 10~5/s 0 0 0 0 0 20~5/s 0 0 0 0 0
        row 2 "gamma" 6 1500 300 02:00:00:71:01:02 1 1 0 10~5/s 0 0 0 0 0 20~5/s 0 0 0 0 0
        row 3 "alpha" 6 1500 200 02:00:00:71:01:03 1 1 0 10~5/s 0 0 0 0 0 20~5/s 0 0 0 0 0
    end
end
)";

class GridOnAScreen : public NetworkTest {
protected:
    GridOnAScreen() : NetworkTest(World::Real) { network.Load(kSwitch); }

    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so nothing there needs to check for
        // a screen.
        if (!HasScreen())
            GTEST_SKIP() << "needs a process of its own";
    }

    void Picture(const std::string& name) {
        if (const char* folder = std::getenv("MARQUENT_PICTURES"))
            user.SaveScreen(std::string(folder) + "/" + name + ".png");
    }

    static QTableView* View(HWND window) {
        auto* native = static_cast<QWidget*>(NativeWindow(window));
        // The result is null while the window has no native widget or no table yet, so callers
        // that wait for a popup must test it.
        return native ? native->findChild<QTableView*>() : nullptr;
    }

    // Where a widget's point lies in the popup's client area.
    static CPoint InWindow(HWND window, const QWidget& widget, QPoint point) {
        // mapTo needs the popup's widget to be an ancestor of the given one, as it is for the
        // header and the viewport of its table.
        const QPoint at = widget.mapTo(static_cast<QWidget*>(NativeWindow(window)), point);
        return {at.x(), at.y()};
    }

    static std::string FirstDescription(QTableView& view) {
        // The index is one of the view's own model, so the text is that of the top row as sorted
        // at present.
        return view.model()->index(0, 0).data().toString().toStdString();
    }

    RealUser user;
};

TEST_F(GridOnAScreen, AHeaderClickSortsAndARowsMenuOpensItsTrend) {
    POPBROKER descriptor = SampleDescriptor("IFTABLE.INI", "127.0.71.1");
    ASSERT_GT(OpenPopup(descriptor, 0, static_cast<WORD>(PopupKind::Grid)), 0);
    HWND window{};
    // The popup is ready only when its window is visible, its table exists and all three rows of
    // the device have arrived. The conditions are tested in this order because each relies on the
    // one before.
    ASSERT_TRUE(user.WaitUntil([&] {
        const std::vector<HWND> popups = PopupWindows();
        window = popups.empty() ? HWND{} : popups[0];
        return window && IsWindowVisible(window) && View(window) &&
               View(window)->model()->rowCount() == 3;
    }));
    QTableView& view = *View(window);
    EXPECT_EQ(FirstDescription(view), "beta");
    user.Focus(GetWindowText(window));
    Picture("grid");

    const QHeaderView& header = *view.horizontalHeader();
    // The middle of the first column's title, in the header's own coordinates: a section at 0 that
    // is 120 wide gives x 60.
    const QPoint title(header.sectionViewportPosition(0) + header.sectionSize(0) / 2,
                       header.height() / 2);
    user.Click(window, InWindow(window, header, title));
    ASSERT_TRUE(user.WaitUntil([&] { return FirstDescription(view) == "alpha"; }));

    // The row of "gamma" is the second that the popup gave.
    const QRect row = view.visualRect(view.model()->index(2, 0));
    // Sorted, the rows are alpha, beta, gamma, so gamma is at view row 2. Its rectangle is in
    // viewport coordinates, which is why the viewport is passed and not the view. Button 3 is the
    // right one.
    user.Click(window, InWindow(window, *view.viewport(), row.center()), 3);
    // The keys must wait for the menu, or they would go to the table.
    user.Await([] { return QApplication::activePopupWidget() != nullptr; });
    user.Key("Down Return");
    ASSERT_TRUE(user.WaitUntil([] { return PopupWindows().size() == 2; }));
    // The grid keeps place 0 in the list, and the trend that it opened follows it.
    const HWND trend = PopupWindows()[1];
    EXPECT_THAT(GetWindowText(trend), ::testing::StartsWith("Interface Traffic"));
    ASSERT_TRUE(user.WaitUntil([&] { return IsWindowVisible(trend); }));
    Picture("grid_trend");

    // The Options dialog, for looking at, once the trend is out of the way.
    PostMessage(trend, WM_CLOSE);
    ASSERT_TRUE(user.WaitUntil([] { return PopupWindows().size() == 1; }));
    user.Focus(GetWindowText(window));
    user.Await([window] { return GetActiveWindow() == window; });
    // The condition holds at once; the call is there to let the queued steps finish before the
    // picture.
    ASSERT_TRUE(user.WaitUntil([] { return true; }));
    Picture("grid_sorted");
    // A modal dialog keeps the test waiting, so the whole visit is queued.
    user.Click(window, ToolButtonRect(window, kOptionsButton).Center());
    user.Focus("Options");
    user.Await([] { return GetWindowText(GetActiveWindow()) == "Options"; });
    // The picture comes before Escape, which closes the dialog.
    Picture("grid_options");
    user.Key("Escape");
    ASSERT_TRUE(user.WaitUntil([] { return GetWindowText(GetActiveWindow()) != "Options"; }));
}

}  // namespace
}  // namespace marquent
