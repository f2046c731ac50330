// The library's exports, as the popup server calls them.
#include "host/devicestore/device_store.h"
#include "infopop/tests/info_test.h"

namespace marquent {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class Exports : public InfoTest {};

// Creating a popup registers it with the server but leaves its window hidden. The first answered
// poll shows the window, captioned with the group and the device's title.
TEST_F(Exports, RegisterOnePollUnderThePlainId) {
    EXPECT_EQ(Create(kPopup, Group("System")), 0);
    EXPECT_THAT(server.TakeLog(), ElementsAre("WM_ADD_POPUP 0007 10 0"));
    EXPECT_EQ(Call<IxGetCount>("IXGETCOUNT"), 1);
    EXPECT_FALSE(IsWindowVisible(Window()));
    Poll(kSystemValues);
    EXPECT_TRUE(IsWindowVisible(Window()));
    EXPECT_EQ(GetWindowText(Window()), "System - sample");

    // The id is still taken, so this call fails without reaching the server. TakeLog() empties the
    // log as it reads it, and the next look at it finds the deletion and no second registration.
    EXPECT_EQ(Create(kPopup, Group("System")), POPERR_DUPLICATE);
    EXPECT_EQ(Call<IxDestroyPopup>("IXDESTROYPOPUP", kPopup), 0);
    EXPECT_THAT(server.TakeLog(), ElementsAre("WM_DELETE_POPUP 0007"));
    EXPECT_THAT(PopupWindows(), IsEmpty());
    EXPECT_EQ(Call<IxGetCount>("IXGETCOUNT"), 0);
}

TEST_F(Exports, RefuseWhatCannotBeShown) {
    const struct {
        const char* group;
        WORD deviceType;
        int error;
    } cases[] = {
        {"No Such Group", kDeviceTypeDevice, POPERR_MIB},
        {"Redundancy", kDeviceTypeDevice, POPERR_GROUPNOTFORDEVICE},
        {"Redundancy", kDeviceTypeSegment, POPERR_GROUPNOTFORSEGMENT},
        {"Redundancy", kDeviceTypeRing, POPERR_GROUPNOTFORRING},
    };
    // The same id serves for each case, so a refusal must not keep it: a slot left behind by one
    // case could turn the next error into POPERR_DUPLICATE.
    for (const auto& each : cases) {
        POPBROKER descriptor = Group(each.group);
        descriptor.stDesc.wDeviceType = each.deviceType;
        EXPECT_EQ(Create(kPopup, descriptor), each.error) << each.group << each.deviceType;
    }
    EXPECT_EQ(Call<IxCreatePopup>("IXCREATEPOPUP", kPopup, HWND{}, HGLOBAL{}), POPERR_BADARG);
    // Its polls would come under the low 12 bits of its id, and find no popup.
    server.TakeLog();
    // 0x1007 & 0x0FFF is 0x007, so its polls would look like those of popup 7. The log was emptied
    // just before, which makes an empty log proof that the bad id was turned down without asking
    // the server.
    EXPECT_EQ(Create(0x1007, Group("System")), POPERR_BADARG);
    EXPECT_THAT(server.TakeLog(), IsEmpty());
    // Here the descriptor itself is good and the server says no, so the creation has to be undone:
    // no popup window may remain.
    server.accepts = false;
    EXPECT_EQ(Create(kPopup, Group("System")), POPERR_REFUSED);
    EXPECT_THAT(PopupWindows(), IsEmpty());
    EXPECT_EQ(LeftBlocks(), "");
}

// A group may be kept for a medium; a single poll may also take a group of other devices.
TEST_F(Exports, FindTheGroupOfTheMediumOrForASinglePollOfAnyDevice) {
    // The file's only group carries its medium in parentheses. A request for "Errors" finds
    // "Errors (Ethernet)" when the descriptor's medium is Ethernet, and the group's single object
    // then takes the single polled value, 4.
    WriteFile("mib/site.mib", "group \"Errors (Ethernet)\"\n    ifInErrors \"Errors In\"\n");
    POPBROKER ethernet = Group("Errors");
    ethernet.stDesc.wMediaType = kMediaEthernet;
    ASSERT_EQ(Create(kPopup, ethernet), 0);
    Poll({"4"});
    EXPECT_THAT(Lines(), ElementsAre("Errors In\t4"));
    // The same name without the Ethernet medium matches nothing, because there is no plain
    // "Errors" group to fall back on.
    EXPECT_EQ(Create(8, Group("Errors")), POPERR_MIB);

    // An interval of -1 asks for a single poll. "Redundancy" is refused for ordinary device types
    // when polled repeatedly, yet is accepted here. The count is then 2, for popups 7 and 9, since
    // 8 was never created.
    POPBROKER once = Group("Redundancy");
    once.iPollInt = -1;
    ASSERT_EQ(Create(9, once), 0);
    EXPECT_EQ(Call<IxGetCount>("IXGETCOUNT"), 2);
}

TEST_F(Exports, TraceWhyAGroupCannotBeShownWithoutTheCommunities) {
    SetSetting("POPUP.INI", "Trace", "INFOPOP", "3");
    POPBROKER descriptor = Group("No Such Group");
    // With a single poll the group is looked up twice, first for the device and then with a null
    // description, so the trace must hold a failure for both. The expected texts stop before the
    // line number, which may change with the source.
    descriptor.iPollInt = -1;
    EXPECT_EQ(Create(kPopup, descriptor), POPERR_MIB);
    const std::string trace = FileText("INFOPOP.LOG");
    for (const char* entry : {"iXCreatePopup: popupID: 7", "stPOPBROKER.szGroup:No Such Group",
                              "iGetMIBGroupData(No Such Group) failed in popwnd at Line ",
                              "iGetMIBGroupData(nullDesc,No Such Group) failed in popwnd at Line "})
        EXPECT_THAT(trace, HasSubstr(entry));
    // The trace writes out the descriptor, so this checks that the community names in it are left
    // out.
    EXPECT_THAT(trace, testing::Not(testing::ContainsRegex("public|private")));
}

TEST_F(Exports, WorkWithoutTheChartProgram) {
    HideModules({"chartsrv"});
    ASSERT_EQ(Create(kPopup, Group("Interface", kOptionPieChart | kOptionPercent)), 0);
    // The only counts that are not zero are 600 and 300. Of their sum, 900, they make 66.7 and
    // 33.3 percent, drawn as 67 and 33 even though the chart module cannot be loaded.
    Poll({"uplink", "up", "up", "600", "0", "0", "0", "0", "300", "0", "0", "0", "0"});
    EXPECT_THAT(user.Repaint(Window()), testing::IsSupersetOf({"67 %", "33"}));
}

TEST_F(Exports, HoldFortyPopups) {
    for (SHORT popupID = 1; popupID <= 40; ++popupID)
        ASSERT_EQ(Create(popupID, Group("System")), 0);
    // All forty slots are in use, so a new id fails for want of a slot, and the count stays at 40.
    EXPECT_EQ(Create(41, Group("System")), POPERR_NOSLOT);
    EXPECT_EQ(Call<IxGetCount>("IXGETCOUNT"), 40);
}

TEST_F(Exports, ShowOnlyAPopupThatAlsoDrawsIntoItsOwner) {
    Create(kPopup, Group("System", kOptionHeldBack));
    EXPECT_EQ(Call<IxShowPopup>("IXSHOWPOPUP", kPopup, kPopupShow), POPERR_BADARG);
    // The id has to be given up first. The next Create uses it again and its result is not
    // checked, so a duplicate would go unnoticed here.
    Call<IxDestroyPopup>("IXDESTROYPOPUP", kPopup);

    const OwnedWindow owner({.procedure = DefWindowProc});
    POPBROKER descriptor = Group("System", kOptionInOwner | kOptionHeldBack);
    descriptor.hOwner = owner.Handle();
    Create(kPopup, descriptor);
    Poll(kSystemValues);
    // A poll normally shows the window, but a held-back popup stays hidden until IXSHOWPOPUP asks
    // for it.
    EXPECT_FALSE(IsWindowVisible(Window()));
    // Having an owner is not enough for repainting it: this fails until IXSETOWNERRECT has given
    // the popup a rectangle.
    EXPECT_EQ(Call<IxRepaintOwner>("IXREPAINTOWNER", kPopup, 0), POPERR_NOTOWNER);
    EXPECT_EQ(Call<IxShowPopup>("IXSHOWPOPUP", kPopup, kPopupShow), 0);
    EXPECT_TRUE(IsWindowVisible(Window()));
    EXPECT_EQ(Call<IxShowPopup>("IXSHOWPOPUP", kPopup, kPopupHide), 0);
    EXPECT_FALSE(IsWindowVisible(Window()));
    EXPECT_EQ(Call<IxShowPopup>("IXSHOWPOPUP", 99, kPopupShow), POPERR_BADARG);
}

TEST_F(Exports, ChangeOptionsOnlyWhereABitIsSet) {
    Create(kPopup, Group("System", kOptionMethodChoice));
    Poll(kSystemValues);
    // The percent bit alone leaves the list in place, so the contact line is still drawn.
    EXPECT_EQ(Call<IxChangeOption>("IXCHANGEOPTION", kPopup, kOptionPercent, kExchangeOptions), 0);
    EXPECT_THAT(Lines(), testing::Contains("Contact\tops"));
    // Passing both bits exchanges the two displays: the list, which was on, goes away and the pie
    // chart takes its place. This group gives the chart nothing to draw, hence its "No Statistics"
    // text.
    EXPECT_EQ(Call<IxChangeOption>("IXCHANGEOPTION", kPopup, kOptionTextList | kOptionPieChart,
                                   kExchangeOptions),
              0);
    EXPECT_THAT(Lines(), IsEmpty());
    EXPECT_THAT(Join(user.Repaint(Window()), "|"), HasSubstr("No Statistics"));
}

TEST_F(Exports, EndThePopupsOfAnOwnerAndTakeANewRectangle) {
    const OwnedWindow owner({.procedure = DefWindowProc});
    POPBROKER drawn = Group("System", kOptionInOwner);
    drawn.hOwner = owner.Handle();
    Create(kPopup, drawn);
    Create(8, Group("System"));
    // Drops the two registrations, so that the checks below see deletions only.
    server.TakeLog();
    EXPECT_EQ(Call<IxRepaintOwner>("IXREPAINTOWNER", kPopup, 0), POPERR_NOTOWNER);
    const RECT area{10, 10, 300, 200};
    // The null window does not detach the popup from its owner: ending that owner's popups below
    // still finds popup 7.
    EXPECT_EQ(Call<IxSetOwnerRect>("IXSETOWNERRECT", kPopup, HWND{}, &area), 0);
    EXPECT_EQ(Call<IxRepaintOwner>("IXREPAINTOWNER", kPopup, 0), 0);

    Call<VxOwnerDestroy>("VXOWNERDESTROY", owner.Handle());
    EXPECT_THAT(server.TakeLog(), ElementsAre("WM_DELETE_POPUP 0007"));
    EXPECT_EQ(Call<IxGetCount>("IXGETCOUNT"), 1);
    // Popup 8 has no owner, so the call for one owner passed it by; kEveryOwner reaches it too.
    Call<VxOwnerDestroy>("VXOWNERDESTROY", kEveryOwner);
    EXPECT_THAT(server.TakeLog(), ElementsAre("WM_DELETE_POPUP 0008"));
    EXPECT_THAT(PopupWindows(), IsEmpty());
}

// A change in the device store gives the caption its new title, and the next Set its new community.
TEST_F(Exports, FollowTheDeviceStore) {
    AllowChanges();
    const POPBROKER descriptor = Group("System");
    Create(kPopup, descriptor);
    Poll(kSystemValues);
    StoreDevice({.address = descriptor.stAddr, .title = "renamed", .writeCommunity = "newer"});
    // The popup does not notice the stored change by itself. The server passes on the key of the
    // changed device, and the popup compares it with its own.
    EXPECT_EQ(Call<IxDbChange>("IXDBCHANGE", kPopup, 0, KeyOfDevice(descriptor.stAddr)), 1);
    EXPECT_EQ(GetWindowText(Window()), "System - renamed");
    Edit(kContactControl, "night shift");
    user.ClickToolButton(Window(), kApplyButton);
    // An assertion rather than an expectation, because the next line indexes the list.
    ASSERT_EQ(server.sets.size(), 1u);
    const MibReplyView set(server.sets[0].second.Handle());
    EXPECT_EQ(TextOf(set.Header().community), "newer");
}

// The top four bits name a SET, which only IXSETSERVICE takes.
TEST_F(Exports, TakeASetsAnswerOnlyThroughTheirOwnExport) {
    AllowChanges();
    Create(kPopup, Group("System"));
    Poll(kSystemValues);
    Edit(kContactControl, "night shift");
    user.ClickToolButton(Window(), kApplyButton);
    ASSERT_EQ(server.sets.size(), 1u);
    // A copy of the request stands in for the agent's answer, so it carries the typed contact
    // back.
    const OwnedRequest reply(hCopyMIBSvcHandle(server.sets[0].second.Handle()));
    // The id passed is 0x3007: popup 7 with 3 in the top four bits. The return value is 1 whether
    // or not the answer is used, so only the field tells the difference: it still reads the polled
    // "ops".
    EXPECT_EQ(Call<IxService>("IXGETSERVICE", WORD{kPopup | 0x3000}, reply.Handle()), 1);
    EXPECT_EQ(GetWindowText(Control(kContactControl)), "ops");
    EXPECT_EQ(Call<IxService>("IXSETSERVICE", WORD{kPopup | 0x3000}, reply.Handle()), 1);
    EXPECT_EQ(GetWindowText(Control(kContactControl)), "night shift");
    // An answer for a popup that does not exist is also met with 1.
    EXPECT_EQ(Call<IxService>("IXSETSERVICE", WORD{99 | 0x3000}, reply.Handle()), 1);
}

}  // namespace
}  // namespace marquent
