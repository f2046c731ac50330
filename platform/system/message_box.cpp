/*
 * Passes a message box to the handler in force or, without one, prints it on standard error and
 * answers at once.
 */
#include "platform/system/message_box.h"

#include <cstdio>
#include <utility>

#include "platform/system/internal.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

struct CurrentHandler {
    MessageBoxHandler handler;
};

}  // namespace

int MessageBox(HWND owner, std::string text, std::string caption, WORD flags) {
    const MessageBoxRequest request{owner, std::move(text), std::move(caption), flags};
    // A copy, so that a handler which replaces itself while it runs is not destroyed under its own
    // call.
    const MessageBoxHandler handler = detail::Instance<CurrentHandler>().handler;
    return handler ? handler(request) : PrintMessageBox(request);
}

int SafeAnswer(WORD flags) {
    // MB_YESNO with MB_ICONQUESTION is 0x0024; the mask leaves 0x0004, so the answer is IDNO.
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(detail::Instance<CurrentHandler>().handler, std::move(handler));
}

int PrintMessageBox(const MessageBoxRequest& request) {
    const std::string line = Join(SplitList(request.text, "\r\n\t"), " ");
    std::fprintf(stderr, "%s: %s\n", EscapeControls(request.caption).c_str(),
                 EscapeControls(line).c_str());
    return SafeAnswer(request.flags);
}

}  // namespace marquent
