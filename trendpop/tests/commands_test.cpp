// Options, Zoom, Save and Print, and the table display.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "trendpop/tests/trend_test.h"

namespace marquent {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;

// Drives an open popup as a user would, through its buttons, dialogs, prompts and table display,
// and judges the result by exported text, dialog fields, message boxes and the messages a fake
// server or fake sheet program receives. Most tests start with Open, add samples with Poll and
// then run one command. A command holds its dialog or prompt until that ends, so handlers, file
// paths and box answers have to be set before it starts. SetSampling and ChooseMethod change the
// Options dialog, while Sampling reads it back and cancels.
class Commands : public TrendTest {
protected:
    // The first reply primes an item and counts as a zero sample, so Poll(0) makes the values of
    // later polls count as they are. The log is then emptied, which leaves the tests just the
    // messages caused by their own commands. With the usual 10 second interval, the default
    // history of 10 minutes holds 60 samples.
    void Open(DWORD options = 0, WORD history = 10) {
        POPBROKER descriptor = Item(options);
        descriptor.uHistory = history;
        ASSERT_EQ(Create(kPopup, descriptor), 0);
        Poll(0);
        server.TakeLog();
    }

    void SetSampling(const char* interval, const char* minutes) {
        InDialog(kOptionsButton, [&](HWND dialog) {
            user.Type(dialog, kIntervalEdit, interval);
            user.Type(dialog, kMinutesEdit, minutes);
        });
    }

    // The handler has to be in place before the command, as the fields can be read only while the
    // dialog is open. It leaves with Cancel so that reading the sampling does not apply it again.
    std::string Sampling() {
        std::string shown;
        user.OnNextDialog([&](HWND dialog) {
            shown = GetWindowText(GetDlgItem(dialog, kIntervalEdit)) + " s " +
                    GetWindowText(GetDlgItem(dialog, kMinutesEdit)) + " min";
            user.ClickButton(dialog, IDCANCEL);
        });
        Command(kPopupOptions);
        return shown;
    }

