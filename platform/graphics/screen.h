// The display, which is loaded only on request. Until then windows exist without being shown,
// drawing does nothing, and a dialog is a line on standard error.
#pragma once

#include "platform/graphics/geometry.h"

namespace marquent {

// Loads the display for the rest of the process; windows that are visible appear. With no screen
// they are drawn in memory. False, after a line on standard error, if it cannot be loaded.
bool OpenDisplay();

// Null until it has been opened.
display::Display* CurrentDisplay();

// Whether the display is open and a user can see it.
bool HasScreen();

enum SystemMetric {
    SM_CXSCREEN,
    SM_CYSCREEN,
    SM_CXBORDER,
    SM_CYBORDER,
    SM_CXFRAME,  // these three are 0: a window's size does not count its decorations
    SM_CYFRAME,
    SM_CYCAPTION,
    SM_CXVSCROLL,
    SM_CYCURSOR,
};
int GetSystemMetrics(SystemMetric metric);

}  // namespace marquent
