#pragma once

#include "bench/support/bench.h"
#include "testing/peers/net_snmp.h"
#include "testing/peers/network_namespace.h"

namespace marquent::bench {

// A real snmpd at port 161 in a network namespace of its own, with a large ARP table.
class ArpAgent {
public:
    static constexpr size_t kRows = 3000;
    static constexpr size_t kColumns = 4;

    // Null, with a line that says so, where namespaces cannot be made.
    static std::unique_ptr<ArpAgent> Start() {
        std::unique_ptr<NetworkNamespace> space = NetworkNamespace::Create();
        if (!space) {
            std::puts("  skipped: network namespaces cannot be made here (this needs root)");
            return nullptr;
        }
        space->AddLanWithNeighbours(kRows);
        return std::make_unique<ArpAgent>(std::move(space));
    }

    explicit ArpAgent(std::unique_ptr<NetworkNamespace> space)
        : m_space(std::move(space)),
          m_snmpd("rocommunity public\n", {m_space->Name(), {{}, 161}}) {}

    const std::string& Namespace() const { return m_space->Name(); }

    static Contender Snmpwalk() {
        return {{"snmpwalk", "-v1", "-c", "public", "-On", "127.0.0.1", "1.3.6.1.2.1.4.22"},
                kRows * kColumns};
    }

private:
    std::unique_ptr<NetworkNamespace> m_space;
    Snmpd m_snmpd;
};

}  // namespace marquent::bench
