// Window messages, timers and the message loop.
//
// There is one queue, which never drops a message, and one thread. Any wait below delivers
// messages, so whatever a handler can delete must be looked up again after it.
#pragma once

#include <optional>
#include <string_view>

#include "platform/system/event_loop.h"
#include "platform/system/types.h"

namespace marquent {

inline constexpr WORD WM_CREATE = 0x0001;
inline constexpr WORD WM_DESTROY = 0x0002;
inline constexpr WORD WM_MOVE = 0x0003;
inline constexpr WORD WM_SIZE = 0x0005;  // lParam: MAKELONG(width, height)
inline constexpr WORD WM_CLOSE = 0x0010;
inline constexpr WORD WM_QUERYENDSESSION = 0x0011;
inline constexpr WORD WM_QUERYOPEN = 0x0013;
inline constexpr WORD WM_ENDSESSION = 0x0016;  // wParam: the session is ending
inline constexpr WORD WM_SHOWWINDOW = 0x0018;  // wParam: it has become visible
inline constexpr WORD WM_NCDESTROY = 0x0082;
inline constexpr WORD WM_COMMAND = 0x0111;  // wParam: id; lParam: MAKELONG(control, notification)
inline constexpr WORD WM_SYSCOMMAND = 0x0112;
inline constexpr WORD WM_TIMER = 0x0113;  // wParam: the timer's id
inline constexpr WORD WM_USER = 0x0400;

// The wParam of WM_SYSCOMMAND, once its low four bits are cleared.
inline constexpr WORD kSystemCommandMask = 0xFFF0;
inline constexpr WORD SC_SIZE = 0xF000;
inline constexpr WORD SC_MOVE = 0xF010;
inline constexpr WORD SC_MINIMIZE = 0xF020;
inline constexpr WORD SC_MAXIMIZE = 0xF030;
inline constexpr WORD SC_CLOSE = 0xF060;
inline constexpr WORD SC_RESTORE = 0xF120;
inline constexpr WORD SC_TASKLIST = 0xF130;

struct MSG {
    HWND hwnd;
    WORD message;
    WPARAM wParam;
    LPARAM lParam;
};

// The same number, from 0xC000 up, for the same name in any case; 0 for an empty name. It may be
// called during static initialisation.
WORD RegisterWindowMessage(std::string_view name);

// Calls the window's procedure now, as the window's task; 0 if there is no such window.
LRESULT SendMessage(HWND window, WORD message, WPARAM wParam = 0, LPARAM lParam = 0);

// Releases what a message passes to its receiver. It must be a function of the platform or of a
// host library, since the sender may have been unloaded by the time it is needed.
using Discard = void (*)(LPARAM);

// False if there is no such window; the sender then still owns what the message would have passed.
// If the window is destroyed before the message reaches it, `discard` is called in its place.
bool PostMessage(HWND window, WORD message, WPARAM wParam = 0, LPARAM lParam = 0,
                 Discard discard = nullptr);

// Queues a call like a message for the window: it runs in its turn, as the window's task, and not
// at all if the window goes first.
void PostCall(HWND window, std::function<void()> call);

// Takes the oldest waiting message with this number for the window; it does not wait.
std::optional<MSG> TakeMessage(HWND window, WORD message);

LRESULT DispatchMessage(const MSG& message);

// Delivers messages, and sleeps when there are none, until the condition holds. False if the time
// is up first, the calling task has been ended, or nothing can happen any more.
bool RunUntil(const Condition& done, Duration limit = kForever);
void RunFor(Duration time);

// Delivers what is due now, and what that posts in turn; it does not sleep.
void RunPending();

// Waits for the next message for one window and returns it undelivered. Other tasks run meanwhile;
// the calling task's other messages stay in the queue. Nothing if the condition comes to hold,
// the time is up, the window is gone or the calling task has been ended.
std::optional<MSG> WaitForMessage(HWND window, const Condition& done, Duration limit);

// Posts WM_TIMER every period (at least 1 ms), but never while the last one still waits. Setting a
// timer again restarts it. False if there is no such window.
bool SetTimer(HWND window, WORD id, Duration period);

// Also withdraws a WM_TIMER that waits. False if there is no such timer.
bool KillTimer(HWND window, WORD id);

size_t RunningTimerCount();

}  // namespace marquent
