// The list of values, the three counter modes, the pie and the drawing into an owner.
#include "infopop/tests/info_test.h"

namespace marquent {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::Not;

// The Interface group: a description, two states, and then ten counters.
std::vector<std::string> Interface(std::vector<std::string> counters) {
    std::vector<std::string> row = {"uplink", "up", "down"};
    counters.resize(10, "0");
    row.insert(row.end(), counters.begin(), counters.end());
    return row;
}

class Values : public InfoTest {
protected:
    void OpenInterface(DWORD options = 0) {
        ASSERT_EQ(Create(kPopup, Group("Interface", options)), 0);
        server.TakeLog();
    }

    // The first counter, Octets In, as the list shows it.
    std::string OctetsIn() {
        for (const std::string& line : Lines()) {
            if (line.starts_with("Octets In\t"))
                return line.substr(line.find('\t') + 1);
        }
        return "none";
    }

    void ChooseMode(WORD radio) {
        InOptions([&](HWND dialog) { user.ClickButton(dialog, radio); });
    }

    // Pixels of a slice's colour in the window.
    static int PixelsOf(COLORREF color) { return VirtualUser::CountPixels(Window(), color); }
};

TEST_F(Values, ShowTheFirstLineOfEachTextAndNAForNone) {
    Create(kPopup, Group("System"));
    Poll({"two\nlines", "1.3.6.1.4.1.32473", "8640000", "", "core", "lab"});
    EXPECT_THAT(Lines(), ElementsAre("Description\ttwo", "Object ID\t1.3.6.1.4.1.32473",
                                     "Up Time\t1 day, 0:00:00.00", "Contact\tN/A", "Name\tcore",
                                     "Location\tlab"));
    EXPECT_THAT(StatusTexts(), HasSubstr("12:00:00"));
    EXPECT_EQ(StatusColor(), kGreen);

    // The status box says why a poll failed, also when the server tells of it alone.
    Fail(kPopup, XltrStatus::TimeOut);
    EXPECT_EQ(StatusColor(), kRed);
    EXPECT_EQ(StatusBoxText(Window()), "Time out");
    Call<IxPollStatusChange>("IXPOLLSTATUSCHANGE", kPopup, POLLST_TRANSFAILED);
    EXPECT_EQ(StatusColor(), kRed);
    EXPECT_EQ(StatusBoxText(Window()), "Trans. failed");
    EXPECT_EQ(VirtualUser::Pixel(StatusBar(), {60, 6}), kRed);  // the box is as wide as its text
    Call<IxPollStatusChange>("IXPOLLSTATUSCHANGE", kPopup, POLLST_OK);
    EXPECT_EQ(StatusColor(), kGreen);
    EXPECT_EQ(StatusBoxText(Window()), "");
    EXPECT_THAT(StatusTexts(), Not(HasSubstr("failed")));
}

TEST_F(Values, CountInTotalDeltaAndRate) {
    OpenInterface();
    Poll(Interface({"4294967290"}));
    EXPECT_EQ(OctetsIn(), "4294967290");
    user.ClickToolButton(Window(), kResetButton);
    EXPECT_EQ(OctetsIn(), "0");
    EXPECT_THAT(StatusTexts(), HasSubstr("Delta"));
    // From 4294967290 to 5 is 11, modulo 2^32.
    Poll(Interface({"5"}));
    EXPECT_EQ(OctetsIn(), "11");
    Poll(Interface({"20"}));
    EXPECT_EQ(OctetsIn(), "26");

    ChooseMode(kRateRadio);
    EXPECT_THAT(server.TakeLog(), Contains("WM_SUBMIT 0007"));
    Poll(Interface({"50"}));
    EXPECT_EQ(OctetsIn(), "30");
    EXPECT_THAT(StatusTexts(), HasSubstr("Rate"));
    // A counter that wraps looks like one that has started again, and shows what it holds.
    Poll(Interface({"3"}));
    EXPECT_EQ(OctetsIn(), "3");

    ChooseMode(kTotalRadio);
    Poll(Interface({"7"}));
    EXPECT_EQ(OctetsIn(), "7");
    EXPECT_THAT(StatusTexts(), Not(HasSubstr("Rate")));
}

// A new group starts its counters afresh, in the mode that was chosen with it.
TEST_F(Values, AModeChosenWithANewGroupStays) {
    Create(kPopup, Group("System", kOptionGroupChoice));
    Poll(kSystemValues);
    InOptions([&](HWND dialog) {
        user.Choose(dialog, kGroupBox, "Interface");
        user.ClickButton(dialog, kRateRadio);
    });
    EXPECT_EQ(GetWindowText(Window()), "Interface - sample");
    Poll(Interface({"600"}));
    Poll(Interface({"650"}));
    EXPECT_EQ(OctetsIn(), "50");
    EXPECT_THAT(StatusTexts(), HasSubstr("Rate"));
}

// POPUP.INI can show a gauge as a counter, which then has the counter modes, and give an object
// a format of its own.
TEST_F(Values, AnObjectShownAsAnotherTypeIsShown) {
    WriteFile("mib/site.mib", "group \"Speed\"\n    ifSpeed \"Speed\"\n    ifMtu \"Size\"\n");
    SetSetting("POPUP.INI", "Display Datatype", "ifSpeed", "9,%s bit/s");
    SetSetting("POPUP.INI", "Display Datatype", "ifMtu", "1,bytes");
    Create(kPopup, Group("Speed"));
    Poll({"100", "1500"});
    EXPECT_EQ(StatusColor(), kGreen);
    EXPECT_THAT(Lines(), ElementsAre("Speed\t100 bit/s", "Size\t1500 bytes"));
    EXPECT_TRUE(Enabled(kResetButton));
    user.ClickToolButton(Window(), kResetButton);
    Poll({"150", "1500"});
    EXPECT_THAT(Lines(), ElementsAre("Speed\t50 bit/s", "Size\t1500 bytes"));
}

TEST_F(Values, ResetIsOfferedOnlyForCountersThatArePolled) {
    Create(kPopup, Group("System"));
    Poll(kSystemValues);
    EXPECT_TRUE(Enabled(kValidateButton));
    EXPECT_FALSE(Enabled(kResetButton));
    Call<IxDestroyPopup>("IXDESTROYPOPUP", kPopup);

    OpenInterface();
    Poll(Interface({"1"}));
    EXPECT_TRUE(Enabled(kResetButton));
    EXPECT_TRUE(Enabled(kOptionsButton));
    Fail(kPopup, XltrStatus::TimeOut);
    EXPECT_FALSE(Enabled(kResetButton));
    Call<IxDestroyPopup>("IXDESTROYPOPUP", kPopup);

    POPBROKER once = Group("Interface");
    once.iPollInt = -1;
    Create(kPopup, once);
    Poll(Interface({"1"}));
    EXPECT_FALSE(Enabled(kResetButton));
    EXPECT_FALSE(Enabled(kOptionsButton));
    // It goes on with its own copy of the request.
    Poll(Interface({"2"}));
    EXPECT_EQ(OctetsIn(), "2");
}

TEST_F(Values, OptionsChangeTheIntervalTheGroupAndTheMethod) {
    Create(kPopup, Group("System", kOptionGroupChoice | kOptionMethodChoice));
    Poll(kSystemValues);
    server.TakeLog();
    InOptions([&](HWND dialog) {
        user.Type(dialog, kIntervalEdit, "30");
        user.Choose(dialog, kGroupBox, "Interface");
    });
    EXPECT_THAT(server.TakeLog(), ElementsAre("WM_CHANGE_POPUP 0007 3 30",
                                              testing::StartsWith("WM_CHANGE_POPUP 0007 4")));
    EXPECT_EQ(GetWindowText(Window()), "Interface - sample");
    Poll(Interface({"600", "0", "0", "0", "0", "300"}));
    EXPECT_EQ(OctetsIn(), "600");

    InOptions([&](HWND dialog) {
        EXPECT_EQ(GetWindowText(GetDlgItem(dialog, kIntervalEdit)), "30");
        user.Choose(dialog, kMethodBox, "Pie Chart");
    });
    EXPECT_THAT(Lines(), Not(Contains("Description\tuplink")));
    const std::vector<std::string> texts = user.Repaint(Window());
    EXPECT_THAT(texts, IsSupersetOf({"Octets In", "Octets Out", "600", "300"}));

    // Five seconds is too short.
    user.OnNextDialog([&](HWND dialog) {
        user.Type(dialog, kIntervalEdit, "5");
        user.ClickButton(dialog, IDOK);
        EXPECT_THAT(boxes.back().text, HasSubstr("10"));
        user.ClickButton(dialog, IDCANCEL);
    });
    user.ClickToolButton(Window(), kOptionsButton);
    EXPECT_THAT(server.TakeLog(), testing::IsEmpty());
}

TEST_F(Values, TheOptionsOfferOnlyWhatThePopupAllows) {
    Create(kPopup, Group("System"));
    Poll(kSystemValues);
    user.OnNextDialog([&](HWND dialog) {
        for (const auto& [box, shown] :
             {std::pair{kGroupBox, "System"}, std::pair{kMethodBox, "Text List"},
              std::pair{kDataValueBox, "Number"}}) {
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, box))) << shown;
            EXPECT_EQ(CComboBox(GetDlgItem(dialog, box)).GetSelectedText(), shown);
        }
        EXPECT_EQ(GetWindowText(GetDlgItem(dialog, 200)), "System - sample");
        user.ClickButton(dialog, IDCANCEL);
    });
    user.ClickToolButton(Window(), kOptionsButton);
}

