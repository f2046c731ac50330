// Posting request blocks so that none is lost when its receiver goes away.
#pragma once

#include "platform/system/types.h"

namespace marquent {

// Posts a block in the low word of lParam. It is freed if the window is gone, now or before the
// message reaches it.
void PostRequestBlock(HWND window, WORD message, WPARAM wParam, HGLOBAL block);

// For PostMessage: free the request block in the low or the high word of lParam.
void DiscardRequestInLowWord(LPARAM lParam);
void DiscardRequestInHighWord(LPARAM lParam);

}  // namespace marquent
