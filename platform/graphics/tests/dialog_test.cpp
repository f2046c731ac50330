/*
 * Tests dialogs, prompts and control notifications, mostly with a virtual user whose actions run
 * inside the modal loop. Those actions are registered before the call that opens the dialog, since
 * that call returns only when the dialog has closed. OnAScreen repeats the main paths with real
 * keys, and NoDisplay covers a process that never opens a display.
 */
#include <gmock/gmock.h>

#include "platform/graphics/message_dialog.h"
#include "platform/graphics/screen.h"
#include "platform/graphics/tests/sample_dialog.h"
#include "testing/display/real_user.h"
#include "testing/display/virtual_user.h"

namespace marquent {
namespace {

using testing::ElementsAre;
using testing::Pair;

// The middle item has no text, so it cannot be chosen and carries no command.
const Menu kMenu{{{"Trend", 301}, {}, {"Errors", 302}}};

// A visible window that records the commands it receives as pairs of id and notification code; a
// menu command has code 0.
struct Owner : CWnd {
    Owner() {
        Create({.title = "Owner",
                .style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                .placement = {100, 100, 500, 400}});
    }
    bool OnCmdMsg(WORD id, LPARAM lParam) override {
        commands.emplace_back(id, HIWORD(lParam));
        return true;
    }
    std::vector<std::pair<WORD, WORD>> commands;
};

class Dialogs : public DisplayTest {
protected:
    // Declared first, because the two members below are initialized from it.
    Owner owner;
    HWND window = owner.GetSafeHwnd();
    SampleDialog sample{window};
};

TEST_F(Dialogs, OkTakesTheControlsValuesAndTheOwnerIsDisabledMeanwhile) {
    user.OnNextDialog([&](HWND dialog) {
        EXPECT_FALSE(IsWindowEnabled(window));
        // The owner is disabled, so this must have no effect; the rest of the script still finds
        // the dialog open.
        user.Close(window);
        EXPECT_EQ(GetWindowText(GetDlgItem(dialog, kInterval)), "60");
        // A leading blank is accepted, and 32767 is the largest value in range.
        user.Type(dialog, kInterval, " 32767");
        user.Choose(dialog, kMethod, "Table");
        user.ClickButton(dialog, kDelta);
        EXPECT_TRUE(CButton(GetDlgItem(dialog, kSorted)).GetCheck()) << "it is in another group";
        user.ClickButton(dialog, kCoordinates);
        user.SelectLines(dialog, kTables, {0, 1});
        user.ClickButton(dialog, IDOK);
    });
    EXPECT_EQ(sample.DoModal(), IDOK);
    EXPECT_EQ(std::tie(sample.interval, sample.method, sample.tables),
              std::tuple(32767, "Table", 2));
    EXPECT_TRUE(sample.coordinates && !sample.total);
    EXPECT_TRUE(IsWindowEnabled(window));
}

TEST_F(Dialogs, ANumberOutOfRangeIsExplainedAndKeepsTheDialogOpen) {
    user.OnNextDialog([&](HWND dialog) {
        // 9 and 32768 lie just outside the range. 65596 is 65536 + 60, so cutting it to 16 bits
        // would give a valid 60. The last number does not fit in 64 bits either.
        for (const char* text : {"9", "32768", "65596", "", "12x", "99999999999999999999"}) {
            // Emptied for each text, so that the single box counted below belongs to this one.
            boxes.clear();
            user.Type(dialog, kInterval, text);
            user.ClickButton(dialog, IDOK);
            ASSERT_EQ(boxes.size(), 1U) << text;
            EXPECT_EQ(boxes[0].text, "Please enter an integer between 10 and 32767.");
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kInterval));
        }
        user.Close(dialog);
    });
    EXPECT_EQ(sample.DoModal(), IDCANCEL);
    // Cancelling leaves the value from before, although the field was edited.
    EXPECT_EQ(sample.interval, 60);
}

