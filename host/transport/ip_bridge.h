// What the three IP bridges do behind their differently named entries (see bridge_entries.h).
#pragma once

#include "host/transport/bridge_entries.h"
#include "host/transport/station.h"

namespace marquent::bridge {

int SendIp(const Stations& stations, HWND translator, const BYTE* packet, int length,
           const BYTE* address);
int ReadIp(const Stations& stations, HWND translator, int channel, BYTE* buffer, int size);
DWORD HostId();
int SelfIdentify(int type, void* buffer, int size);

}  // namespace marquent::bridge
