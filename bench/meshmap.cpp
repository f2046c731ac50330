// meshmap on the largest segment that it takes.
#include "bench/support/bench.h"
#include "meshmap/tests/segments.h"
#include "platform/system/message.h"
#include "platform/system/window.h"

namespace marquent::bench {
namespace {

// With the nodes below, this makes 289 x (48 + 1) = 14,161 records, since a module has a record
// besides those of its nodes.
constexpr int kModules = 289;
constexpr int kNodesEach = 48;
// The tag limit, and the one request of a module that is not counted against it.
constexpr double kMostOpenRequests = 21;

// On the virtual clock, because the server paces itself to a few modules a second.
void MapFullSegment() {
    Heading("meshmap: 289 modules with 48 nodes each, which answer after 5 ms");
    const Surroundings surroundings(Surroundings::World::Simulated);
    simnet::Network network;
    network.SetRecording(false);
    meshmap::LoadDemoSegments(network);
    meshmap::LoadLargeSegment(network, kModules, kNodesEach);
    surroundings.SetHostSetting("SnmpPort", std::to_string(network.Serve(0)));

    // Declared before the window, whose procedure writes to it.
    std::optional<LPARAM> answer;
    const OwnedWindow client({.procedure = [&](HWND, WORD message, WPARAM, LPARAM lParam) {
        if (message == WM_USER)
            answer = lParam;
        return LRESULT{0};
    }});
    const Stopwatch stopwatch;
    const Instant start = Now();
    const ExecResult server = WinExec(
        kMeshmapProgram, Format("-n%s -c%d -m%d", meshmap::Ip(1).c_str(), client.Handle(), WM_USER),
        SW_HIDE);
    Require(static_cast<bool>(server), "meshmap did not start");
    size_t mostOpen = 0;
    const auto ended = [&] {
        // The count is sampled each time RunUntil tests the condition, and before the test for an
        // answer, so the last moment is included.
        mostOpen = std::max(mostOpen, meshmap::OpenRequests(server.task));
        return answer.has_value();
    };
    // The hour is on the virtual clock, so it does not mean an hour of waiting.
    Require(RunUntil(ended, std::chrono::hours(1)), "the run did not end");

    // The answer packs two handles: the block with the records in the low word, the server's
    // window in the high word. The records are read before that window is closed.
    const std::optional<NodeTopology> topology = ReadNodeResult(HGLOBAL(LOWORD(*answer)));
    SendMessage(HWND(HIWORD(*answer)), WM_CLOSE);
    RunPending();
    Require(topology && topology->nodes.size() == size_t{kModules} * (kNodesEach + 1),
            "records are missing");
    Figure("records", topology->header.total, "");
    // Now() follows the simulated clock and so shows the server's pacing, while the stopwatch
    // below measures the real processor time of this process.
    Figure("time on the network's clock", std::chrono::duration<double>(Now() - start).count(),
           "s");
    Figure("CPU time, with agents and counting", stopwatch.CpuSeconds(), "s");
    Goal("most requests open at once", static_cast<double>(mostOpen), "", kMostOpenRequests);
}

}  // namespace
}  // namespace marquent::bench

int main() {
    return marquent::bench::Run(marquent::bench::MapFullSegment);
}
