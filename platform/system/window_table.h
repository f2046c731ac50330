// The record of a window, for the files of this library.
#pragma once

#include <memory>

#include "platform/system/menu.h"
#include "platform/system/window.h"

namespace marquent::detail {

struct Window {
    std::shared_ptr<const WNDCLASS> windowClass;
    // Shared, so that a procedure outlives a window that it destroys.
    std::shared_ptr<const WindowProc> procedure;
    std::string text;
    DWORD style;
    Placement placement;
    HWND parent;
    WORD id;
    HINSTANCE instance;
    HTASK task;
    bool beingDestroyed = false;
    std::vector<HWND> children;
    Menu menuBar;
    Menu systemMenu;
};

// Null if there is no such window. Any message that is sent can invalidate the pointer.
Window* LookUpWindow(HWND window);

void NotifyObservers(HWND window, WindowChange change);

}  // namespace marquent::detail