TEST_F(Values, APieHasTheLargestSlicesFirstAndGathersTheRest) {
    OpenInterface(kOptionPieChart | kOptionPercent);
    Poll(Interface({"600", "0", "0", "0", "100", "300"}));
    std::vector<std::string> texts = user.Repaint(Window());
    // Octets In, Octets Out and Errors In, by their shares.
    EXPECT_THAT(texts, IsSupersetOf({"60 %", "30", "10", "0"}));
    const int in = PixelsOf(RGB(192, 0, 192));
    const int out = PixelsOf(RGB(128, 0, 0));
    const int errors = PixelsOf(RGB(128, 128, 128));
    EXPECT_GT(in, 0);
    EXPECT_NEAR(in, 2 * out, in / 10);
    EXPECT_NEAR(out, 3 * errors, out / 5);

    // Room for four lines: three slices and "others".
    Placement placement = GetWindowPlacement(Window());
    placement.height = 150;
    MoveWindow(Window(), placement);
    Poll(Interface({"600", "50", "40", "0", "100", "300", "30"}));
    texts = user.Repaint(Window());
    EXPECT_THAT(texts, Contains("others"));
    EXPECT_GT(PixelsOf(kBlack), 0);
}

TEST_F(Values, APieTakesTheFirstSixteenValuesOnly) {
    std::string group = "group \"Ports\"\n";
    for (int port = 1; port <= 20; ++port)
        group += Format("    ifInOctets@%d \"Port %d\"\n", port, port);
    WriteFile("mib/site.mib", group);
    Create(kPopup, Group("Ports", kOptionPieChart | kOptionNumbers));
    Row counts;
    for (int port = 1; port <= 20; ++port)
        counts.push_back(std::to_string(port * 10));
    Poll(counts);
    std::vector<std::string> texts = user.Repaint(Window());
    // Room for nine lines: the eight largest of the first sixteen, and the other eight together.
    EXPECT_THAT(texts, IsSupersetOf({"Port 16", "160", "Port 9", "90", "others", "360"}));
    EXPECT_THAT(texts, Not(Contains("Port 17")));
    EXPECT_THAT(texts, Not(Contains("Port 8")));
}

