// net-snmp as an independent peer. Its programs read no settings or MIBs of this machine, and leave
// nothing behind.
#pragma once

#include <optional>

#include "platform/system/datagram.h"
#include "platform/system/files.h"
#include "testing/peers/child_process.h"

namespace marquent {

// Runs snmpget, snmpwalk, snmpset or snmptrap to its end, as version 1 and with numeric output:
// RunSnmpTool("snmpwalk", {"-c", "public", agent.Target(), "1.3"}).
ProcessResult RunSnmpTool(const std::string& tool, const std::vector<std::string>& arguments,
                          const std::string& networkNamespace = {});

// A UDP port that was free on every address a moment ago.
WORD FreeUdpPort();

struct DaemonOptions {
    std::string networkNamespace;
    // Port 0: a free one. Listen on 0.0.0.0 only inside a namespace.
    Endpoint listen{kLoopbackAddress, 0};
    std::vector<std::string> arguments;
};

// A daemon that listens from its construction to the end of the scope. Throws std::runtime_error,
// with the daemon's own words, if it does not come up.
class SnmpDaemon {
public:
    WORD Port() const { return m_listen.port; }
    // "127.0.0.1:PORT", as the tools take it.
    std::string Target() const;
    ChildProcess& Process() { return *m_process; }

protected:
    SnmpDaemon(const std::string& program, std::string_view configuration,
               const DaemonOptions& options);

private:
    ScratchDirectory m_directory;
    Endpoint m_listen;
    std::optional<ChildProcess> m_process;
};

// Outside a namespace it serves this machine's own routing and ARP tables, unless the configuration
// ("rocommunity public 127.0.0.0/8 .1.3.6.1.2.1.1") shuts them out: never let discovery read those.
class Snmpd : public SnmpDaemon {
public:
    explicit Snmpd(std::string_view configuration, const DaemonOptions& options = {})
        : SnmpDaemon("snmpd", configuration, options) {}
};

// Prints every trap that it gets: see Process().WaitForOutput().
class Snmptrapd : public SnmpDaemon {
public:
    explicit Snmptrapd(const DaemonOptions& options = {})
        : SnmpDaemon("snmptrapd", "disableAuthorization yes\n[snmp] oidOutputFormat 4\n", options) {
    }
};

}  // namespace marquent
