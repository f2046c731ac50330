// Real mouse and key events, from xdotool, on an X server of the test's own.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/system/event_loop.h"
#include "testing/platform_test.h"

namespace marquent {

// Needs the real clock. Starts Xvfb and opens the display on it; both last until the process ends.
//
// A modal loop that an action starts would not return to the test. So all actions only queue their
// events, and run in order while messages are delivered: queue the whole visit to a dialog, from
// the click that opens it to the key that closes it, and then wait for its effect.
class RealUser {
public:
    RealUser();
    RealUser(const RealUser&) = delete;
    RealUser& operator=(const RealUser&) = delete;
    ~RealUser();

    // Waits until a window with this title is on the screen, and gives it the keyboard.
    void Focus(std::string_view title);

    // Points are in the window's client area, as it lies at the time of the call.
    void MoveMouse(HWND window, CPoint point);
    void Click(HWND window, CPoint point, int button = 1);
    void Drag(HWND window, CPoint from, CPoint to);

    void Type(std::string_view text);
    void Key(std::string_view keys);  // "Return", "alt+p", "ctrl+a BackSpace"

    // Holds the later actions back until the condition holds; it may also look at the windows.
    void Await(Condition condition);

    // The whole screen, for looking at.
    void SaveScreen(const std::string& pngPath);

    // Delivers messages until all actions are done and the condition holds. False after a minute.
    [[nodiscard]] bool WaitUntil(const Condition& condition);

private:
    void Queue(std::vector<std::string> command);
    void Advance();

    std::deque<Condition> m_steps;  // each is asked again until it says that it is done
    ScheduledCall m_nextTurn;
    int m_child = 0;
};

// Skips the test if this process has already opened a display without a screen.
class RealScreenTest : public PlatformTest {
protected:
    RealScreenTest() : PlatformTest(World::Real) {}
    void SetUp() override;

    RealUser user;
};

}  // namespace marquent
