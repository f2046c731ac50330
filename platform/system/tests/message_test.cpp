// Windows, messages, timers and the loop.
#include <gmock/gmock.h>

#include "platform/system/datagram.h"
#include "platform/system/memory.h"
#include "platform/system/text.h"
#include "testing/platform_test.h"

namespace marquent {
namespace {

using namespace std::chrono_literals;
using MessageTest = PlatformTest;

WindowProc On(WORD wanted, std::function<void(HWND, WPARAM)> handler) {
    return [=](HWND window, WORD message, WPARAM wParam, LPARAM) {
        if (message == wanted)
            handler(window, wParam);
        return 0;
    };
}

TEST_F(MessageTest, TheQueueKeepsEveryMessageInOrderAndABroadcastReachesTopLevelWindows) {
    const RecordingWindow first;
    const RecordingWindow second;
    const WORD message = RegisterWindowMessage("Some Message");
    EXPECT_EQ(RegisterWindowMessage("SOME MESSAGE"), message);
    CreateWindow({.style = WS_CHILD,
                  .parent = first.Handle(),
                  .procedure = On(message, [](HWND, WPARAM) { ADD_FAILURE(); })});
    for (WORD n = 0; n < 5000; ++n)
        PostMessage(HWND_BROADCAST, message, n);
    RunPending();
    ASSERT_EQ(first.messages.size() + second.messages.size(), 10000U);
    EXPECT_TRUE(std::ranges::is_sorted(second.messages, {}, &MSG::wParam));
}

TEST_F(MessageTest, AWindowCanBeDestroyedInsideItsOwnHandler) {
    std::string order;
    const auto recorder = [&](const std::string& name) {
        return [&order, name](HWND window, WORD message, WPARAM, LPARAM) {
            if (message == WM_USER || message == WM_DESTROY) {
                DestroyWindow(GetParent(window));
                DestroyWindow(window);
            }
            if (message != WM_CREATE)
                order += Format("%s%x ", name.c_str(), message);
            return 7;
        };
    };
    const HWND parent = CreateWindow({.procedure = recorder("p")});
    const HWND child =
        CreateWindow({.style = WS_CHILD, .parent = parent, .procedure = recorder("c")});
    SetTimer(child, 1, 1ms);
    PostMessage(child, WM_USER + 1, 0, GlobalAlloc(GHND, 1),
                [](LPARAM block) { GlobalFree(HGLOBAL(block)); });

    EXPECT_EQ(SendMessage(child, WM_USER), 7);
    RunFor(1s);
    EXPECT_EQ(order, "p2 c2 c82 p82 c400 ");
    EXPECT_EQ(SendMessage(child, WM_USER), 0);
    EXPECT_FALSE(PostMessage(child, WM_USER));
    EXPECT_FALSE(SetTimer(child, 1, 1ms));
    EXPECT_FALSE(CreateWindow({.parent = parent, .procedure = DefWindowProc}));
}

TEST_F(MessageTest, ACreationFailsForAnUnknownClassOrWhenItIsRefused) {
    const WNDCLASS refusing{"Refusing", [](HWND, WORD, WPARAM, LPARAM) { return -1; }};
    EXPECT_FALSE(CreateWindow({.className = "Refusing"}));
    EXPECT_TRUE(RegisterClass(refusing));
    EXPECT_FALSE(RegisterClass(refusing));
    EXPECT_FALSE(CreateWindow({.className = "refusing"}));
    EXPECT_TRUE(UnregisterClass("REFUSING"));
}

TEST_F(MessageTest, FiveMinutesOfTimersPassAtOnceOnTheVirtualClock) {
    std::map<WPARAM, int> ticks;
    const OwnedWindow window({.procedure = On(WM_TIMER, [&](HWND, WPARAM id) { ++ticks[id]; })});
    SetTimer(window.Handle(), 1, 400ms);
    SetTimer(window.Handle(), 2, 500ms);
    const std::time_t wallTime = WallTime();
    const std::clock_t processorTime = std::clock();
    RunFor(300s);
    EXPECT_LT(std::clock() - processorTime, CLOCKS_PER_SEC / 2);
    EXPECT_EQ(WallTime() - wallTime, 300);
    EXPECT_EQ(ticks, (std::map<WPARAM, int>{{1, 750}, {2, 600}}));

    // Ticks do not pile up while nobody takes them, and a killed timer's last one is withdrawn.
    ticks.clear();
    WaitForIo([] { return false; }, 10s);
    KillTimer(window.Handle(), 2);
    RunPending();
    EXPECT_EQ(ticks, (std::map<WPARAM, int>{{1, 1}}));
}

TEST_F(MessageTest, AWaitThatNothingCanEndReturns) {
    EXPECT_FALSE(RunUntil([] { return false; }));
}

TEST_F(MessageTest, WithoutAHandlerABoxIsALineAndTakesItsSafeAnswer) {
    SetMessageBoxHandler({});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox({}, "Again?\n\n\033Sure?", "Test", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Test: Again? \\x1bSure?\n");
}

class RealLoopTest : public PlatformTest {
protected:
    RealLoopTest() : PlatformTest(World::Real) {}
};

TEST_F(RealLoopTest, AWindowThatKeepsPostingStarvesNeitherSocketsNorTimers) {
    const OwnedWindow busy(
        {.procedure = On(WM_USER, [](HWND w, WPARAM) { PostMessage(w, WM_USER); })});
    PostMessage(busy.Handle(), WM_USER);
    const auto socket = CurrentNetwork().Open({kLoopbackAddress, 0});
    bool received = false;
    socket->SetOnReadable([&] {
        BYTE buffer[4];
        received = socket->Receive(buffer)->sender == socket->Local();
    });
    const ScheduledCall send(1ms, [&] { socket->Send(socket->Local(), BytesOfText("ping")); });
    EXPECT_TRUE(RunUntil([&] { return received; }, 60s));
    EXPECT_FALSE(RunUntil([] { return false; }, 1ms));
}

}  // namespace
}  // namespace marquent