    void ChooseMethod(const char* method) {
        InDialog(kOptionsButton, [&](HWND dialog) { user.Choose(dialog, kMethodBox, method); });
    }
};

// F0 divides the level by 8 while the second line shows the growth of a counter. In round 1 the
// first item gets 20 and 1, which gives 2.500 and 1; in round 2 it gets 40 and 4, which gives 5
// and 4 - 1 = 3. The second item's levels 1 and 2 become 0.125 and 0.250.
TEST_F(Commands, SaveWritesEverySampleWithItsTime) {
    SetSetting("TEST.INI", "Lines", "F0", "O0 / 8");
    POPBROKER second = Item(0, 2);
    // A tab inside a title would start a new column in the exported text, so the export is
    // expected to hold a space there.
    CopyText(second.szTitle, "tab\there");
    Create(kPopup, Item(kOptionLineChoice));
    Create(kPopup, second);
    // The clock moves on before both items answer, so the two answers of a round share one time
    // and both tables show the same three rows.
    for (const DWORD round : {0, 1, 2}) {
        RunFor(10s);
        Poll(20 * round, round * round, 0);
        Poll(round, 0, 1);
    }
    EXPECT_EQ(Export(),
              "\r\nport 1\r\n\r\n"
              "Date\tTime\t% Lvl\t% Err\t\r\n"
              "12/26/26\t12:00:10\t0\t0\t\r\n"
              "12/26/26\t12:00:20\t2.500\t1\t\r\n"
              "12/26/26\t12:00:30\t5\t3\t\r\n"
              "\r\n"
              "\r\ntab here\r\n\r\n"
              "Date\tTime\t% Lvl\t% Err\t\r\n"
              "12/26/26\t12:00:10\t0\t0\t\r\n"
              "12/26/26\t12:00:20\t0.125\t0\t\r\n"
              "12/26/26\t12:00:30\t0.250\t0\t\r\n"
              "\r\n");
    EXPECT_EQ(user.saveQuestions.back().title, "Save Level - 127.0.70.1");

    user.savePaths = {"export.tab/impossible.tab"};
    Command(kPopupSave);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_THAT(boxes[0].text, HasSubstr("impossible.tab"));
}

// The status bar tells of the last complete reply, and the samples after it of their own rounds.
TEST_F(Commands, EverySampleCarriesTheTimeOfItsRound) {
    Open();
    // A level of 0 stands for a failed poll here. The first failure repeats the last sample, so
    // 12:00:30 shows 6 again, and the second one gives 0 at 12:00:40.
    for (const DWORD level : {5, 6, 0, 0}) {
        RunFor(10s);
        if (level)
            Poll(level);
        else
            Fail(kPopup, XltrStatus::TimeOut);
    }
    const std::string times = Export();
    for (const char* row : {"\t12:00:00\t0\t", "\t12:00:10\t5\t", "\t12:00:20\t6\t",
                            "\t12:00:30\t6\t", "\t12:00:40\t0\t"})
        EXPECT_THAT(times, HasSubstr(row));
    // The two failed rounds leave the status bar at 12:00:20, the last reply, while the time axis
    // runs on to 12:00:40 and starts ten minutes before that.
    EXPECT_THAT(StatusTexts(), testing::StartsWith("12/26/26 12:00:20"));
    EXPECT_THAT(user.Repaint(Window()), IsSupersetOf({"11:50:40", "12:00:40"}));
}

// The file system refuses to let a file grow beyond a few bytes, even for root.
TEST_F(Commands, AnExportThatCannotBeWrittenKeepsTheOldFile) {
    Open();
    Poll(5);
    WriteFile("export.tab", "old");
    rlimit usual{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &usual), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error that the export can report.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = usual;
    // Only the soft limit goes down. The hard limit stays as it was, so the usual value can be set
    // again below.
    tiny.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    user.savePaths = {"export.tab"};
    Command(kPopupSave);
    // The limit holds for the whole process, so it is lifted before anything else, such as a later
    // test, has to write a file.
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_EQ(FileText("export.tab"), "old");
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_THAT(boxes[0].text, HasSubstr("export.tab"));
    // The dot at the end of the prefix leaves export.tab itself out and matches just files named
    // after it, such as a partly written one left beside it.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_FALSE(entry.path().filename().string().starts_with("export.tab.")) << entry.path();
}

// A history of 2880 minutes is exactly 2 days, so the dialog opens with days selected. The method
// box stays disabled because the options allow the choice of a line but not of a method.
TEST_F(Commands, OptionsOpensWithTheLargestUnitAndChecksItsFields) {
    Open(kOptionLineChoice, 2880);
    InDialog(kOptionsButton, [&](HWND dialog) {
        EXPECT_TRUE(CButton(GetDlgItem(dialog, kDaysRadio)).GetCheck());
        EXPECT_EQ(GetWindowText(GetDlgItem(dialog, kDaysEdit)), "2");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kMethodBox)));
        user.Choose(dialog, kLineBox, "Errors");
        user.Type(dialog, kIntervalEdit, "5");
        // An interval of 5 seconds is refused with a message box and the dialog stays open, so the
        // same handler can go on to type valid values.
        user.ClickButton(dialog, IDOK);
        EXPECT_EQ(boxes.size(), 1U);
        user.Type(dialog, kIntervalEdit, "600");
        user.Type(dialog, kDaysEdit, "3");
    });
    EXPECT_EQ(GetWindowText(Window()), "Errors - 127.0.70.1");
    // Three days come back as 3 * 1440 = 4320 minutes, since the minutes field holds the whole
    // history even when it was entered in days.
    EXPECT_EQ(Sampling(), "600 s 4320 min");
    EXPECT_THAT(server.TakeLog(), ElementsAre("WM_CHANGE_POPUP 0007 3 600"));
}

