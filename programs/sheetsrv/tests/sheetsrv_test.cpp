#include <gmock/gmock.h>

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

    LRESULT Send(SheetCommand command, std::string text1 = {}, std::string data = {}) {
        const FarText first(std::move(text1));
        const FarText second(std::move(data));
        SHEETREQ request{.wCmd = command,
                         .wID = id,
                         .hWnd = popup.Handle(),
                         .wStyle = kSheetStyleTable,
                         .text1 = first.Pointer(),
                         .data = second.Pointer()};
        SetScreenArea(request, popup.Handle(), area);
        const LRESULT result = program.Send(request);
        id = request.wID;
        return result;
    }

    QTableView* View() const {
        return static_cast<QWidget*>(NativeWindow(popup.Handle()))->findChild<QTableView*>();
    }
    std::string Cell(int row, int column) const {
        return View()->model()->index(row, column).data().toString().toStdString();
    }

    HelperProgram program{kSheetProgram};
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
