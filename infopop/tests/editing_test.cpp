// Editing values, the SETs that carry them, and the rules of a redundancy group.
#include "infopop/tests/info_test.h"

namespace marquent {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Control ids are 200 plus the value's place in the group, so 202 is the third value and 205 the
// sixth, in the order in which Unit() lists them.
constexpr WORD kUnitStateBox = 202;
constexpr WORD kPrimaryEdit = 205;
constexpr WORD kSecondaryEdit = 206;
constexpr WORD kPeerAddressEdit = 208;
constexpr WORD kTakeoverBox = 209;

std::vector<std::string> Unit(std::string mode, std::string state = "swActive") {
    return {"unit a",     mode,        state,        "7",         "100", "127.0.70.2",
            "127.0.70.3", "swStandby", "127.0.70.3", "automatic", "5",   "stayStandby"};
}

std::vector<std::string> Entries(HWND combo) {
    std::vector<std::string> entries;
    const CComboBox box(combo);
    for (int index = 0; index < box.GetCount(); ++index)
        entries.push_back(box.GetText(index));
    return entries;
}

class Editing : public InfoTest {
protected:
    void OpenSystem() {
        // The right has to be there before Create, because the edit controls are made during
        // set-up.
        AllowChanges();
        ASSERT_EQ(Create(kPopup, Group("System")), 0);
        Poll(kSystemValues);
    }