// A history may hold 12 to 600 samples, and an interval may not fall below 10 seconds. Where the
// two entries do not fit together, the interval gives way first and the history only when the
// interval has reached its lower bound.
TEST_F(Commands, OptionsKeepsTheNumberOfSamplesWithinBounds) {
    Open();
    for (DWORD level = 1; level <= 14; ++level)
        Poll(level);
    // 125 minutes are 7500 seconds, or 750 samples at 10 seconds. The interval for 600 samples is
    // 12.5, rounded up to 13. The first answer, No, leaves the old sampling in place, and the
    // second accepts the change.
    boxAnswers = {IDNO, IDYES};
    SetSampling("10", "125");
    EXPECT_THAT(boxes.at(0).text, HasSubstr("is 600.\nPolling interval has to be adjusted to 13 "));
    EXPECT_EQ(Sampling(), "10 s 10 min");
    SetSampling("10", "125");
    EXPECT_EQ(Sampling(), "13 s 125 min");
    // 7 minutes are 420 seconds, which 500 second steps would not fill. Twelve samples need 420 /
    // 12 = 35 seconds. The history then has room for 12 of the 15 samples, so the oldest, 0, 1 and
    // 2, are dropped.
    SetSampling("500", "7");
    EXPECT_EQ(Sampling(), "35 s 7 min");
    EXPECT_EQ(Samples(), "3 4 5 6 7 8 9 10 11 12 13 14");
    // One minute would need 5 second steps for 12 samples. The interval stops at 10 seconds and
    // the history grows to 12 * 10 seconds, or 2 minutes.
    SetSampling("60", "1");
    EXPECT_EQ(Sampling(), "10 s 2 min");

    // When the server refuses the new interval, the old one of 10 seconds stays, but the new
    // history of 30 minutes is still taken.
    server.accepts = false;
    SetSampling("20", "30");
    EXPECT_EQ(Sampling(), "10 s 30 min");
    // With no memory for the longer history, the 40 minutes are dropped and both the former
    // sampling and the samples survive.
    FailAllocation(1);
    SetSampling("10", "40");
    EXPECT_THAT(boxes.back().text, HasSubstr("Failed to allocate enough memory"));
    EXPECT_EQ(Sampling(), "10 s 30 min");
    EXPECT_EQ(Samples(), "3 4 5 6 7 8 9 10 11 12 13 14");
}

// An item whose history could not grow keeps the old one; the next OK gives it the dialog's, though
// the current item has that already.
TEST_F(Commands, OptionsGivesEveryItemTheSamplingOfTheDialog) {
    Open();
    ASSERT_EQ(Create(kPopup, Item(0, 2)), 1);
    server.TakeLog();
    // Both items have to answer to complete a round, so each pass adds one sample to each of them.
    const auto rounds = [&](int count) {
        for (int round = 0; round < count; ++round) {
            Poll(round, 0, 0);
            Poll(round, 0, 1);
        }
    };
    const auto samplesOfEach = [&] {
        std::vector<size_t> counts;
        for (const std::string& item : SplitList(Samples(), "|"))
            counts.push_back(SplitList(item, " ").size());
        return counts;
    };
    // The failing allocation hits the first item, which keeps its 60 samples, while the second
    // gets 20 minutes, or 120 samples. After 70 rounds the first is full at 60 and the second
    // holds all 70.
    FailAllocation(1);
    SetSampling("10", "20");
    EXPECT_THAT(boxes.at(0).text, HasSubstr("Failed to allocate enough memory"));
    rounds(70);
    EXPECT_THAT(samplesOfEach(), ElementsAre(60, 70));

    // The dialog opens with the first item's 10 minutes, and a plain OK applies them to the second
    // item too, which loses its ten oldest samples.
    InDialog(kOptionsButton, [](HWND) {});
    EXPECT_THAT(samplesOfEach(), ElementsAre(60, 60));
    rounds(1);
    EXPECT_THAT(samplesOfEach(), ElementsAre(60, 60));
    // The interval stayed at 10 seconds all along, and a change of the history alone is not sent
    // to the server.
    EXPECT_THAT(server.TakeLog(), IsEmpty());
}

// The range may run downwards: from 80 to 20 the labels fall, and 68 is 80 less a fifth of the 60
// between them. The automatic range goes one above the peak of 250 and stops at 32767.
TEST_F(Commands, ZoomSetsARangeOrFollowsThePeak) {
    Open();
    Poll(250);
    InDialog(kZoomButton, [&](HWND dialog) {
        user.Type(dialog, kFromEdit, "80");
        user.Type(dialog, kToEdit, "20");
    });
    EXPECT_THAT(user.Repaint(Window()), IsSupersetOf({"80%", "68", "20%"}));
    InDialog(kZoomButton, [&](HWND dialog) { user.ClickButton(dialog, kAutoRadio); });
    EXPECT_THAT(user.Repaint(Window()), IsSupersetOf({"0%", "251%"}));
    // OK without a change has to leave the automatic range on, which the next, higher peak shows.
    // Typing a limit afterwards fixes the range again, so the peak of 200000 no longer moves it.
    InDialog(kZoomButton, [](HWND) {});
    Poll(100000);
    EXPECT_THAT(user.Repaint(Window()), Contains("32767%"));
    InDialog(kZoomButton, [&](HWND dialog) { user.Type(dialog, kToEdit, "50"); });
    Poll(200000);
    EXPECT_THAT(user.Repaint(Window()), Contains("50%"));
}

