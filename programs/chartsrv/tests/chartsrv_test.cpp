/*
 * Drives the chart program through its messages and checks the widget it puts into the popup and
 * the text of the pages it prints. Fill builds the shared blocks and points the request at them,
 * Send delivers one command, and Widget and Printed look at the outcome. The fixture keeps one
 * request for all commands, so Fill has to come before the first Send, and Register before any
 * command that needs the id.
 */
#include <gmock/gmock.h>

#include <QWidget>

#include "host/popbroker/chart_protocol.h"
#include "platform/graphics/painting.h"
#include "platform/system/memory.h"
#include "platform/system/text.h"
#include "popups/frame/helper_program.h"
#include "testing/display/virtual_user.h"
#include "testing/peers/child_process.h"

namespace marquent {
namespace {

using ::testing::HasSubstr;

// The real clock, for pdftotext.
class ChartProgram : public PlatformTest {
protected:
    ChartProgram() : PlatformTest(World::Real) { EXPECT_TRUE(program.Start()); }

    // Fills the four blocks with `groups` groups of two series.
    void Fill(size_t groups, float scale) {
        // One entry more than there are groups, because the groups' names start at entry 1: 100
        // groups take 101 entries.
        const size_t names = (groups + 1) * kChartNameSize;
        blocks[0] = OwnedBlock(GlobalAlloc(kSharedBlock, kChartNamesBytes));
        blocks[1] = OwnedBlock(GlobalAlloc(kSharedBlock, std::max(names, kChartNamesBytes)));
        // Two series of 4-byte floats make 8 bytes a group.
        blocks[2] = OwnedBlock(GlobalAlloc(kSharedBlock, std::max(groups * 8, kChartValuesBytes)));
        blocks[3] = OwnedBlock(GlobalAlloc(kSharedBlock, kChartXValuesBytes));
        const auto name = [](const OwnedBlock& block, size_t n, std::string_view text) {
            CopyText(block.Lock().Array<char>(n * kChartNameSize, kChartNameSize), text);
        };
        name(blocks[0], 0, "In");
        name(blocks[0], 1, "Out");
        for (size_t g = 0; g < groups; ++g) {
            name(blocks[1], g + 1, Format("group %zu", g + 1));
            // Group by group: the second series of the third group lies at byte (2 * 2 + 1) * 4 =
            // 20, and with a scale of 10 it is 10 * 3 * 2 = 60.
            for (size_t s = 0; s < 2; ++s)
                WriteLittleEndian(blocks[2].Lock().Data().subspan((g * 2 + s) * 4, 4),
                                  std::bit_cast<uint32_t>(scale * (g + 1) * (s + 1)));
        }
        request.series = 2;
        request.groups = static_cast<WORD>(groups);
        request.hNames = blocks[0].Handle();
        request.hGroupNames = blocks[1].Handle();
        request.hValues = blocks[2].Handle();
        request.hXValues = blocks[3].Handle();
    }

    LRESULT Send(ChartCommand command) {
        request.wCmd = command;
        request.wID = id;
        request.hWnd = popup.Handle();
        SetScreenArea(request, popup.Handle(), area);
        const LRESULT result = program.Send(request);
        // Register writes the new id into the request, or 0 if it refuses; later commands send it
        // back.
        id = request.wID;
        return result;
    }

    QWidget* Widget() const {
        return static_cast<QWidget*>(NativeWindow(popup.Handle()))->findChild<QWidget*>();
    }

    // The texts of a printed page.
    std::string Printed(const std::string& title) {
        // The request holds only a pointer to this text, so it must live until Send returns.
        const FarText text(title);
        request.title = text.Pointer();
        // Set before the command, which waits for the user to choose where to print.
        user.pdfPaths = {"bars.pdf"};
        Send(ChartCommand::Print);
        return ChildProcess({"pdftotext", "bars.pdf", "-"}).Finish().output;
    }

    VirtualUser user;
    HelperProgram program{kChartProgram};
    OwnedWindow popup{{.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, .procedure = DefWindowProc}};
    CRect area{10, 20, 410, 320};
    CHARTREQ request{.wKind = ChartKind::GroupBars};
    std::array<OwnedBlock, 4> blocks;
    WORD id = 0;
};

TEST_F(ChartProgram, DrawsTheGroupsOfItsBlocksAndKeepsInStep) {
    Fill(3, 10);
    ASSERT_TRUE(Send(ChartCommand::Register));
    ASSERT_NE(Widget(), nullptr);
    EXPECT_EQ(Widget()->geometry(), QRect(10, 20, 400, 300));
    std::string text = Printed("Traffic Shares - gateway");
    // 60 is the largest value that Fill(3, 10) writes.
    for (const char* label : {"Traffic Shares - gateway", "group 3", "In", "Out", "60"})
        EXPECT_THAT(text, HasSubstr(label));
    if (const char* folder = std::getenv("MARQUENT_PICTURES")) {
        ChildProcess({"pdftoppm", "-png", "-singlefile", "bars.pdf", "bars"}).Finish();
        ReplaceFile(std::string(folder) + "/printed_bars.png", FileText("bars.png"));
    }

    // More groups than the usual blocks hold, in blocks that have grown.
    Fill(100, 1);
    area = {0, 0, 900, 300};
    Send(ChartCommand::Sized);
    Send(ChartCommand::Data);
    EXPECT_EQ(Widget()->geometry(), QRect(0, 0, 900, 300));
    // The last group's second bar: 1 * 100 * 2.
    EXPECT_THAT(Printed("more"), HasSubstr("200"));
    // A block that is shorter than the counts say is read as far as it reaches.
    request.groups = 2000;
    EXPECT_TRUE(Send(ChartCommand::Data));

    EXPECT_TRUE(Send(ChartCommand::Unregister));
    EXPECT_EQ(Widget(), nullptr);
    // The id went with the view, so the server finds nothing to carry the command out.
    EXPECT_FALSE(Send(ChartCommand::Data));
}

TEST_F(ChartProgram, DrawsOnlyGroupBars) {
    Fill(1, 1);
    request.wKind = ChartKind::Pie;
    EXPECT_FALSE(Send(ChartCommand::Register));
    EXPECT_EQ(Widget(), nullptr);
}

}  // namespace
}  // namespace marquent
