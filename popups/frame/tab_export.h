// The Save command of the popups.
#pragma once

#include <functional>
#include <string>

#include "platform/system/types.h"

namespace marquent {

// Asks for a file, and replaces it in one step by what `contents` then gives. If that fails a
// message box says so, and an existing file is as it was. `contents` is not called once the popup
// has been closed. Pass a device's texts through CellText.
void SaveTabFile(HWND popup, const std::string& title, std::string initialName,
                 const std::function<std::string()>& contents);

}  // namespace marquent
