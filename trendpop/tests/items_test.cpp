// Making and removing items, and how replies become samples.
#include "host/devicestore/device_store.h"
#include "trendpop/tests/trend_test.h"

namespace marquent {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using Items = TrendTest;

// Creates and deletes items through the exported calls and checks the error codes, the messages
// the server gets and the samples that replies turn into. Tests mostly fill a descriptor with
// Item, pass it to Create, answer with Poll or Fail and read Samples, where a bar parts items and
// a slash parts lines. A request id holds the item's slot above the 12 bits of the popup's id, so
// 7007 is slot 7 of popup 7. The ApplicationData tests at the end push counters themselves and
// need no server.
TEST_F(Items, NeedAServerAnIdAndRoom) {
    const OwnedBlock block = OwnedBlock::CopyOf(BytesOfText("short"));
    const auto create = [&](SHORT id, HWND host, HGLOBAL descriptor) {
        return Call<IxCreatePopup>("IXCREATEPOPUP", id, host, descriptor);
    };
    EXPECT_EQ(create(kPopup, {}, block.Handle()), POPERR_BADARG);
    EXPECT_EQ(create(0, server.Handle(), block.Handle()), POPERR_BADARG);
    // The request ids that reach it hold 12 bits of it.
    EXPECT_EQ(create(0x1007, server.Handle(), block.Handle()), POPERR_BADARG);
    EXPECT_EQ(create(kPopup, {}, {}), POPERR_BADARG);
    EXPECT_EQ(create(kPopup, {}, block.Handle()), POPERR_NOMEM);

    // A popup has eight slots, 0 to 7. An item that is there already is reported as a duplicate
    // even though the popup is full, and a ninth different one finds no slot.
    for (int item = 0; item < 8; ++item)
        EXPECT_EQ(Create(kPopup, Item(0, item)), item);
    EXPECT_EQ(server.TakeLog().back(), "WM_ADD_POPUP 7007 10 1");
    EXPECT_EQ(Create(kPopup, Item(0, 3)), POPERR_DUPLICATE);
    EXPECT_EQ(Create(kPopup, Item(0, 8)), POPERR_NOSLOT);

    // These 39 popups and the one above make 40. The next is refused, although it would be the
    // first item of its own popup.
    for (SHORT id = 101; id < 140; ++id)
        EXPECT_EQ(Create(id, Item(kOptionMultiItems)), 0);
    EXPECT_EQ(Create(101, Item(0, 2)), POPERR_DUPLICATE);
    EXPECT_EQ(Create(140, Item()), POPERR_NOSLOT);
}

TEST_F(Items, JoinTheirPopupWhenALowerSlotIsFree) {
    Create(1, Item());
    Create(kPopup, Item());
    // This frees a slot in front of kPopup's. The next item must still be matched to the popup
    // with its id, and not open a second window in the free slot.
    Destroy(1);
    EXPECT_EQ(Create(kPopup, Item(0, 2)), 1);
    EXPECT_EQ(PopupWindows().size(), 1U);
}

TEST_F(Items, LeaveNothingBehindWhenTheyFail) {
    const struct {
        const char* section;
        const char* key;
        const char* value;
        int error;
    } cases[] = {
        {"Formula Map", "GENERIC:1.0:Device:*", "", POPERR_NOFORMULAMAP},
        {"Lines", "ObjectCount", "0", POPERR_DEFINITION},
        {"Lines", "ObjectCount", "2000000000", POPERR_NOFORMULAMAP},
        {"Lines", "ItemCount", "-1", POPERR_DEFINITION},
        {"Lines", "F0", "O0 +", POPERR_DEFINITION},
        {"Lines", "O1", "noSuchObject", POPERR_INSTANCE},
    };
    for (const auto& each : cases) {
        // Each case starts from a fresh definition, so the error comes from its one changed value
        // and not from the case before.
        WriteFile("TEST.INI", kTestDefinition);
        SetSetting("TEST.INI", each.section, each.key, each.value);
        EXPECT_EQ(Create(kPopup, Item()), each.error) << each.key << "=" << each.value;
    }
    WriteFile("TEST.INI", kTestDefinition);
    server.accepts = false;
    EXPECT_EQ(Create(kPopup, Item()), POPERR_REFUSED);
    // The item is announced before the server refuses it, so it has to be withdrawn again.
    EXPECT_THAT(server.TakeLog(), ElementsAre("WM_ADD_POPUP 0007 10 1", "WM_DELETE_POPUP 0007"));

    server.accepts = true;
    size_t failing = 2;  // the first allocation is the test's own
    // Each pass makes a later allocation fail, until Create needs fewer than that and succeeds.
    // After every failure no window and no memory block may be left.
    for (FailAllocation(failing); Create(kPopup, Item(kOptionMultiItems)) < 0;
         FailAllocation(++failing)) {
        ASSERT_THAT(PopupWindows(), IsEmpty());
        ASSERT_EQ(LeftBlocks(), "");
    }
    // Guards against a loop that ends too early: allocations 2 to 6 at least must each have made
    // Create fail.
    EXPECT_GT(failing, 6U);
}

// The entries are added from the most general to the most exact, and the older ones stay in the
// map. Only the newest key has a section of its own in the file, so choosing an older entry would
// make Create fail, and the title shows which key was used.
TEST_F(Items, TakeTheMostExactEntryOfTheFormulaMap) {
    POPBROKER descriptor = Item();
    descriptor.stDesc.wMediaType = kMediaEthernet;
    std::string entries;
    for (const std::string key :
         {"*:*:*:*", "GENERIC:*:Device:*", "GENERIC:1.0:Device:*", "GENERIC:1.0:Device:Ethernet"}) {
        entries += key + "=" + key + "\n";
        WriteFile("TEST.INI", "[Formula Map]\n" + entries + "[" + key +
                                  "]\nObjectCount=1\nO0=ifSpeed  @2\nItemCount=15\nI0=" + key);
        ASSERT_EQ(Create(kPopup, descriptor), 0) << key;
        EXPECT_EQ(GetWindowText(Window()), key + " - 127.0.70.1");
        Destroy();
    }
}

// The interval grows until the history fits into 600 samples: 60 minutes at 5 seconds would be
// 720, so 6 is registered, and 15 minutes at 1 second would be 900, so 2 is. Zero or a negative
// interval becomes 10. Lines count from 1, and a number outside them falls back to the first. With
// several lines at once the title is that of the whole set.
TEST_F(Items, GetASoundIntervalAndLine) {
    const struct {
        SHORT interval;
        WORD history;
        SHORT line;
        DWORD options;
        const char* registered;
        const char* title;
    } cases[] = {
        {5, 60, 2, 0, "6", "Errors"},
        {1, 15, 3, 0, "2", "Level"},
        {0, 0, 0, kOptionLineChoice, "10", "Level"},
        {-1, 10, 99, kOptionLineChoice, "10", "Level"},
        {3000, 1, 2, kOptionMultiItems, "3000", "Test"},
    };
    for (const auto& each : cases) {
        POPBROKER descriptor = Item(each.options);
        descriptor.iPollInt = each.interval;
        descriptor.uHistory = each.history;
        descriptor.iLine = each.line;
        ASSERT_EQ(Create(kPopup, descriptor), 0);
        EXPECT_EQ(server.TakeLog().back(), Format("WM_ADD_POPUP 0007 %s 1", each.registered));
        EXPECT_EQ(GetWindowText(Window()), Format("%s - 127.0.70.1", each.title));
        // Two replies are taken even by the last case, where one interval of 3000 seconds is
        // longer than the whole history.
        Poll(1);
        Poll(2);
        Destroy();
    }
}

// One minute at 15 seconds holds four samples, so the fifth pushes out the oldest. The first reply
// gives 0 for both lines, as there is nothing to compare a counter with yet. From 4294967290 to 5
// the counter wraps at 2^32, which gives 11.
TEST_F(Items, PrimeWithTheirFirstValuesAndDropTheOldestSample) {
    POPBROKER descriptor = Item(kOptionMultiItems);
    descriptor.uHistory = 1;
    descriptor.iPollInt = 15;
    Create(kPopup, descriptor);
    EXPECT_FALSE(IsWindowVisible(Window()));
    Fail(kPopup, XltrStatus::TimeOut);
    // Even a failed first round ends the wait, so the popup shows itself to make the failure
    // visible.
    EXPECT_TRUE(IsWindowVisible(Window()));
    Poll(9, 4294967290);
    Poll(20, 5);
    EXPECT_EQ(Samples(), "0/0 0/0 20/11");
    Poll(30, 6);
    Poll(40, 8);
    EXPECT_EQ(Samples(), "0/0 20/11 30/1 40/2");
}

// The end of a round may show a popup only once, and then as if the host had shown it.
TEST_F(Items, ShowThemselvesOnceAndStayAsTheHostLeavesThem) {
    const auto isShown = [] { return IsWindowVisible(Window()); };
    Create(kPopup, Item());
    Poll(1);
    ASSERT_TRUE(isShown());
    Show(kPopupHide);
    EXPECT_FALSE(isShown());
    Fail(kPopup, XltrStatus::TimeOut);
    Poll(2);
    EXPECT_FALSE(isShown());
    Show(kPopupShow);
    EXPECT_TRUE(isShown());
    Destroy();

    Create(kPopup, Item());
    // Hiding before the first round already counts as the host's decision, so the end of that
    // round must not show the popup.
    Show(kPopupHide);
    Poll(1);
    EXPECT_FALSE(isShown());
    Show(kPopupShow);
    Show(kPopupHide);
    Poll(2);
    EXPECT_FALSE(isShown());
}

// The first reply primes. For level 0 the formula -1 / 0 has no finite result and gives 0, and for
// level 4 it gives -0.25.
TEST_F(Items, GiveZeroForAFormulaWithoutAFiniteResult) {
    SetSetting("TEST.INI", "Lines", "F0", "-1 / O0");
    SetSetting("TEST.INI", "Lines", "F1", "O1 * 1e300");
    Create(kPopup, Item(kOptionMultiItems | kOptionAutoRange));
    for (const DWORD level : {1, 0, 4})
        Poll(level, 1);
    EXPECT_EQ(Samples(), "0/0 0/0 -0.250/0");
}

TEST_F(Items, RepeatASampleOnceAfterAFailureAndShowItsReason) {
    Create(kPopup, Item());
    for (const DWORD level : {0, 5, 6})
        Poll(level);
    EXPECT_EQ(StatusColor(), kGreen);
    EXPECT_EQ(StatusTexts(), "12/26/26 12:00:00");

    const std::pair<XltrStatus, const char*> failures[] = {
        {XltrStatus::TimeOut, "Time out"},
        {XltrStatus::NoSuchName, "Invalid objects"},
        {XltrStatus::SendRefused, "Trans. failed"},
        {XltrStatus::GenErr, "MIB server error (55)"}};
    // The popup has one item, so each failure completes a round by itself and its reason shows up
    // at once.
    for (const auto& [status, text] : failures) {
        Fail(kPopup, status);
        EXPECT_EQ(StatusColor(), kRed);
        EXPECT_THAT(StatusTexts(), testing::EndsWith(text));
    }
    Poll(8);
    Poll(8);
    Fail(kPopup, XltrStatus::TimeOut);
    EXPECT_EQ(Samples(), "0 5 6 6 0 0 0 8 8 0");

    Call<IxPollStatusChange>("IXPOLLSTATUSCHANGE", kPopup, POLLST_BADINDEX);
    EXPECT_THAT(StatusTexts(), testing::EndsWith("Bad index"));
}

TEST_F(Items, EndARoundWhenAllHaveAnswered) {
    for (const int index : {1, 2, 3})
        Create(kPopup, Item(0, index));
    // The first item answers twice and the second once, but the third is still open, so no sample
    // is recorded yet. Its failure ends the round: the first item's second answer counts as 5, the
    // second item's only answer primes it with 0.
    for (const int item : {0, 0, 1})
        Poll(5, 0, item);
    EXPECT_EQ(Samples(), "||");
    Fail(wRequestID(kPopup, 2), XltrStatus::TimeOut);
    EXPECT_EQ(Samples(), "5|0|0");
    // Magenta marks a round in which some items failed and others did not.
    EXPECT_EQ(StatusColor(), kMagenta);

    // Neither the failure nor an answer outlives its item.
    Poll(6, 0, 0);
    Delete(0);
    Delete(2);
    Poll(7, 0, 1);
    EXPECT_EQ(Samples(), "0 7");
    EXPECT_EQ(StatusColor(), kGreen);

    const HGLOBAL reply = server.requests.at(wRequestID(kPopup, 1)).Handle();
    // A valid reply is delivered under the id of a deleted item, of a slot that does not exist and
    // of an unknown popup. Each call returns 1 and leaves the samples alone.
    for (const WORD unknown : {wRequestID(kPopup, 0), wRequestID(kPopup, 15), wRequestID(8, 1)}) {
        EXPECT_EQ(Call<IxService>("IXGETSERVICE", unknown, reply), 1);
        EXPECT_EQ(Call<IxPollStatusChange>("IXPOLLSTATUSCHANGE", unknown, POLLST_TIMEOUT), 1);
    }
    EXPECT_EQ(Samples(), "0 7");
}

TEST_F(Items, AreRemovedByAddressAsTheAlarmItemOrWithTheirOwner) {
    const RecordingWindow owner;
    POPBROKER first = Item(kOptionAlarm);
    first.hOwner = owner.Handle();
    POPBROKER elsewhere = SampleDescriptor("TEST.INI", "127.0.70.2");
    Create(kPopup, first);
    for (const int index : {1, 2}) {
        elsewhere.stInst.lIndex = index;
        Create(kPopup, elsewhere);
    }
    Create(kPopup, Item(0, 2));
    Create(8, Item());
    server.TakeLog();

    // Popup 8 exists but has no alarm item, so the call succeeds without deleting anything, while
    // the unknown popup 9 is an error.
    EXPECT_EQ(Delete(-1, nullptr, 8), 0);
    EXPECT_EQ(Delete(-1, nullptr, 9), POPERR_BADARG);
    // 8 is no slot number, so the address decides, and both items of that agent go. The -1 then
    // takes the alarm item in slot 0.
    Delete(8, &elsewhere.stAddr);
    Delete(-1);
    EXPECT_THAT(server.TakeLog(), ElementsAre("WM_DELETE_POPUP 1007", "WM_DELETE_POPUP 2007",
                                              "WM_DELETE_POPUP 0007"));
    // The remaining item named no owner itself. It goes with the owner that the popup got from its
    // first item, even though that item is already deleted.
    Call<VxOwnerDestroy>("VXOWNERDESTROY", owner.Handle());
    EXPECT_THAT(server.TakeLog(), ElementsAre("WM_DELETE_POPUP 3007"));
    Call<VxOwnerDestroy>("VXOWNERDESTROY", kEveryOwner);
    EXPECT_THAT(PopupWindows(), IsEmpty());
}

// The unknown object makes Create fail on purpose, so the trace also holds the error entries. The
// community's entry ends right after its colon, which keeps the name out of the log.
TEST_F(Items, AreTracedWithoutTheirCommunities) {
    SetSetting("POPUP.INI", "Trace", "TRENDPOP", "3");
    SetSetting("TEST.INI", "Lines", "O1", "noSuchObject");
    Create(kPopup, Item());
    const std::string trace = FileText("TRENDPOP.LOG");
    for (const char* entry :
         {"\n iXCreatePopup: popupID: 7 hWndSvr: ", "\n\tstPOPBROKER.szRComm:\n",
          "\n\tstPOPBROKER.szINI:TEST.INI\n", "\tAgent: GENERIC, Version: 1.0\n",
          "\tUsing Entry for <GENERIC:1.0:Device:*> in P:\\TEST.INI\n",
          "iGetMIBObjectsDataByNameEx() failed for ifInOctets\nnoSuchObject",
          "iFormatMIBInstHandleEx() returned error: "})
        EXPECT_THAT(trace, HasSubstr(entry));
    EXPECT_THAT(trace, Not(testing::ContainsRegex("public|private")));
}

TEST_F(Items, ArePolledByTheRealServerAndFollowTheStoreAndTheirOwner) {
    network.Load(R"(
        device 127.0.70.1
            mib2.2.2.1.10.1 counter 40
            mib2.2.2.1.14.1 counter 0+2/s
            mib2.2.2.1.10.2 counter 70
            mib2.2.2.1.14.2 counter 0
        end)");
    const HWND owner = CreateWindow({.procedure = DefWindowProc});
    POPBROKER descriptor = Item(kOptionLineChart | kOptionLineChoice);
    descriptor.hOwner = owner;
    const LONG opened = OpenPopup(descriptor, 0, 0);
    ASSERT_GT(opened, 0);
    // The result of the first call holds the popup's id in its low word. Handing both words back
    // adds the item to that popup and returns the same value.
    EXPECT_EQ(OpenPopup(Item(0, 2), LOWORD(opened), HIWORD(opened)), opened);
    EXPECT_EQ(PopupErrorOf(OpenPopup(Item(0, 2), LOWORD(opened), HIWORD(opened))),
              POPERR_DUPLICATE);

    // Replies at 0, 10 and 20 seconds fit into 25. An error counter growing by 2 a second gives 20
    // for each 10 second step, while the level of 40 is taken as it is.
    RunFor(25s);
    user.savePaths = {"export.tab"};
    user.ClickToolButton(Window(), kSaveButton);
    EXPECT_THAT(FileText("export.tab"), HasSubstr("12:00:20\t40\t20\t\r\n"));
    EXPECT_THAT(FileText("export.tab"), HasSubstr("12:00:20\t70\t0\t\r\n"));

    StoreDevice({.address = descriptor.stAddr, .title = "renamed"});
    RunFor(5s);
    EXPECT_EQ(GetWindowText(Window()), "Level - renamed");

    // The real server is running too, so the empty list of left blocks covers its memory as well
    // as the popup's.
    DestroyWindow(owner);
    RunFor(1s);
    EXPECT_THAT(PopupWindows(), IsEmpty());
    EXPECT_EQ(LeftBlocks(), "");
}

class ApplicationData : public TrendTest {
protected:
    ApplicationData() : TrendTest("APPTREND.DLL") {}