TEST_F(Dialogs, EveryModalLoopEndsWithoutAnAnswerWhenItsOwnerIsDestroyed) {
    user.OnNextDialog([&](HWND) { owner.DestroyWindow(); });
    EXPECT_EQ(sample.DoModal(), IDCANCEL);

    const std::function<bool(HWND)> questions[] = {
        [](HWND asker) { return GetSaveFileName(asker, {}).has_value(); },
        [](HWND asker) { return ChoosePrinter(asker) != nullptr; },
    };
    // Answers are ready for both prompts, so an empty result can only come from the loss of the
    // owner.
    user.savePaths = user.pdfPaths = {"answer"};
    for (const auto& ask : questions) {
        // Each question destroys its owner, so each needs a new one.
        Owner asker;
        user.duringNextPrompt = [&] { asker.DestroyWindow(); };
        EXPECT_FALSE(ask(asker.GetSafeHwnd()));
    }
}

TEST_F(Dialogs, AMessageBoxGivesItsButtonAndClosingItTheSafeAnswer) {
    user.OnNextDialog([&](HWND box) { user.ClickButton(box, IDYES); });
    EXPECT_EQ(ShowMessageDialog({window, "Again?", "Caption", MB_YESNO}), IDYES);
    user.OnNextDialog([&](HWND box) { user.Close(box); });
    // The box offers only Yes and No, so closing it has to count as one of them.
    EXPECT_EQ(ShowMessageDialog({window, "Again?", "Caption", MB_YESNO}), IDNO);
}

TEST_F(Dialogs, OnlyWhatTheUserDoesReachesAControlsParent) {
    const CEdit edit(CreateControl(ControlKind::Edit, window, 1, {0, 0, 90, 26}));
    const CComboBox combo(CreateControl(ControlKind::Combo, window, 2, {0, 30, 90, 56}));
    edit.ShowWindow(SW_SHOW);
    combo.ShowWindow(SW_SHOW);
    edit.SetWindowText("polled");
    for (const char* entry : {"up", "down", "testing"})
        combo.AddString(entry);
    combo.SetCurSel(2);
    EXPECT_EQ(combo.GetSelectedText(), "testing");
    // Delivers whatever the program's own changes might have posted, so that the empty list means
    // something.
    RunPending();
    EXPECT_THAT(owner.commands, ElementsAre());

    user.Type(window, 1, "typed");
    user.Choose(window, 2, "down");
    user.menuChoices = {"Errors"};
    TrackPopupMenu(kMenu, {}, window);
    // TrackPopupMenu posts its command, which arrives only when the queue is run.
    RunPending();
    // Turning to the combo box takes the focus from the edit control, so EN_KILLFOCUS comes before
    // CBN_DROPDOWN.
    EXPECT_THAT(owner.commands,
                ElementsAre(Pair(1, EN_SETFOCUS), Pair(1, EN_CHANGE), Pair(1, EN_KILLFOCUS),
                            Pair(2, CBN_DROPDOWN), Pair(2, CBN_SELCHANGE), Pair(302, 0)));
}

using NoDisplay = PlatformTest;

TEST_F(NoDisplay, AServersDrawingAndDialogsLoadNothing) {
    // A display stays open for the rest of the process, so an earlier test may have spoiled the
    // condition checked here.
    if (CurrentDisplay())
        GTEST_SKIP() << "needs a process of its own";
    const Owner owner;
    CClientDC(owner.GetSafeHwnd()).DrawIcon({}, "ICON");
    testing::internal::CaptureStderr();
    // Without a screen the dialog's text goes to standard error and the answer is that of a
    // cancelled dialog.
    EXPECT_EQ(SampleDialog(owner.GetSafeHwnd()).DoModal(), IDCANCEL);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("192.0.2.1"));
    EXPECT_EQ(CurrentDisplay(), nullptr);
}

// The user's steps are written down ahead and played while WaitUntil runs, which is why windows
// can be named before they exist.
class OnAScreen : public RealScreenTest {
protected:
    void Look(const char* name) {
        // Pictures are saved only when the environment names a folder for them.
        if (const char* folder = std::getenv("MARQUENT_PICTURES"))
            user.SaveScreen(std::string(folder) + "/" + name + ".png");
    }
    bool Finish() {
        // The condition holds at once, so this waits only for the steps still to be played.
        return user.WaitUntil([] { return true; });
    }

