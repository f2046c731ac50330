// Programs as tasks: their statics, their messages and their end.
#include <gmock/gmock.h>

#include "platform/framework/tests/courier/courier.h"
#include "platform/framework/win_app.h"
#include "platform/system/memory.h"
#include "platform/system/string_table.h"
#include "testing/platform_test.h"

namespace marquent {
namespace {

using namespace std::chrono_literals;
using namespace courier;
using ::testing::EndsWith;

class TaskTest : public PlatformTest {
protected:
    HWND Start(const std::string& name) {
        EXPECT_TRUE(WinExec("P:\\Courier.EXE", name, SW_HIDE));
        return FindWindow("", name);
    }
    std::string TakeOutput() { return std::exchange(debugOutput, ""); }
};

TEST_F(TaskTest, TwoInstancesKeepTheirOwnStaticsAndExchangeABlockAndACallback) {
    const HWND ann = Start("ann");
    const HWND bob = Start("bob");
    EXPECT_EQ(TakeOutput(), "ann is instance 1\nbob is instance 2\n");
    EXPECT_EQ(SendMessage(ann, kAdd, 1), 1);
    EXPECT_EQ(SendMessage(bob, kAdd, 20), 20);

    SendMessage(ann, kWriteTo, bob);
    EXPECT_EQ(ListBlocks(GetWindowTask(ann)).size(), 1U);
    RunPending();
    EXPECT_EQ(TakeOutput(), "bob has a letter from ann\n");
    EXPECT_EQ(GetProcAddress<int()>(GetWindowTask(ann), "CourierSum")(), 21);
    EXPECT_EQ(GetProcAddress<int()>(GetWindowTask(bob), "CourierSum")(), 20);

    const HTASK annsTask = GetWindowTask(ann);
    EXPECT_STREQ(LoadString(2, annsTask), "Courier");
    PostMessage(ann, WM_CLOSE);
    SendMessage(ann, kWriteTo, bob);
    RunPending();
    EXPECT_THAT(TakeOutput(), EndsWith("bob has a letter from ann, who is gone\n"));
    EXPECT_FALSE(IsTaskRunning(annsTask));
    EXPECT_STREQ(LoadString(2, annsTask), "");
    EXPECT_EQ(SendMessage(Start("cat"), kAdd, 0), 0);
}

TEST_F(TaskTest, AProgramThatIsClosedDuringAWaitIsUnloadedOnlyAfterIt) {
    const HWND ann = Start("ann");
    TakeOutput();
    PostMessage(ann, kWait, 60);
    PostMessage(ann, WM_CLOSE);
    const Instant start = Now();
    ASSERT_TRUE(RunUntil([] { return RunningTasks().empty(); }));
    EXPECT_EQ(TakeOutput(),
              "ann has waited without a window\nframe deleted\nann has ended\ndocument deleted\n");
    EXPECT_EQ(Now(), start);
}

TEST_F(TaskTest, AWaitForOneWindowLetsOtherTasksRunAndHoldsItsOwnMessages) {
    const HWND ann = Start("ann");
    const HWND bob = Start("bob");
    TakeOutput();
    PostMessage(ann, kWaitAlone, 60);
    PostMessage(bob, kWait, 1);
    const ScheduledCall close(5s, [&] { PostMessage(ann, WM_CLOSE); });
    RunFor(10s);
    EXPECT_EQ(TakeOutput(),
              "bob has waited with a window\nann was woken by 16\nann got its held message\n");
}

TEST_F(TaskTest, CommandsReachTheDocumentAndTheApplication) {
    const HWND ann = Start("ann");
    EXPECT_TRUE(SendMessage(ann, WM_COMMAND, ID_DOCUMENT_COMMAND));
    EXPECT_THAT(TakeOutput(), EndsWith("ann document got 7\n"));
    EXPECT_FALSE(SendMessage(ann, WM_COMMAND, ID_DOCUMENT_COMMAND + 1));
    SendMessage(ann, WM_COMMAND, ID_APP_EXIT);
    EXPECT_FALSE(IsWindow(ann));
}

TEST_F(TaskTest, WhatCannotBeStartedOrFoundLeavesNothing) {
    EXPECT_EQ(WinExec("courier", "decline", SW_HIDE).status, ExecStatus::Declined);
    EXPECT_THAT(TakeOutput(), EndsWith("decline has ended\nframe deleted\ndocument deleted\n"));

    std::filesystem::copy_file(ModuleDirectory() / "courier.so", "here.so");
    for (const char* name : {"here", "./here.so", "../marquent", ""}) {
        EXPECT_EQ(WinExec(name, "", SW_HIDE).status, ExecStatus::NotFound) << name;
        EXPECT_FALSE(LoadLibrary(name));
    }
    EXPECT_TRUE(RunningTasks().empty());

    const HTASK task = GetWindowTask(Start("ann"));
    for (const char* entry : {"NoSuchEntry", "malloc"})
        EXPECT_FALSE(GetProcAddress<int()>(task, entry));
    EXPECT_FALSE(GetProcAddress<int()>(HINSTANCE{9}, "CourierSum"));
}

TEST_F(TaskTest, ALibraryIsSharedUntilItsLastUserFreesIt) {
    const HINSTANCE library = LoadLibrary("COURIER.DLL");
    EXPECT_EQ(LoadLibrary("courier"), library);
    FreeLibrary(library);
    EXPECT_TRUE(GetProcAddress<int()>(library, "CourierSum"));
    FreeLibrary(library);
    EXPECT_FALSE(GetProcAddress<int()>(library, "CourierSum"));
    EXPECT_TRUE(TopLevelWindows().empty());
    FreeLibrary(library);
}

}  // namespace
}  // namespace marquent
