// Popup menus, the file dialog and the print dialog. Each delivers messages while it is open, so
// the owner may be gone when it returns; the answer is then empty, as it is when the user declines
// or there is no screen to ask on.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/printing.h"
#include "platform/system/menu.h"

namespace marquent {

// Shows the menu's top level at a point of the screen, and posts the owner the chosen WM_COMMAND.
void TrackPopupMenu(const Menu& menu, CPoint where, HWND owner);

// A real path, for ReplaceFile. The user has agreed to replace a file that exists.
using display::SaveQuestion;
std::optional<std::string> GetSaveFileName(HWND owner, const SaveQuestion& question);

// The whole document goes to the printer or the PDF file that the user chooses.
std::unique_ptr<CPrintDC> ChoosePrinter(HWND owner);

// For tests: somebody else answers, screen or not. Null restores the display.
void SetPrompter(display::Prompter* prompter);

}  // namespace marquent
