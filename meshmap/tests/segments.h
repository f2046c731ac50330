// Simulated segments for meshmap's tests and its benchmark.
#pragma once

#include "host/xltr/xltr_request.h"
#include "meshmap/include/meshmap.h"
#include "platform/system/files.h"
#include "platform/system/text.h"
#include "simnet/network.h"

namespace marquent::meshmap {

// The demo's two segments, and the names and blocks that they are made of.
inline void LoadDemoSegments(simnet::Network& network) {
    network.LoadPath(DataDirectory() / "demo" / "meshmap.net");
}

// Module n has the n-th address from 127.0.32.0 on, and the MAC address that ends in n.
inline std::string Ip(int n) {
    return Format("127.0.%d.%d", 32 + n / 256, n % 256);
}
inline std::string IpHex(int n) {
    return Format("7f00%04x", 0x2000 + n);
}
inline std::string Mac(int n) {
    return Format("02000000%04x", n);
}

// Device descriptions that still lack their `end`.
inline std::string Hub(int n, int model, const char* version = "1.0") {
    return Format("device %s\n use meshmap-hub %s %d %s %s 1\n", Ip(n).c_str(), Ip(n).c_str(),
                  model, version, Mac(n).c_str());
}
inline std::string Chassis(int n, int model, int slot, int ifIndex) {
    return Format("device %s\n use meshmap-chassis %s %d %s %d %d\n", Ip(n).c_str(), Ip(n).c_str(),
                  model, Mac(n).c_str(), slot, ifIndex);
}

struct Listing {
    int module;
    int slot = 0;
    int port = 0;
    int chassis = 7;
    bool local = true;
    int topologyMac = module;
};

inline std::string HubEntry(const Listing& m) {
    return Format("%02x%02x%s%s%02x02%02x00000000", m.slot, m.port, IpHex(m.module).c_str(),
                  Mac(m.topologyMac).c_str(), m.chassis, m.local);
}
inline std::string SegmentEntry(const Listing& m) {
    return Format("%02x%02x%s000000%s%02x02%02x00", m.slot, m.port, IpHex(m.module).c_str(),
                  Mac(m.topologyMac).c_str(), m.chassis, m.local);
}

// Module 1 lists this many modules, seven to a value, and each has `nodes` nodes of its own.
inline void LoadLargeSegment(simnet::Network& network, int modules, int nodes) {
    std::string devices;
    std::string table;
    for (int n = 1; n <= modules; ++n) {
        devices += Hub(n, 318) + Format(
                                     "delay 5\n table meshQvNodes\n for N 1 %d\n"
                                     "row 1 $N 020001%04x${N:x} 2\n end\n end\n end\n",
                                     nodes, n);
        if (n % 7 == 1)
            table += Format("\nmeshQvEnetModules.1.%d string ", n);
        table += HubEntry({n});
    }
    network.Load(devices);
    network.Extend(Ip(1), table);
}

// The request blocks that the server holds or has submitted.
inline size_t OpenRequests(HTASK server) {
    size_t count = 0;
    for (const BlockInfo& block : ListBlocks(server)) {
        const LockedBlock lock(block.handle);
        const auto* request = lock.As<XLTRREQUEST>();
        count += request && request->layout == BlockLayout::Trap && request->submitFlag == 1 &&
                 request->target.kind == NetAddrKind::Ip;
    }
    return count;
}

}  // namespace marquent::meshmap