    void Apply() { user.ClickToolButton(Window(), kApplyButton); }
};

TEST_F(Editing, OnlyAUserWhoMayChangeGetsControls) {
    // Three things keep a value from having a control, and each is tried in turn: a user without
    // the right, a group marked readonly, and an object that cannot be written. A value without a
    // control is a line of the list, and one with a control is not.
    Create(kPopup, Group("System"));
    Poll(kSystemValues);
    EXPECT_FALSE(Control(kContactControl));
    EXPECT_THAT(Lines(), Contains("Contact\tops"));
    Call<IxDestroyPopup>("IXDESTROYPOPUP", kPopup);

    AllowChanges();
    WriteFile("mib/site.mib", "group \"Locked\" readonly\n    sysContact \"Contact\"\n");
    Create(kPopup, Group("Locked"));
    Poll({"ops"});
    EXPECT_FALSE(Control(kFirstValueControl));
    Call<IxDestroyPopup>("IXDESTROYPOPUP", kPopup);

    Create(kPopup, Group("System"));
    Poll(kSystemValues);
    EXPECT_FALSE(Control(201));  // sysObjectID cannot be written
    EXPECT_EQ(GetWindowText(Control(kContactControl)), "ops");
    EXPECT_THAT(Lines(), Not(Contains("Contact\tops")));
}

TEST_F(Editing, TypingHoldsTheValueUntilItIsAppliedOrCancelled) {
    OpenSystem();
    Edit(kContactControl, "night shift");
    EXPECT_TRUE(Enabled(kApplyButton));
    EXPECT_FALSE(Enabled(kValidateButton));
    EXPECT_GT(VirtualUser::CountPixels(StatusBar(), kBlue), 200);
    EXPECT_THAT(StatusTexts(), testing::HasSubstr("Hold"));
    // The device reports another contact while the field is being edited. The field must keep what
    // the user typed, and the new value waits until the edit ends.
    Poll({"router one", "1.3.6.1.4.1.32473", "200", "day shift", "core", "lab"});
    EXPECT_EQ(GetWindowText(Control(kContactControl)), "night shift");

    Apply();
    // The numbers trace back to the contact's place, 3. The request number is 3 + 2 = 5 in the top
    // four bits, above popup id 7, and the tag's high byte is 3 + 1 = 4.
    EXPECT_THAT(TakeSets(), ElementsAre("5007 tag 0400: sysContact=night shift"));
    EXPECT_FALSE(Enabled(kApplyButton));
    // Applying ends the hold, and the field shows the last polled value. The text just sent
    // appears only when the device reports it.
    EXPECT_EQ(GetWindowText(Control(kContactControl)), "day shift");
    EXPECT_EQ(StatusColor(), kGreen);

    // What a poll puts into a field is no change; nor is the text that was there already.
    Poll(kSystemValues);
    EXPECT_FALSE(Enabled(kApplyButton));
    Edit(kNameControl, "edge");
    user.ClickToolButton(Window(), kCancelButton);
    EXPECT_EQ(GetWindowText(Control(kNameControl)), "core");
    Edit(kNameControl, "core");
    Apply();
    EXPECT_THAT(TakeSets(), IsEmpty());
}

TEST_F(Editing, ARightTakenAwaySendsNothing) {
    OpenSystem();
    Edit(kContactControl, "night shift");
    // The right is withdrawn after the edit has begun, so it has to be checked again at Apply and
    // not only when the controls are made.
    AllowChanges(false);
    Apply();
    EXPECT_THAT(TakeSets(), IsEmpty());
    EXPECT_FALSE(Enabled(kApplyButton));
}

TEST_F(Editing, TextThatDoesNotFitSendsNothing) {
    OpenSystem();
    Edit(kContactControl, std::string(256, 'x'));
    Apply();
    EXPECT_THAT(TakeSets(), IsEmpty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error in formatting data to set MIB object(s).");

    // The text is now acceptable and the refusal comes from the server, which has a message of its
    // own. The earlier box is still in the list, hence back().
    server.accepts = false;
    Edit(kContactControl, "night shift");
    Apply();
    EXPECT_EQ(boxes.back().text, "Failed to submit request to set MIB object(s).");
}

TEST_F(Editing, ANumberOrAddressOutOfItsRangeSendsNothing) {
    // A group of the test's own, with one object for each kind of limit: a number from 1 to 5, an
    // address, and a text of at most 8 characters.
    WriteFile("mib/site.mib", R"(
node siteRoot example.8
scalars site siteRoot.1
    1 siteLevel int(1..5) rw
    2 siteGate  ip rw
    3 siteTag   text(0..8) rw
group "Site"
    siteLevel "Level"
    siteGate  "Gate"
    siteTag   "Tag"
)");
    AllowChanges();
    ASSERT_EQ(Create(kPopup, Group("Site")), 0);
    Poll({"1", "127.0.0.1", "a"});
    // Each text breaks one limit: 9 is above 5 and -1 below 1, 127.0.0 lacks a part, 256 does not
    // fit a byte, and ninechars has nine characters.
    const struct {
        WORD control;
        const char* text;
    } cases[] = {
        {kFirstValueControl, "9"},
        {kFirstValueControl, "two"},
        {kFirstValueControl, "-1"},
        {kFirstValueControl + 1, "127.0.0"},
        {kFirstValueControl + 1, "gate"},
        {kFirstValueControl + 1, "127.0.0.256"},
        {kFirstValueControl + 2, "ninechars"},
    };
    for (const auto& each : cases) {
        boxes.clear();
        Edit(each.control, each.text);
        Apply();
        EXPECT_THAT(TakeSets(), IsEmpty()) << each.text;
        ASSERT_EQ(boxes.size(), 1u) << each.text;
        EXPECT_EQ(boxes[0].text, "Error in formatting data to set MIB object(s).");
    }
    // The upper limit itself is accepted, which also shows that the refused texts do not block a
    // later SET. Value 0 gives request 2 and tag 1.
    Edit(kFirstValueControl, "5");
    Apply();
    EXPECT_THAT(TakeSets(), ElementsAre("2007 tag 0100: siteLevel=5"));
}

TEST_F(Editing, AFailedSetNamesItsValue) {
    OpenSystem();
    Edit(kLocationControl, "cellar");
    Apply();
    AnswerSet(0, XltrStatus::TimeOut);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Set Location failed. Error:Time out.");
    EXPECT_EQ(boxes[0].caption, "System - sample");
    EXPECT_EQ(GetWindowText(Control(kLocationControl)), "lab");
}

// Value 14 is SET with the number 16, which the request id's four bits cannot hold.
TEST_F(Editing, ASetsAnswerFindsAValueBeyondFourteen) {
    std::string group = "group \"Wide\"\n";
    for (int port = 1; port <= 14; ++port)
        group += Format("    ifInOctets@%d \"Port %d\"\n", port, port);
    WriteFile("mib/site.mib", group + "    sysContact \"Contact\"\n");
    AllowChanges();
    Create(kPopup, Group("Wide"));
    Row row(14, "1");
    row.push_back("ops");
    Poll(row);
    Edit(kFirstValueControl + 14, "night shift");
    Apply();
    // 16 is 10 in hexadecimal, so its low four bits leave 0 in the request id. The tag still says
    // 0F, which is 14 + 1, and that is enough to lead the answer back to Contact.
    EXPECT_THAT(TakeSets(), ElementsAre("0007 tag 0F00: sysContact=night shift"));
    Edit(kFirstValueControl + 14, "day shift");
    Apply();
    AnswerSet(0, XltrStatus::TimeOut);
    EXPECT_EQ(boxes.at(0).text, "Set Contact failed. Error:Time out.");
}

TEST_F(Editing, AWholeGroupSendsAllAndLeavesOutWhatIsEmpty) {
    AllowChanges();
    Create(kPopup, Group("Identity"));
    Poll({"ops", "core", "lab"});
    // Two of the three values are changed, but one SET carries all three. It bears the number of
    // the value changed last, 2 + 2 = 4, and the log has * for the emptied field.
    Edit(kFirstValueControl + 1, "edge");
    Edit(kFirstValueControl + 2, "");
    Apply();
    EXPECT_THAT(TakeSets(),
                ElementsAre("4007 tag 0300: sysContact=ops sysName=edge sysLocation=*"));
}

// A field shows the first line of its value; a value that was not changed goes as the device has
// it, and not cut to what the field shows.
TEST_F(Editing, AWholeGroupSendsTheWholeTextOfAnUnchangedValue) {
    AllowChanges();
    Create(kPopup, Group("Identity"));
    // With the line break this is 3 + 1 + 251 = 255 characters, as long as MIB-II lets sysLocation
    // be. The field shows only the three before the break, so a SET built from the field would
    // shorten the device's text.
    const std::string location = "lab\n" + std::string(251, 'r');
    Poll({"ops\tnights", "core", location});
    EXPECT_EQ(GetWindowText(Control(kFirstValueControl)), "ops nights");
    EXPECT_EQ(GetWindowText(Control(kFirstValueControl + 2)), "lab");
    Edit(kFirstValueControl + 1, "edge");
    Apply();
    EXPECT_THAT(TakeSets(), ElementsAre("3007 tag 0200: sysContact=ops\tnights sysName=edge "
                                        "sysLocation=" +
                                        location));
}

TEST_F(Editing, AWholeGroupKeepsTheDevicesValueOfAnEmptyField) {
    network.Load(R"(
        device 127.0.70.1
            mib2.1.4.0 string "ops" rw 0..255
            mib2.1.5.0 string "core" rw 0..255
            mib2.1.6.0 string "lab" rw 0..255
        end)");
    AllowChanges();
    ASSERT_GT(OpenPopup(Group("Identity"), 0, static_cast<WORD>(PopupKind::Info)), 0);
    RunFor(1s);
    Edit(kFirstValueControl + 1, "edge");
    Edit(kFirstValueControl + 2, "");
    Apply();
    // The SET has to reach the device and a later poll has to bring the result back, because the
    // fields show what was polled.
    RunFor(11s);
    std::vector<std::string> written;
    for (const snmp::VarBind& binding : network.Writes())
        written.push_back(binding.name.ToString());
    EXPECT_THAT(written, ElementsAre("1.3.6.1.2.1.1.4.0", "1.3.6.1.2.1.1.5.0"));
    EXPECT_EQ(GetWindowText(Control(kFirstValueControl + 1)), "edge");
    EXPECT_EQ(GetWindowText(Control(kFirstValueControl + 2)), "lab");
}

TEST_F(Editing, AComboBoxOffersOnlyTheAllowedChoices) {
    AllowChanges();
    Create(kPopup, Group("Interface"));
    Poll({"uplink", "up", "up", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"});
    // MIB-II also defines testing for ifAdminStatus, which the box leaves out.
    EXPECT_THAT(Entries(Control(kFirstValueControl + 1)), ElementsAre("up", "down"));
    EXPECT_EQ(CComboBox(Control(kFirstValueControl + 1)).GetSelectedText(), "up");
    user.Choose(Window(), kFirstValueControl + 1, "down");
    Apply();
    EXPECT_THAT(TakeSets(), ElementsAre("3007 tag 0200: ifAdminStatus=down"));
}

TEST_F(Editing, TheModeOfRedundancyLimitsTheStates) {
    AllowChanges();
    Create(kPopup, RedundantUnit());
    // The software mode offers software states and open address fields, the hardware mode hardware
    // states and addresses that can only be read. standAlone belongs to both. Going back to
    // swRedOnly at the end shows that the list is rebuilt and not just cut down.
    Poll(Unit("swRedOnly"));
    EXPECT_THAT(Entries(Control(kUnitStateBox)),
                ElementsAre("swActive", "swStandby", "standAlone"));
    EXPECT_FALSE(CEdit(Control(kPrimaryEdit)).IsReadOnly());
    Poll(Unit("hwRedOnly", "hwActive"));
    EXPECT_THAT(Entries(Control(kUnitStateBox)),
                ElementsAre("hwActive", "hwStandby", "standAlone"));
    EXPECT_EQ(CComboBox(Control(kUnitStateBox)).GetSelectedText(), "hwActive");
    EXPECT_TRUE(CEdit(Control(kPrimaryEdit)).IsReadOnly());
    EXPECT_TRUE(CEdit(Control(kSecondaryEdit)).IsReadOnly());
    // A mode that is neither leaves the states and the addresses as they were.
    Poll(Unit("hwAndSwRed"));
    EXPECT_THAT(Entries(Control(kUnitStateBox)),
                ElementsAre("hwActive", "hwStandby", "standAlone"));
    EXPECT_TRUE(CEdit(Control(kSecondaryEdit)).IsReadOnly());
    Poll(Unit("swRedOnly"));
    EXPECT_THAT(Entries(Control(kUnitStateBox)),
                ElementsAre("swActive", "swStandby", "standAlone"));
    EXPECT_FALSE(CEdit(Control(kSecondaryEdit)).IsReadOnly());
}

TEST_F(Editing, RedundancyValuesAreSetTogether) {
    AllowChanges();
    Create(kPopup, RedundantUnit());
    Poll(Unit("hwAndSwRed"));
    // Values travel in fixed sets: the state with the two addresses, the peer's state with its
    // address, and the takeover alone. The first SET bears 6 + 2 = 8, the number of the secondary
    // address, though the primary one was edited. The second bears 8 + 2, which is A, and the
    // third 9 + 2, which is B.
    Edit(kPrimaryEdit, "127.0.70.9");
    Apply();
    Edit(kPeerAddressEdit, "127.0.70.8");
    Apply();
    user.Choose(Window(), kTakeoverBox, "manual");
    Apply();
    // Each redundancy request names a value of its own, whatever was changed.
    for (const size_t set : {0, 1})
        AnswerSet(set, XltrStatus::TimeOut);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Set Secondary Address failed. Error:Time out.");
    EXPECT_EQ(boxes[1].text, "Set Peer Address failed. Error:Time out.");
    EXPECT_THAT(TakeSets(),
                ElementsAre("8007 tag 0700: redUnitState=swActive redPrimaryAddress=127.0.70.9 "
                            "redSecondaryAddress=127.0.70.3",
                            "A007 tag 0900: redPeerState=swStandby redPeerAddress=127.0.70.8",
                            "B007 tag 0A00: redPeerTakeover=manual"));

    // A unit that leaves standing alone takes the peer's choices with it.
    Poll(Unit("hwAndSwRed", "standAlone"));
    // The addresses now come before the state and the peer's two choices after it, all in one SET
    // that still bears number 8.
    user.Choose(Window(), kUnitStateBox, "swActive");
    Apply();
    EXPECT_THAT(TakeSets(), ElementsAre("8007 tag 0700: redPrimaryAddress=127.0.70.2 "
                                        "redSecondaryAddress=127.0.70.3 redUnitState=swActive "
                                        "redPeerTakeover=automatic redPeerRecovery=stayStandby"));
}

// The states go as numbers and the addresses as addresses, to a device that checks their types.
TEST_F(Editing, ARedundantUnitTakesItsStateAndAddresses) {
    network.Load(R"(
        name redundancy enterprises.32473.7.1
        device 127.0.70.1
            mib2.1.2.0 oid enterprises.32473.7.9.1
            redundancy.1.0  string  "unit a"
            redundancy.2.0  integer 3
            redundancy.3.0  integer 1 rw 1..5
            redundancy.4.0  counter 7
            redundancy.5.0  ticks   4200000
            redundancy.6.0  ip      127.0.70.2 rw
            redundancy.7.0  ip      127.0.70.3 rw
            redundancy.8.0  integer 2 rw 1..5
            redundancy.9.0  ip      127.0.70.3 rw
            redundancy.10.0 integer 2 rw 1..2
            redundancy.11.0 counter 5000
            redundancy.12.0 integer 1 rw 1..2
        end)");
    AllowChanges();
    ASSERT_GT(OpenPopup(RedundantUnit(), 0, static_cast<WORD>(PopupKind::Info)), 0);
    RunFor(1s);
    ASSERT_EQ(CComboBox(Control(kUnitStateBox)).GetSelectedText(), "swActive");
    // The box shows names, but the device holds numbers: swActive is 1 and swStandby 2. The two
    // addresses go along unchanged, as IpAddress and not as text.
    user.Choose(Window(), kUnitStateBox, "swStandby");
    Apply();
    RunFor(11s);
    std::vector<std::string> written;
    for (const snmp::VarBind& binding : network.Writes())
        written.push_back(binding.name.ToString() + "=" + binding.value.ToString());
    EXPECT_THAT(written, ElementsAre("1.3.6.1.4.1.32473.7.1.3.0=Integer 2",
                                     "1.3.6.1.4.1.32473.7.1.6.0=IpAddress 127.0.70.2",
                                     "1.3.6.1.4.1.32473.7.1.7.0=IpAddress 127.0.70.3"));
    EXPECT_EQ(CComboBox(Control(kUnitStateBox)).GetSelectedText(), "swStandby");
    EXPECT_THAT(boxes, IsEmpty());
}

TEST_F(Editing, AShortRedundancyGroupHasNoRules) {
    WriteFile("mib/site.mib", R"(
group "Redundancy"
    redUnitName  "Unit"
    redMode      "Mode"
    redUnitState "Unit State"
)");
    AllowChanges();
    Create(kPopup, Group("Redundancy"));
    Poll({"unit a", "swRedOnly", "swActive"});
    // The group has the name but lacks the address values, so its mode does not limit the states
    // and all five are offered. hwStandby then goes alone, although the mode is swRedOnly.
    EXPECT_EQ(Entries(Control(kUnitStateBox)).size(), 5u);
    user.Choose(Window(), kUnitStateBox, "hwStandby");
    Apply();
    EXPECT_THAT(TakeSets(), ElementsAre("4007 tag 0300: redUnitState=hwStandby"));
}

TEST_F(Editing, ThePopupMayGoWhileItsMessageBoxIsOpen) {
    OpenSystem();
    Edit(kContactControl, "night shift");
    Apply();
    // The handler destroys the popup from inside its own message box, so the code that opened the
    // box returns to a popup that has gone and must not touch its descriptor.
    const MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest&) {
        Call<IxDestroyPopup>("IXDESTROYPOPUP", kPopup);
        return IDOK;
    });
    AnswerSet(0, XltrStatus::TimeOut);
    // Put back before the check, so that later tests do not inherit a handler that refers to this
    // one.
    SetMessageBoxHandler(previous);
    EXPECT_THAT(PopupWindows(), IsEmpty());
}

TEST_F(Editing, ThePopupMayGoWhenItsOwnerHasGoneWhileItDraws) {
    AllowChanges();
    // A missing owner is noticed on drawing, and there are two ways into that: a reply and the
    // popup's own paint. Both must remove the window and tell the server, and the second round can
    // use the same popup id only because the first has ended its popup.
    for (const bool byPaint : {false, true}) {
        const HWND owner = CreateWindow({.procedure = DefWindowProc});
        POPBROKER descriptor = Group("System", kOptionInOwner);
        descriptor.hOwner = owner;
        descriptor.rcOwner = {0, 0, 300, 200};
        ASSERT_EQ(Create(kPopup, descriptor), 0);
        Poll(kSystemValues);
        ASSERT_EQ(Call<IxShowPopup>("IXSHOWPOPUP", kPopup, kPopupShow), 0);
        DestroyWindow(owner);
        // Its own paint finds the owner gone, and ends the popup and its window inside it.
        if (byPaint)
            user.Repaint(Window());
        else
            Poll(kSystemValues);
        EXPECT_THAT(PopupWindows(), IsEmpty()) << byPaint;
        EXPECT_THAT(server.TakeLog(), Contains("WM_DELETE_POPUP 0007")) << byPaint;
    }
    EXPECT_EQ(LeftBlocks(), "");
}

}  // namespace
}  // namespace marquent