TEST_F(Commands, TheTableDisplayKeepsTheSheetProgramInStep) {
    FakeSheetProgram sheet;
    // Takes the requests received so far and empties the list, so each call tells just what came
    // since the last one. A request that does not carry the sheet's id, as on a new registration,
    // counts as 0.
    const auto commands = [&] {
        std::vector<int> numbers;
        for (const auto& each : std::exchange(sheet.received, {}))
            numbers.push_back(each.request.wID == sheet.id ? static_cast<int>(each.request.wCmd)
                                                           : 0);
        return numbers;
    };
    Open(kOptionMethodChoice | kOptionLineChoice);
    Poll(9, 2);
    // This item gets no reply before the table is chosen, so its row holds 0.0 in place of values,
    // peaks and times.
    Create(kPopup, Item(0, 2));
    ChooseMethod("Table");
    ASSERT_EQ(sheet.received.size(), 1U);
    const FakeSheetProgram::Received first = std::exchange(sheet.received, {})[0];
    EXPECT_EQ(first.request.wCmd, SheetCommand::Register);
    EXPECT_EQ(first.request.hWnd, Window());
    // The table is placed 8 pixels in from each side of the 420 pixel wide popup.
    EXPECT_EQ(first.request.x, GetWindowRect(Window()).left + 8);
    EXPECT_EQ(first.request.cx, 420 - 16);
    EXPECT_EQ(first.text1,
              "      Name      \t% Level\t% Lvl Peak\tLvl Peak Time\t% Errors\t% Err Peak\tErr "
              "Peak Time");
    EXPECT_EQ(first.data,
              "port 1\t9\t9\t12/26/26 12:00:00\t2\t2\t12/26/26 12:00:00\n"
              "port 2\t0.0\t0.0\t0.0\t0.0");

    Delete(1);
    Poll(4, 2);
    // The first request after the deletion already holds the level 4 of the poll. The peak of 9
    // from before has to survive, as it belongs to the item and not to the latest sample.
    EXPECT_THAT(sheet.received.at(0).data, testing::StartsWith("port 1\t4\t9\t"));
    MoveWindow(Window(), {5, 5, 420, 240});
    MoveWindow(Window(), {5, 5, 500, 240});
    Show(kPopupShow);
    Show(kPopupHide);
    Show(kPopupShow);
    Command(kPopupPrint);
    EXPECT_EQ(sheet.received.back().text1, "Print Level - 127.0.70.1");
    ChooseMethod("Line Chart");
    // The popup showed itself, so the first Show changes nothing.
    EXPECT_THAT(commands(), ElementsAre(7, 2, 3, 5, 4, 13, 8));

    // Exchanging the alarm option concerns no table and adds no request. Exchanging table and line
    // chart together registers anew, and closing the popup then ends the table with 8, as the
    // change to the line chart did above.
    Call<IxChangeOption>("IXCHANGEOPTION", kPopup, kOptionAlarm, kExchangeOptions);
    Call<IxChangeOption>("IXCHANGEOPTION", kPopup, kOptionTable | kOptionLineChart,
                         kExchangeOptions);
    user.Close(Window());
    EXPECT_THAT(commands(), ElementsAre(0, 8));
}