TEST_F(Values, APieOfHugeCountersKeepsItsShares) {
    OpenInterface(kOptionPieChart | kOptionNumbers);
    Poll(Interface({"4294967295", "0", "0", "0", "0", "4294967295"}));
    const int in = PixelsOf(RGB(192, 0, 192));
    const int out = PixelsOf(RGB(128, 0, 0));
    EXPECT_GT(in, 100);
    EXPECT_NEAR(in, out, in / 10);
    EXPECT_THAT(user.Repaint(Window()), Contains("4294967295"));

    Poll(Interface({}));
    EXPECT_THAT(user.Repaint(Window()), Contains("No Statistics"));
    // Only the legend's box is left of the slice.
    EXPECT_LT(PixelsOf(RGB(192, 0, 192)), in / 4);
}

// Its two ends would fall on one point, and that draws a whole circle. In shares the legend box
// says "0" both times, so only a slice could add pixels of its colour.
TEST_F(Values, ASliceTooThinToSeeIsLeftOutAndKeepsItsLegend) {
    OpenInterface(kOptionPieChart | kOptionPercent);
    const COLORREF octetsIn = RGB(192, 0, 192);
    const COLORREF unicastsIn = RGB(0, 255, 255);
    Poll(Interface({"100000", "0"}));
    const int legendOnly = PixelsOf(unicastsIn);
    EXPECT_GT(legendOnly, 0);
    EXPECT_LT(legendOnly, PixelsOf(octetsIn) / 10);
    Poll(Interface({"100000", "1"}));
    EXPECT_THAT(user.Repaint(Window()), IsSupersetOf({"Unicasts In", "0", "100 %"}));
    EXPECT_EQ(PixelsOf(unicastsIn), legendOnly);
}

TEST_F(Values, AreDrawnIntoTheOwnersRectangle) {
    const OwnedWindow owner({.procedure = DefWindowProc});
    MoveWindow(owner.Handle(), {0, 0, 400, 300});
    ShowWindow(owner.Handle(), SW_SHOWNORMAL);
    POPBROKER descriptor = Group("System", kOptionInOwner);
    descriptor.hOwner = owner.Handle();
    descriptor.rcOwner = {10, 10, 390, 290};
    Create(kPopup, descriptor);
    Poll(kSystemValues);
    EXPECT_THAT(LinesIn(owner.Handle(), false), Contains("Contact\tops"));
    const Placement before = GetWindowPlacement(Window());
    EXPECT_EQ(Call<IxRepaintOwner>("IXREPAINTOWNER", kPopup, 0), 0);
    EXPECT_EQ(GetWindowPlacement(Window()).width, before.width);
}

}  // namespace
}  // namespace marquent
