// The router log: the story of a run, in a file of the platform directory. It never gets a
// community.
#pragma once

#include "routescan/input.h"
#include "routescan/router_entry.h"
#include "routescan/texts.h"

namespace marquent::routescan {

// Empties the file that DISCOVER.INI names. If it names none, the rest does nothing.
void OpenRouterLog();

// Appends the time of day and the text.
void LogText(const std::string& text);

template <class... Arguments>
void Log(TextId id, const Arguments&... arguments) {
    LogText(Text(id, arguments...));
}

// Only the first of a run is written.
void LogNoAgent(const NETADDRESS& address, const char* reason);

void DumpInput(const DiscoveryInput& input);
void DumpInterfaces(const ROUTERENTRY& router);
void DumpDevices(const ROUTERENTRY& interface, const RecordList& devices);
void DumpTopology(const RecordList& subnets, std::span<const ROUTERENTRY> routers);

}  // namespace marquent::routescan
