#include "host/objhelp/discard.h"

#include "host/objhelp/objhelp.h"
#include "platform/system/message.h"
#include "platform/system/window.h"

namespace marquent {

void PostRequestBlock(HWND window, WORD message, WPARAM wParam, HGLOBAL block) {
    // A block has one owner, so it cannot be broadcast.
    if (!IsWindow(window) || !PostMessage(window, message, wParam, block, DiscardRequestInLowWord))
        vFreeMIBSvcHandle(block);
}

void DiscardRequestInLowWord(LPARAM lParam) {
    vFreeMIBSvcHandle(HGLOBAL(LOWORD(lParam)));
}

void DiscardRequestInHighWord(LPARAM lParam) {
    vFreeMIBSvcHandle(HGLOBAL(HIWORD(lParam)));
}

}  // namespace marquent
