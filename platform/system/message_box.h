#pragma once

#include <functional>
#include <string>

#include "platform/system/types.h"

namespace marquent {

inline constexpr WORD MB_OK = 0x0000;
inline constexpr WORD MB_OKCANCEL = 0x0001;
inline constexpr WORD MB_YESNO = 0x0004;
inline constexpr WORD MB_TYPEMASK = 0x000F;
inline constexpr WORD MB_ICONSTOP = 0x0010;
inline constexpr WORD MB_ICONERROR = MB_ICONSTOP;
inline constexpr WORD MB_ICONQUESTION = 0x0020;
inline constexpr WORD MB_ICONEXCLAMATION = 0x0030;
inline constexpr WORD MB_ICONINFORMATION = 0x0040;
inline constexpr WORD MB_ICONMASK = 0x00F0;
inline constexpr WORD MB_SYSTEMMODAL = 0x1000;
inline constexpr WORD MB_TASKMODAL = 0x2000;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct MessageBoxRequest {
    HWND owner;
    std::string text;
    std::string caption;
    WORD flags;
};

// Returns the button chosen. Messages may be delivered while the box is open. With no handler the
// box is a line on standard error and takes its safe answer.
int MessageBox(HWND owner, std::string text, std::string caption, WORD flags = MB_OK);

// The answer that changes nothing: OK, Cancel or No.
int SafeAnswer(WORD flags);

// Returns the handler that was set before.
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// What a box does when there is no handler.
int PrintMessageBox(const MessageBoxRequest& request);

}  // namespace marquent
