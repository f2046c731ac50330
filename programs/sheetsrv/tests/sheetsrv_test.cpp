#include <gmock/gmock.h>

#include <QHeaderView>
#include <QTableView>

#include "platform/graphics/painting.h"
#include "platform/system/text.h"
#include "popups/frame/helper_program.h"
#include "testing/display/virtual_user.h"

namespace marquent {
namespace {

class SheetProgram : public DisplayTest {
protected:
    SheetProgram() { EXPECT_TRUE(program.Start()); }

    LRESULT Send(SheetCommand command, std::string text1 = {}, std::string data = {},
                 std::string rowNames = {}) {
        const FarText first(std::move(text1));
        const FarText second(std::move(data));
        const FarText names(std::move(rowNames));
        request = {.wCmd = command,
                   .wID = id,
                   .hWnd = popup.Handle(),
                   .wStyle = style,
                   .text1 = first.Pointer(),
                   .text2 = names.Pointer(),
                   .data = second.Pointer()};
        for (size_t k = 0; k < kinds.size(); ++k)
            request.rows[k + 1] = kinds[k];
        SetScreenArea(request, popup.Handle(), area);
        const LRESULT result = program.Send(request);
        id = request.wID;
        return result;
    }

    // The cells of a column from the top, and the row names beside them.
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> cells;
        for (int row = 0; row < View()->model()->rowCount(); ++row) {
            const std::string name =
                View()->model()->headerData(row, Qt::Vertical).toString().toStdString();
            cells.push_back((name.empty() ? "" : name + ":") + Cell(row, column));
        }
        return cells;
    }

    QTableView* View() const {
        return static_cast<QWidget*>(NativeWindow(popup.Handle()))->findChild<QTableView*>();
    }
    std::string Cell(int row, int column) const {
        return View()->model()->index(row, column).data().toString().toStdString();
    }

