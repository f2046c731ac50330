#pragma once

#include <functional>
#include <string>

#include "platform/graphics/device_context.h"

namespace marquent::trendpop {

// Asks for a printer and prints one page, with a dialog through which the user can abandon it.
// `draw` is not called once the popup has been closed.
void PrintPage(HWND popup, const std::string& title,
               const std::function<void(CDC& dc, const CRect& page)>& draw);

}  // namespace marquent::trendpop
