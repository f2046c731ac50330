// The messages of courier, a small program for testing the platform.
#pragma once

#include "platform/system/far_ptr.h"
#include "platform/system/message.h"

namespace marquent::courier {

// Adds wParam to a static of the program, and returns the sum.
inline constexpr WORD kAdd = WM_USER + 1;

// wParam: another courier's window. Posts it a block with this courier's name, and lends it a
// callback, which adds the number that the other passes to this courier's sum.
inline constexpr WORD kWriteTo = WM_USER + 2;
inline constexpr std::string_view kLetter = "CourierLetter";

// Waits for wParam seconds while messages are delivered, and then uses its frame and its statics.
inline constexpr WORD kWait = WM_USER + 3;

// The same, but delivers only its own frame's messages; a WM_CLOSE ends the wait.
inline constexpr WORD kWaitAlone = WM_USER + 4;

inline constexpr WORD ID_DOCUMENT_COMMAND = 7;

}  // namespace marquent::courier
