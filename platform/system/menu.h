// Menus as data. Showing them is the business of platform/graphics.
#pragma once

#include <string>
#include <vector>

#include "platform/system/types.h"

namespace marquent {

// With no text it is a separator; with children, a submenu.
struct MenuItem {
    std::string text;
    WORD command = 0;
    std::vector<MenuItem> children;
    bool enabled = true;
    bool checked = false;
};

struct Menu {
    std::vector<MenuItem> items;

    // Looks in the submenus too; null if no item has this command.
    MenuItem* Find(WORD command);

    // These two concern the top level only, and return whether there was such an item.
    bool RemoveCommand(WORD command);
    bool RemoveAt(size_t position);
};

// Restore, Move, Size, Minimize, Maximize, a separator, Close, a separator and Switch To.
Menu StandardSystemMenu();

// A window's menu bar, empty at first, and its system menu. Both belong to the window; null if
// there is no such window.
Menu* GetMenu(HWND window);
Menu* GetSystemMenu(HWND window);

// Has a change to either menu shown.
void DrawMenuBar(HWND window);

}  // namespace marquent
