/*
 * Finds and removes items in menu trees, builds the standard system menu, and gives out pointers
 * into the window records, so that edits act on the window's own menus and DrawMenuBar then tells
 * the observers.
 */
#include "platform/system/menu.h"

#include "platform/system/message.h"
#include "platform/system/window_table.h"

namespace marquent {
namespace {

// Goes depth first, an item before its children. Separators keep command 0, so looking for 0 can
// find one of them.
MenuItem* FindIn(std::vector<MenuItem>& items, WORD command) {
    for (MenuItem& item : items) {
        if (item.command == command)
            return &item;
        if (MenuItem* below = FindIn(item.children, command))
            return below;
    }
    return nullptr;
}

}  // namespace

MenuItem* Menu::Find(WORD command) {
    return FindIn(items, command);
}

bool Menu::RemoveCommand(WORD command) {
    // Takes out every top-level match; 0 would take the separators with it.
    return std::erase_if(items, [&](const MenuItem& item) { return item.command == command; }) != 0;
}

bool Menu::RemoveAt(size_t position) {
    if (position >= items.size())
        return false;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

Menu StandardSystemMenu() {
    // Separators count as positions for RemoveAt: Close is at 6, not 5.
    return {{{"&Restore", SC_RESTORE},
             {"&Move", SC_MOVE},
             {"&Size", SC_SIZE},
             {"Mi&nimize", SC_MINIMIZE},
             {"Ma&ximize", SC_MAXIMIZE},
             {},
             {"&Close", SC_CLOSE},
             {},
             {"S&witch To...", SC_TASKLIST}}};
}

Menu* GetMenu(HWND window) {
    detail::Window* record = detail::LookUpWindow(window);
    return record ? &record->menuBar : nullptr;
}

Menu* GetSystemMenu(HWND window) {
    detail::Window* record = detail::LookUpWindow(window);
    return record ? &record->systemMenu : nullptr;
}

void DrawMenuBar(HWND window) {
    if (IsWindow(window))
        detail::NotifyObservers(window, WindowChange::Menu);
}

}  // namespace marquent
