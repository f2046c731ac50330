// The CPU time that libswmgmt's engine spends on one request, beside snmpwalk's. Both walk the same
// table of a simulated agent in another process, and print each row.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "host/tarsik/tarsik.h"
#include "platform/system/profile.h"
#include "platform/system/text.h"
#include "swmgmt/include/swmgmt.h"
#include "testing/peers/net_snmp.h"

namespace marquent {
namespace {

using Microseconds = std::chrono::duration<double, std::micro>;

constexpr int kRows = 20000;
constexpr int kRounds = 5;
constexpr char kInteger = 2;
const std::string kAddress = "127.0.10.1";
const std::string kColumn = "1.3.6.1.4.1.32473.1.1";
const std::string kOneObject = "1.3.6.1.4.1.32473.2";

std::string Description() {
    return Format(
        "device %s\n for N 1 %d\n %s.$N integer $N\n end\n %s.0 integer 0\n 1.3.7 integer 0\n "
        "end\n",
        kAddress.c_str(), kRows, kColumn.c_str(), kOneObject.c_str());
}

Microseconds WalkWithEngine(CSNMPCOMM& session) {
    const std::unique_ptr<FILE, int (*)(FILE*)> sink(std::fopen("/dev/null", "w"), std::fclose);
    const std::clock_t start = std::clock();
    std::string name = kColumn;
    for (int32_t row = 1; row <= kRows; ++row) {
        int32_t value = 0;
        SNMPOBJECTSTRUCT* list =
            ADDOBJECT(nullptr, name.c_str(), 0, &value, sizeof(value), 1, kInteger);
        if (SNMPGETNEXTIT({}, &session, nullptr, 0, list) != swresult::kOk || value != row)
            throw std::runtime_error("the engine's walk failed after " + name);
        name = list->replyName.Get();
        FREEOBJECTS(list);
        std::fprintf(sink.get(), "%s = INTEGER: %d\n", name.c_str(), value);
    }
    return std::chrono::duration<double>(double(std::clock() - start) / CLOCKS_PER_SEC);
}

Microseconds WalkWithSnmpwalk(const std::string& target, const std::string& root, int rows) {
    const ProcessResult walk = RunSnmpTool("snmpwalk", {"-c", "public", target, root});
    if (walk.status != 0 || std::ranges::count(walk.output, '=') != rows)
        throw std::runtime_error("snmpwalk failed: " + walk.output.substr(0, 200));
    return walk.cpuTime;
}

double MedianPerRow(std::vector<Microseconds> times) {
    std::ranges::sort(times);
    return times[times.size() / 2].count() / kRows;
}

bool Measure() {
    const ScratchDirectory directory;
    SetPlatformDirectory(directory.Path());
    SetNetwork(MakeUdpNetwork(Reach::LoopbackOnly));
    const std::string port = std::to_string(FreeUdpPort());
    const std::string file = directory.Path() / "agent.net";
    ReplaceFile(file, Description());
    WritePrivateProfileString(kHostSection, "SnmpPort", port, kHostProfile);
    ChildProcess agent({LibraryDirectory() / ".." / "bin" / "marquent", "--dir", directory.Path(),
                        "simulate", "--port", port, file});
    if (!agent.WaitForOutput(kAddress + "\t" + port))
        throw std::runtime_error("the agent did not start: " + agent.Output());

    CSNMPCOMM session(kAddress, "public", "");
    const std::string target = kAddress + ":" + port;
    std::vector<Microseconds> engineTimes;
    std::vector<Microseconds> snmpwalkTimes;
    for (int round = 0; round < kRounds; ++round) {
        engineTimes.push_back(WalkWithEngine(session));
        // Less what it takes to start.
        snmpwalkTimes.push_back(WalkWithSnmpwalk(target, kColumn, kRows) -
                                WalkWithSnmpwalk(target, kOneObject, 1));
    }

    const double engine = MedianPerRow(engineTimes);
    const double snmpwalk = MedianPerRow(snmpwalkTimes);
    std::printf(
        "swmgmt: CPU time for each GetNext: %.1f us (goal: at most snmpwalk's %.1f us) %s\n",
        engine, snmpwalk, engine <= snmpwalk ? "met" : "MISSED");
    return engine <= snmpwalk;
}

}  // namespace
}  // namespace marquent

int main() {
    try {
        return marquent::Measure() ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "swmgmt: %s\n", error.what());
        return 1;
    }
}