    // The block holds one DWORD for each object, in order. The item is passed apart from the id,
    // and the bits set above the popup's 12 do not keep the data from reaching it. The call
    // returns 1 even when the data turn out to be unusable, so that has to be seen from the status
    // or the samples.
    void Push(std::vector<DWORD> counters, SHORT item = 0) {
        const OwnedBlock block = OwnedBlock::CopyOf(
            {reinterpret_cast<const BYTE*>(counters.data()), counters.size() * sizeof(DWORD)});
        EXPECT_EQ(Call<IxSetApplData>("IXSETAPPLDATA", kPopup | 0x3000, block.Handle(), item), 1);
        RunPending();
    }
};

TEST_F(ApplicationData, NeedsNoServerAndNoKnownObjects) {
    SetSetting("TEST.INI", "Lines", "O0", "the application's own");
    const POPBROKER descriptor = Item(kOptionApplData | kOptionMultiItems);
    const OwnedBlock block = OwnedBlock::CopyOf(BytesOf(descriptor));
    ASSERT_EQ(Call<IxCreatePopup>("IXCREATEPOPUP", kPopup, HWND{}, block.Handle()), 0);
    ASSERT_EQ(Create(8, descriptor), 0);

    // The first push primes. From 4294967295 to 5 the counter wraps and gives 6. A block with one
    // value is too short and repeats the last sample as a failed round, while a surplus value is
    // ignored. Slot 8 does not exist, so the last push changes nothing.
    Push({1, 4294967295});
    Push({2, 5});
    Push({3});
    EXPECT_THAT(StatusTexts(), testing::EndsWith("Bad parsing"));
    Push({4, 7, 99});
    Push({5, 5}, 8);
    EXPECT_EQ(StatusColor(), kGreen);
    EXPECT_EQ(Samples(), "0/0 2/6 2/6 4/2");

    // The application's values need not be percentages, so the axis shows the sign only after the
    // option is set.
    EXPECT_THAT(user.Repaint(Window()), testing::Contains("100"));
    Call<IxChangeOption>("IXCHANGEOPTION", kPopup, kOptionPercent, kSetOptions);
    EXPECT_THAT(user.Repaint(Window()), testing::Contains("100%"));
    InDialog(kOptionsButton, [&](HWND dialog) { user.Type(dialog, kIntervalEdit, "20"); });
    Destroy();
    // Neither the creation, the new interval nor the end of the popup sent a message to the
    // server.
    EXPECT_THAT(server.TakeLog(), IsEmpty());
}

TEST_F(ApplicationData, RaisesAnAlarmForEachSampleAboveItsThreshold) {
    POPBROKER descriptor = Item(kOptionApplData | kOptionMultiItems | kOptionAlarm);
    descriptor.stInst.bySlot = 3;
    descriptor.stInst.byPort = 4;
    Create(kPopup, descriptor);
    // Far more thresholds are passed than the two lines need, and the surplus must do no harm.
    const std::vector<double> thresholds(40, 49.6);
    Call<IxSetAlarm>("IXSETALARM", kPopup, &descriptor.stAddr, thresholds.data(), 40);
    // This push only primes, so 99 raises no alarm. Next, 49 stays below 49.6 while the counter's
    // growth of 60 is above it. Last, 100000 is logged as 32767 and the unchanged counter gives 0.
    // The threshold is written rounded, as 50.
    Push({99, 0});
    Push({49, 60});
    Push({100000, 60});
    EXPECT_EQ(FileText("ALARMS.LOG"),
              "Sat Dec 26 12:00:00 2026\t127.0.70.1\t3\t4\t3\t50\t60\tTest - 127.0.70.1\n"
              "Sat Dec 26 12:00:00 2026\t127.0.70.1\t3\t4\t2\t50\t32767\tTest - 127.0.70.1\n");
}

}  // namespace
}  // namespace marquent
