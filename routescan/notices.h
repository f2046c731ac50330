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
// A table whose rows lack an object that the agent did not give.
void ShowColumnNotGiven(RouterStep step, const NETADDRESS& address, const std::string& object);
void ShowCut(RouterStep step, const NETADDRESS& address);

// In the title and the log: the list of routers or of subnets holds `limit`, and the address is
// left out.
void SayRoutersFull(const NETADDRESS& address, size_t limit);
void SaySubnetsFull(const NETADDRESS& address, size_t limit);

}  // namespace marquent::routescan