    Owner owner;
    HWND window = owner.GetSafeHwnd();
};

TEST_F(OnAScreen, ADialogAndItsRangeMessageFollowTheKeyboard) {
    // Gives the box a caption of its own, by which the script can tell it from the dialog.
    SetMessageBoxHandler([](MessageBoxRequest box) {
        box.caption = "Range";
        return ShowMessageDialog(box);
    });
    user.Focus("Options");
    // 5 is below the minimum of 10, so Return brings up the range message instead of closing the
    // dialog.
    user.Type("5");
    // The letters reach the controls by their mnemonics: Down picks Table, and the other two set
    // delta and coordinates, as the checks at the end confirm.
    user.Key("alt+m Down alt+d alt+c");
    Look("dialog");
    user.Key("Return");
    user.Focus("Range");
    Look("box");
    user.Key("Return");
    // The dialog takes no input until the box has gone.
    user.Await([] { return !FindWindow("", "Range"); });
    user.Focus("Options");
    user.Type("120");
    user.Key("Return");

    SampleDialog sample(window);
    int result = 0;
    // Posted rather than called, so that the modal loop runs inside WaitUntil, where the steps are
    // played.
    PostCall(window, [&] { result = sample.DoModal(); });
    ASSERT_TRUE(user.WaitUntil([&] { return !sample.GetSafeHwnd(); }));
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(std::tie(sample.interval, sample.method), std::tuple(120, "Table"));
    EXPECT_TRUE(sample.coordinates && !sample.total);
}

TEST_F(OnAScreen, TheMenuTheFileDialogAndThePrintDialogAnswer) {
    user.Focus("Owner");
    ASSERT_TRUE(Finish());
    PostCall(window, [&] { TrackPopupMenu(kMenu, {200, 200}, window); });
    // The first Down reaches Trend; the second passes over the item without text and reaches
    // Errors, 302.
    user.Key("Down Down");
    Look("menu");
    user.Key("Return");
    ASSERT_TRUE(user.WaitUntil([&] { return !owner.commands.empty(); }));
    EXPECT_EQ(owner.commands[0].first, 302);

    std::optional<std::string> path;
    PostCall(window, [&] {
        path = GetSaveFileName(window, {"Save", "*.tab", "TAB", "Tab Files (*.TAB)"});
    });
    user.Focus("Save");
    user.Type("history");
    Look("save");
    user.Key("Return");
    ASSERT_TRUE(Finish());
    // The typed name had no extension, so the question's TAB is added, and the file lands in the
    // current directory.
    EXPECT_EQ(path, (std::filesystem::current_path() / "history.TAB").string());

    bool declined = false;
    PostCall(window, [&] { declined = !ChoosePrinter(window); });
    user.Focus("Print");
    Look("print");
    user.Key("Escape");
    ASSERT_TRUE(Finish());
    EXPECT_TRUE(declined);
}

TEST_F(OnAScreen, TheActiveWindowStaysActiveWhenOneAskedToTakeItsPlaceGoesFirst) {
    user.Focus("Owner");
    ASSERT_TRUE(user.WaitUntil([&] { return GetActiveWindow() == window; }));
    {
        // Destroyed before the screen has mapped it, so the screen never activates it.
        CWnd passing;
        ASSERT_TRUE(passing.Create({.title = "Passing",
                                    .style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    .placement = {150, 150, 300, 300}}));
        // The new window counts as active at once, without waiting for the screen to confirm it.
        EXPECT_EQ(GetActiveWindow(), passing.GetSafeHwnd());
    }
    EXPECT_EQ(GetActiveWindow(), window);
    ASSERT_TRUE(Finish());
    // Checked again after the screen has had its turn, since a late report must not change the
    // active window.
    EXPECT_EQ(GetActiveWindow(), window);
}

}  // namespace
}  // namespace marquent
