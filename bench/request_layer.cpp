// The request layer beside snmpwalk and a bare loop, and with many agents at once.
#include <list>

#include "bench/readers/arp_walk.h"
#include "bench/support/arp_agent.h"
#include "platform/system/text.h"
#include "simnet/network.h"
#include "translator/translator.h"

namespace marquent::bench {
namespace {

void ReadOneLargeTable() {
    Heading("Request layer: four columns of 3,000 rows from one snmpd (median of 7 runs)");
    // Without a namespace there is nothing to compare, and the benchmark goes on with the many
    // agents.
    const std::unique_ptr<ArpAgent> agent = ArpAgent::Start();
    if (!agent)
        return;
    const std::string reader = LibraryDirectory().parent_path() / "bench" / "table_reader";
    // The order fixes the indices used below: 0 is the agent object, 1 snmpwalk and 2 the bare
    // loop, as in names. The readers print a line for each row, 3,000 in all, but snmpwalk prints
    // one for each value, 12,000.
    const std::vector<Cost> costs = Compare({{{reader, "agent"}, ArpAgent::kRows},
                                             ArpAgent::Snmpwalk(),
                                             {{reader, "bare"}, ArpAgent::kRows}},
                                            7, agent->Namespace());
    const char* names[] = {"agent object", "snmpwalk -v1", "bare loop"};
    std::printf("  %-16s %10s %10s %10s\n", "", "wall s", "CPU s", "peak MB");
    for (size_t i = 0; i < costs.size(); ++i) {
        std::printf("  %-16s %10.3f %10.3f %10.1f\n", names[i], costs[i].seconds,
                    costs[i].cpuSeconds, costs[i].peakMegabytes);
    }
    Goal("wall time, of snmpwalk's", costs[0].seconds / costs[1].seconds, "x", 0.7);
    Goal("CPU time, of snmpwalk's", costs[0].cpuSeconds / costs[1].cpuSeconds, "x", 0.5);
    Goal("peak memory, of snmpwalk's", costs[0].peakMegabytes / costs[1].peakMegabytes, "x", 1);
    Goal("wall time, of the bare loop's", costs[0].seconds / costs[2].seconds, "x", 1.15);
}

// Goes into the simulated tables and into the check on the rows, so the two cannot drift apart.
constexpr size_t kRowsEach = 25;

double SecondsToRead(BYTE agents) {
    const Stopwatch stopwatch;
    size_t rows = 0;
    // A list, because a walk's window procedure holds the walk's address: elements are built in
    // place and do not move when more are added.
    std::list<ArpWalk> walks;
    // The walks all start before any replies are awaited, so the agents are read side by side. n
    // is the last byte of the address, which has room for 1 to 254.
    for (BYTE n = 1; n <= agents; ++n)
        walks.emplace_back(Ipv4Address{{127, 0, 1, n}}, [&](const MibRow&) { ++rows; });
    RunUntil([&] { return std::ranges::all_of(walks, &ArpWalk::IsDone); }, std::chrono::minutes(1));
    // IsDone does not tell success from failure, so the rows do: 100 agents must give 2,500.
    Require(rows == agents * kRowsEach, "rows are missing");
    return stopwatch.Seconds();
}

void ReadManyAgents() {
    Heading("Request layer: 25 rows from each of 100 agents that answer after 20 ms");
    const Surroundings surroundings;
    simnet::Network network;
    network.SetRecording(false);
    // Format fills in the %zu alone; the $ names are left for the simulator, which sets them as it
    // expands the loops.
    network.Load(Format(R"(
        for D 1 100
            device 127.0.1.$D
                delay 20
                table mib2.4.22.1
                    columns integer mac ip integer
                    index 1 3
                    for N 1 %zu
                        row 1 02:00:00:00:00:${N:x} 127.1.$D.$N 3
                    end
                end
            end
        end)",
                        kRowsEach));
    // Set before the translator opens, so that its requests go to the simulated agents' port.
    surroundings.SetHostSetting("SnmpPort", std::to_string(network.Serve(0)));
    Require(hXltrOpenDefault(kThisModule, {}, "", false), "the translator did not open");
    const double one = SecondsToRead(1);
    const double all = SecondsToRead(100);
    iXltrClose();
    Figure("one agent", one, "s");
    Figure("all 100", all, "s");
    // Read one after another, 100 agents would take about 100 times as long as one; the goal
    // allows for a fifth more.
    Goal("all 100, of one", all / one, "x", 1.2);
}

}  // namespace
}  // namespace marquent::bench

int main() {
    using namespace marquent::bench;
    return Run([] {
        ReadOneLargeTable();
        ReadManyAgents();
    });
}
