#include "host/tickhub/tickhub.h"

#include "platform/system/message.h"

namespace marquent {

WORD OURSETTIMER(HWND window, WORD id, DWORD milliseconds) {
    return id != 0 && SetTimer(window, id, std::chrono::milliseconds(milliseconds)) ? id : 0;
}

bool OURKILLTIMER(HWND window, WORD id) {
    return KillTimer(window, id);
}

}  // namespace marquent