// Twelve lines with three columns each, for value, peak and peak time, and the name column make 37
// titles. Eight rows of 36 tabs split into 8 * 36 + 1 pieces, because a row ends with a newline
// and not with a tab. The long numbers of 1e30 push the data past 4096 bytes.
TEST_F(Commands, ALargeTableIsPassedWholeAndARefusedOneIsAskedAgainOnlyForANewChoice) {
    FakeSheetProgram sheet;
    SetSetting("TEST.INI", "Lines", "ItemCount", "12");
    for (int line = 0; line < 12; ++line) {
        SetSetting("TEST.INI", "Lines", Format("I%d", line),
                   std::string(29, 'n') + "/" + std::string(29, 'l'));
        SetSetting("TEST.INI", "Lines", Format("F%d", line), "1e30");
    }
    for (int item = 0; item < 8; ++item)
        Create(kPopup, Item(kOptionTable | kOptionLineChoice, item));
    // Sixteen answers, taken in turn by the eight items, make two whole rounds. The first primes
    // the items and the second brings values.
    for (int answer = 0; answer < 16; ++answer)
        Poll(0, 0, answer % 8);
    EXPECT_EQ(Split(sheet.received.at(0).text1, '\t').size(), 37U);
    EXPECT_GT(sheet.received.back().data.size(), 4096U);
    EXPECT_EQ(Split(sheet.received.back().data, '\t').size(), 8 * 36 + 1U);
    Destroy();

    // An id of 0 makes the sheet program refuse. The poll, the hiding and showing and the
    // unrelated option must not ask again, so one request remains.
    sheet.id = 0;
    sheet.received.clear();
    Open(kOptionTable);
    Poll(1);
    Show(kPopupHide);
    Show(kPopupShow);
    Call<IxChangeOption>("IXCHANGEOPTION", kPopup, kOptionAutoRange, kSetOptions);
    EXPECT_EQ(sheet.received.size(), 1U);
    // The first exchange leaves the table and the second chooses it again, which asks once more.
    // Destroy adds nothing, as there is no accepted table to end.
    for (int change = 0; change < 2; ++change)
        Call<IxChangeOption>("IXCHANGEOPTION", kPopup, kOptionTable | kOptionLineChart,
                             kExchangeOptions);
    Destroy();
    EXPECT_EQ(sheet.received.size(), 2U);
}

// The options permit the choice of a method, so the absence of the sheetsrv module alone has to
// disable the box.
TEST_F(Commands, WithoutTheSheetProgramNoTableIsOffered) {
    HideModules({"sheetsrv"});
    Open(kOptionMethodChoice);
    InDialog(kOptionsButton,
             [](HWND dialog) { EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kMethodBox))); });
}

TEST_F(Commands, PrintingCanBeCancelled) {
    Open();
    bool cancelled = false;
    const WindowObserver observer([&](HWND window, WindowChange change) {
        // The cancel is posted and not sent, because the window has just been created and handles
        // it when its messages are run.
        if (change == WindowChange::Created && GetWindowText(window) == "Printing ...")
            cancelled = PostMessage(window, WM_COMMAND, IDCANCEL);
    });
    user.pdfPaths = {"chart.pdf"};
    Command(kPopupPrint);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(FindFile("chart.pdf"));
    // The popup has to accept input again once printing ends. A cancel by the user is no error
    // either, so no message box appears.
    EXPECT_TRUE(IsWindowEnabled(Window()));
    EXPECT_THAT(boxes, IsEmpty());
}

// Each wait, for a dialog, a prompt, the printing window or a message box, runs messages, and
// those can destroy the popup that started it. The command then has to return without touching the
// popup or going on with its work.
TEST_F(Commands, SurviveThePopupsEndWhileTheyWait) {
    const auto close = [&] { Destroy(); };
    const auto run = [&](WORD button) {
        Open();
        user.ClickToolButton(Window(), button);
        EXPECT_THAT(PopupWindows(), IsEmpty()) << button;
    };
    for (const WORD button : {kZoomButton, kOptionsButton}) {
        user.OnNextDialog([&](HWND) { close(); });
        run(button);
    }
    // Print asks for a path twice in this test, once in the loop and once with the observer
    // further down, so two paths are queued.
    user.savePaths = {"export.tab"};
    user.pdfPaths = {"chart.pdf", "chart.pdf"};
    for (const WORD button : {kSaveButton, kPrintButton}) {
        user.duringNextPrompt = close;
        run(button);
    }
    EXPECT_FALSE(FindFile("export.tab"));

    // The observer is made after the loop so that it does not act on the loop's own print run. The
    // destruction is posted through the server's window, and so runs while the printing window
    // waits and not in the middle of its creation.
    const WindowObserver observer([&](HWND window, WindowChange change) {
        if (change == WindowChange::Created && GetWindowText(window) == "Printing ...")
            PostCall(server.Handle(), close);
    });
    run(kPrintButton);

    Open();
    // 999 minutes at 10 seconds would be 5994 samples, far above 600, so the question about the
    // interval appears. The popup is destroyed before the question is answered with Yes.
    SetMessageBoxHandler([&](const MessageBoxRequest&) { return close(), IDYES; });
    SetSampling("10", "999");
    EXPECT_THAT(PopupWindows(), IsEmpty());
}

}  // namespace
}  // namespace marquent