    HelperProgram program{kSheetProgram};
    SHEETREQ request;
    WORD style = kSheetStyleTable;
    std::vector<WORD> kinds;
    OwnedWindow popup{{.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, .procedure = DefWindowProc}};
    CRect area{10, 20, 310, 220};
    WORD id = 0;
};

TEST_F(SheetProgram, ShowsATableInThePopupAndKeepsItInStep) {
    ASSERT_TRUE(Send(SheetCommand::Register, "Name\tIn\tOut", "a\t1\t2\nb\t3"));
    EXPECT_TRUE(View()->isVisible());
    EXPECT_EQ(View()->geometry(), QRect(10, 20, 300, 200));
    EXPECT_EQ(Cell(0, 2) + Cell(1, 1) + Cell(1, 2), "23");

    area = {0, 0, 100, 50};
    Send(SheetCommand::Sized);
    Send(SheetCommand::Data, "", "c\t5\t6\n");
    EXPECT_EQ(View()->geometry(), QRect(0, 0, 100, 50));
    EXPECT_EQ(View()->model()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "c");

    EXPECT_TRUE(Send(SheetCommand::Unregister));
    EXPECT_EQ(View(), nullptr);
    EXPECT_FALSE(Send(SheetCommand::Data));
}

TEST_F(SheetProgram, SortsByTheKindOfEachColumnAndGivesThePopupsRowNumbers) {
    kinds = {5, 2, 5};
    const std::string data = "b\t10\t10\nC\t9\tx\na\t-1.5\t9\n";
    ASSERT_TRUE(Send(SheetCommand::Register, "Name\tValue\tMixed", data, "r1\tr2\tr3\t"));
    EXPECT_TRUE(View()->verticalHeader()->isVisibleTo(View()));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"r1:b", "r2:C", "r3:a"}));

    View()->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"r3:a", "r1:b", "r2:C"}));
    View()->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"r3:-1.5", "r2:9", "r1:10"}));
    // Numbers among texts compare as numbers, and come before them.
    View()->sortByColumn(2, Qt::AscendingOrder);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"r3:9", "r1:10", "r2:x"}));

    // The order stays over new data; selected rows are named as the popup numbers them.
    Send(SheetCommand::Data, "", "b\t10\t10\nC\t9\tx\na\t-1.5\t8\n", "r1\tr2\tr3\t");
    EXPECT_EQ(Column(2).front(), "r3:8");
    View()->selectRow(0);
    View()->selectionModel()->select(View()->model()->index(2, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Send(SheetCommand::SelectedRows);
    EXPECT_EQ((std::vector<WORD>{request.rows[0], request.rows[1], request.rows[2]}),
              (std::vector<WORD>{2, 3, 0}));

    Send(SheetCommand::NeededSize);
    EXPECT_GT(request.cx, 100);
    EXPECT_GT(request.cy, 3 * 22);
    const SHORT threeRows = request.cy;
    Send(SheetCommand::Data, "", data + data, "r1\tr2\tr3\tr4\tr5\tr6\t");
    Send(SheetCommand::NeededSize);
    EXPECT_EQ(request.cy, threeRows + 3 * 22);
}

TEST_F(SheetProgram, AListHasTwoColumnsAndNoTitlesAndAnUnsortedTableKeepsItsOrder) {
    style = kSheetStyleTwoColumns;
    ASSERT_TRUE(Send(SheetCommand::Register, "Name\tDescription\tUp", "Name\tgw\nUp\t3 days\n"));
    EXPECT_EQ(View()->model()->columnCount(), 2);
    EXPECT_FALSE(View()->horizontalHeader()->isVisibleTo(View()));
    EXPECT_FALSE(View()->isSortingEnabled());
    EXPECT_EQ(Cell(1, 1), "3 days");

    style = kSheetStyleTable | kSheetStyleUnsorted;
    id = 0;
    ASSERT_TRUE(Send(SheetCommand::Register, "A", "b\na\n"));
    EXPECT_FALSE(View()->isSortingEnabled());
}

TEST_F(SheetProgram, PrintsTheRowNamesAsTheFirstColumn) {
    ASSERT_TRUE(Send(SheetCommand::Register, "Name", "#cell\n", "#row\t"));
    user.pdfPaths = {"named.pdf"};
    Send(SheetCommand::Print, "Title");
    std::vector<std::string> printed;
    for (const VirtualUser::DrawnText& text : user.texts) {
        if (text.text.starts_with('#'))
            printed.push_back(text.text);
    }
    EXPECT_EQ(printed, (std::vector<std::string>{"#row", "#cell"}));
}

TEST_F(SheetProgram, ForgetsATableWhoseWindowHasGone) {
    ASSERT_TRUE(Send(SheetCommand::Register, "Name", "a"));
    DestroyWindow(popup.Handle());
    RunPending();
    EXPECT_FALSE(Send(SheetCommand::Data, "", "b"));
    EXPECT_FALSE(Send(SheetCommand::Register, "Name", "a"));
}

TEST_F(SheetProgram, PrintsEveryCellOfALargeTableOnceEvenIfItIsUnregisteredMeanwhile) {
    const std::string wide(90, 'w');
    std::string data;
    for (int row = 0; row < 150; ++row)
        data += Format("#%d\t%s\t%s\t#%d.\n", row, wide.c_str(), wide.c_str(), row);
    ASSERT_TRUE(Send(SheetCommand::Register, "A\tB\tC\tD", data));
    user.pdfPaths = {"table.pdf"};
    user.duringNextPrompt = [&] { Send(SheetCommand::Unregister); };
    Send(SheetCommand::Print, "Title");

    std::multiset<std::string> printed;
    for (const VirtualUser::DrawnText& text : user.texts) {
        if (text.text.starts_with('#'))
            printed.insert(text.text);
    }
    EXPECT_EQ(printed.size(), 300U);
    EXPECT_EQ(std::set(printed.begin(), printed.end()).size(), 300U);
    EXPECT_THAT(FileText("table.pdf"), testing::StartsWith("%PDF"));
}

}  // namespace
}  // namespace marquent
