// probeopts: where the RMON daemon can be found.
#pragma once

#include "platform/system/types.h"

namespace marquent {

// The empty handle if no daemon has registered, or its window has gone since.
HWND hGetDaemonWnd();

void vRegisterDaemonWnd(HWND window);

}  // namespace marquent
