// The CPU time that libswmgmt's engine spends on one request, beside snmpwalk's. Both walk the same
// table of a simulated agent in another process, and print each row.
#include <algorithm>
#include <cstdio>

#include "bench/support/bench.h"
#include "platform/system/text.h"
#include "swmgmt/include/swmgmt.h"
#include "testing/peers/net_snmp.h"

namespace marquent::bench {
namespace {

using Microseconds = std::chrono::duration<double, std::micro>;

constexpr int kRows = 20000;
constexpr int kRounds = 5;
constexpr char kInteger = 2;
const std::string kAddress = "127.0.10.1";
const std::string kColumn = "1.3.6.1.4.1.32473.1.1";
const std::string kOneObject = "1.3.6.1.4.1.32473.2";

// Each row's integer equals its index, from 1 to kRows, which is what the engine's walk checks.
// The object 1.3.7 sorts after both walked subtrees, so a GETNEXT from the last object of either
// still finds a successor.
std::string Description() {
    return Format(
        "device %s\n for N 1 %d\n %s.$N integer $N\n end\n %s.0 integer 0\n 1.3.7 integer 0\n "
        "end\n",
        kAddress.c_str(), kRows, kColumn.c_str(), kOneObject.c_str());
}

// Each request starts from the name in the reply before it, so requests go out one at a time. The
// column's own name leads to row 1, and a skipped or repeated row fails the comparison with `row`.
Microseconds WalkWithEngine(CSNMPCOMM& session) {
    const std::unique_ptr<FILE, int (*)(FILE*)> sink(std::fopen("/dev/null", "w"), std::fclose);
    const Stopwatch stopwatch;
    std::string name = kColumn;
    for (int32_t row = 1; row <= kRows; ++row) {
        int32_t value = 0;
        SNMPOBJECTSTRUCT* list =
            ADDOBJECT(nullptr, name.c_str(), 0, &value, sizeof(value), 1, kInteger);
        Require(SNMPGETNEXTIT({}, &session, nullptr, 0, list) == swresult::kOk && value == row,
                "the engine reads every row");
        // The name is copied before the list that holds it is freed.
        name = list->replyName.Get();
        FREEOBJECTS(list);
        std::fprintf(sink.get(), "%s = INTEGER: %d\n", name.c_str(), value);
    }
    // The agent is another process, so its processor time is not in this figure.
    return std::chrono::duration<double>(stopwatch.CpuSeconds());
}

// Counts the equals signs in the output, one for each printed row, so that a walk cut short cannot
// pass as a cheap one.
Microseconds WalkWithSnmpwalk(const std::string& target, const std::string& root, int rows) {
    const ProcessResult walk = RunSnmpTool("snmpwalk", {"-c", "public", target, root});
    Require(walk.status == 0 && std::ranges::count(walk.output, '=') == rows,
            "snmpwalk reads every row");
    return walk.cpuTime;
}

// Takes its own copy to sort. With five rounds the median is element 2, and dividing by kRows
// turns a walk into one request.
double MedianPerRow(std::vector<Microseconds> times) {
    std::ranges::sort(times);
    return times[times.size() / 2].count() / kRows;
}

void Measure() {
    Heading(Format("swmgmt: a walk of %d objects through the engine", kRows));
    const Surroundings surroundings;
    const std::string port = std::to_string(FreeUdpPort());
    const std::string file = PlatformDirectory() / "agent.net";
    ReplaceFile(file, Description());
    // The session below is given an address but no port, while snmpwalk gets the port in `target`.
    surroundings.SetHostSetting("SnmpPort", port);
    ChildProcess agent({LibraryDirectory() / ".." / "bin" / "marquent", "--dir",
                        PlatformDirectory(), "simulate", "--port", port, file});
    // Requests sent before the agent listens would go unanswered, so nothing is timed until it has
    // printed its address and port.
    Require(agent.WaitForOutput(kAddress + "\t" + port), "the agent starts");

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

    Goal("CPU time for each request (goal: snmpwalk's)", MedianPerRow(engineTimes), "us",
         MedianPerRow(snmpwalkTimes));
}

}  // namespace
}  // namespace marquent::bench

int main() {
    return marquent::bench::Run(marquent::bench::Measure);
}
