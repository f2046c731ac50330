// tickhub, the host's timer service.
#pragma once

#include "platform/system/types.h"

namespace marquent {

// Has WM_TIMER posted to the window every period. Returns the id; 0 if the id is 0 or there is no
// such window.
WORD OURSETTIMER(HWND window, WORD id, DWORD milliseconds);

bool OURKILLTIMER(HWND window, WORD id);

}  // namespace marquent
