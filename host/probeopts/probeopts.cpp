#include "host/probeopts/probeopts.h"

#include "platform/system/window.h"

namespace marquent {
namespace {

HWND daemonWindow{};
HTASK daemonTask{};

}  // namespace

HWND hGetDaemonWnd() {
    // Another program's window may have been given the same handle since.
    return IsWindow(daemonWindow) && GetWindowTask(daemonWindow) == daemonTask ? daemonWindow
                                                                               : HWND{};
}

void vRegisterDaemonWnd(HWND window) {
    daemonWindow = window;
    daemonTask = GetWindowTask(window);
}

}  // namespace marquent
