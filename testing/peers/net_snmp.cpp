/*
 * Runs net-snmp tools and daemons as child processes whose configuration and state live in a
 * scratch directory. RunSnmpTool waits for the tool's end, while SnmpDaemon keeps its process and
 * directory as members and counts as started once the version line appears in the output.
 */
#include "testing/peers/net_snmp.h"

#include <stdexcept>

namespace marquent {
namespace {

std::vector<std::string> PrivateEnvironment(const ScratchDirectory& directory) {
    // Left to itself, net-snmp makes this folder and says so in its output.
    std::filesystem::create_directories(directory.Path() / "cert_indexes");
    const std::string path = directory.Path().string();
    // The paths all lead into the scratch directory, so that settings installed on the machine do
    // not affect the result.
    return {"MIBS=", "MIBDIRS=" + path, "SNMPCONFPATH=" + path, "SNMP_PERSISTENT_DIR=" + path};
}

std::vector<std::string> Joined(std::vector<std::string> words,
                                const std::vector<std::string>& more) {
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

}  // namespace

ProcessResult RunSnmpTool(const std::string& tool, const std::vector<std::string>& arguments,
                          const std::string& networkNamespace) {
    // Has to outlive the child, which is why Finish is called within this scope.
    const ScratchDirectory directory;
    return ChildProcess(InNamespace(networkNamespace, Joined({tool, "-v1", "-On"}, arguments)),
                        PrivateEnvironment(directory))
        .Finish();
}

WORD FreeUdpPort() {
    const auto socket = MakeUdpNetwork(Reach::Anywhere)->Open({});
    if (!socket)
        throw std::runtime_error("no UDP port is free");
    // The socket closes on return, which frees the port for the daemon but does not reserve it.
    return socket->Local().port;
}

SnmpDaemon::SnmpDaemon(const std::string& program, std::string_view configuration,
                       const DaemonOptions& options)
    : m_listen(options.listen) {
    const std::string file = (m_directory.Path() / "test.conf").string();
    if (!ReplaceFile(file, configuration))
        throw std::runtime_error("cannot write " + file);

    // Another process may take the free port before the daemon does.
    constexpr int kAttempts = 5;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Only port 0 draws a new port for each attempt; a fixed one is tried again as it is.
        if (options.listen.port == 0)
            m_listen.port = FreeUdpPort();
        // Without smux, which would listen on a fixed TCP port.
        auto command =
            Joined({program, "-f", "-Le", "-C", "-c", file, "-I", "-smux"}, options.arguments);
        command.push_back("udp:" + Target());
        // Replacing the previous process kills and reaps it first.
        m_process.emplace(InNamespace(options.networkNamespace, command),
                          PrivateEnvironment(m_directory));
        // This also returns when the daemon ends early, for instance because its port is taken, so
        // a failed attempt need not use up the whole time limit.
        if (m_process->WaitForOutput("NET-SNMP version"))
            return;
    }
    throw std::runtime_error(program + " did not start: " + m_process->Output());
}

std::string SnmpDaemon::Target() const {
    return m_listen.address.ToString() + ':' + std::to_string(m_listen.port);
}

}  // namespace marquent
