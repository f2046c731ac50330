/*
 * Runs the `ip` program as a child process to make, fill and delete network namespaces, and moves
 * a thread in and out of one with setns. The two classes meet in the name: `ip netns add` puts it
 * under /run/netns, where InsideNamespace opens it.
 */
#include "testing/peers/network_namespace.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <stdexcept>
#include <tuple>

#include "platform/system/files.h"
#include "platform/system/text.h"
#include "testing/peers/child_process.h"

namespace marquent {

std::unique_ptr<NetworkNamespace> NetworkNamespace::Create() {
    static int count = 0;
    // The process id keeps test programs that run at once apart, and the count the namespaces of
    // one program: the second of process 41 is marquent-41-2.
    const std::string name = Format("marquent-%d-%d", ::getpid(), ++count);
    if (ChildProcess({"ip", "netns", "add", name}).Finish().status != 0)
        return nullptr;
    // From here the object owns the namespace, so that its destructor deletes it if Configure
    // throws.
    auto created = std::make_unique<NetworkNamespace>(name);
    created->Configure("link set lo up");
    return created;
}

NetworkNamespace::~NetworkNamespace() {
    ChildProcess({"ip", "netns", "delete", m_name}).Finish();
}

void NetworkNamespace::Configure(const std::string& commands) const {
    const ScratchDirectory directory;
    const std::string file = directory.Path() / "commands";
    AppendToFile(file, commands + "\n");
    // Without -force, `ip` stops at the first line that fails; the lines before it stay in effect.
    const ProcessResult result = ChildProcess({"ip", "-n", m_name, "-batch", file}).Finish();
    if (result.status != 0)
        throw std::runtime_error("ip: " + result.output);
}

void NetworkNamespace::AddLanWithNeighbours(size_t count, int network) const {
    constexpr size_t kPerOctet = 250;
    std::string commands = Format(
        "link add lan address 02:00:00:%02d:00:01 type veth peer name lan-far\n"
        "address add 10.%d.0.1/16 dev lan\n"
        "link set lan-far up\n"
        "link set lan up\n",
        network, network);
    for (size_t i = 0; i < count; ++i) {
        // Neighbour 0 is 10.N.1.1, number 249 is 10.N.1.250 and number 250 is 10.N.2.1. Counting
        // from 1 keeps clear of 10.N.0.1, the interface's own address.
        const size_t high = 1 + i / kPerOctet;
        const size_t low = 1 + i % kPerOctet;
        commands += Format("neighbour add 10.%d.%zu.%zu lladdr 02:00:00:%02d:%02zx:%02zx dev lan\n",
                           network, high, low, network, high, low);
    }
    Configure(commands);
}

InsideNamespace::InsideNamespace(const NetworkNamespace& entered)
    : m_home(::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC)) {
    const std::string path = "/run/netns/" + entered.Name();
    const int target = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool joined = m_home >= 0 && target >= 0 && ::setns(target, CLONE_NEWNET) == 0;
    if (target >= 0)
        ::close(target);
    if (!joined) {
        // No destructor runs for an object whose constructor throws, so m_home is closed here.
        if (m_home >= 0)
            ::close(m_home);
        throw std::runtime_error("cannot enter the network namespace " + entered.Name());
    }
}

InsideNamespace::~InsideNamespace() {
    // Going home cannot fail for a thread that came from there; if it did, the test would go on
    // inside a namespace with no route out, which is safe.
    std::ignore = ::setns(m_home, CLONE_NEWNET);
    ::close(m_home);
}

}  // namespace marquent
