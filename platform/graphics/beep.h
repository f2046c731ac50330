// The short sound with which a window refuses what it was asked.
#pragma once

#include "platform/system/types.h"

namespace marquent {

// Every kind of sound (0, or an MB_ICON value) is the same one: the display's, when there is a
// screen to hear it from; otherwise the bell of the terminal on standard error; otherwise none.
void MessageBeep(WORD kind);

}  // namespace marquent
