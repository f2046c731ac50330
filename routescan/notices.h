// What routescan shows: error boxes, and its progress as the main window's title.
#pragma once

#include "routescan/router_entry.h"
#include "routescan/texts.h"

namespace marquent::routescan {

void SwitchErrorBoxes(bool on);

// Returns false, for `return ShowError(...)`.
bool ShowError(const std::string& text, HWND owner = {});
bool ShowError(TextId id, HWND owner = {});

void ShowRequest(RouterStep step, const NETADDRESS& address);
void ShowFailure(RouterStep step, const NETADDRESS& address);
void ShowResponse(RouterStep step, const NETADDRESS& address, size_t count);
void ShowCut(RouterStep step, const NETADDRESS& address);

}  // namespace marquent::routescan
