// The RMON daemon with all of its slots in use, and over a long run.
#include "bench/support/bench.h"
#include "host/probeopts/probeopts.h"
#include "platform/system/memory.h"
#include "platform/system/message.h"
#include "platform/system/window.h"
#include "probewatch/client/client.h"
#include "simnet/network.h"

namespace marquent::bench {
namespace {

using namespace probewatch;

// The daemon, the demo's probe, and a client that reads its statistics.
class Collector {
public:
    // The probe's port has to be in the settings before the daemon starts. The client window goes
    // into the request last; it exists by then, as members are built before this body runs.
    explicit Collector(Surroundings::World world) : m_surroundings(world) {
        m_network.SetRecording(false);
        m_network.LoadPath(DataDirectory() / "demo" / "probe.net");
        m_surroundings.SetHostSetting("SnmpPort", std::to_string(m_network.Serve(0)));
        m_daemon = WinExec("probewatch", "", SW_HIDE).task;
        Require(hGetDaemonWnd(), "the daemon did not start");
        m_request.client = m_window.Handle();
    }
    // Waits for the daemon's task to end while the network and the settings still exist, as
    // members are destroyed after this body. It also leaves the way free for the next Collector's
    // daemon.
    ~Collector() {
        SendMessage(hGetDaemonWnd(), WM_CLOSE);
        RunUntil([&] { return !IsTaskRunning(m_daemon); });
    }

    // Keeps as many requests in the daemon as it takes.
    void Collect(size_t requests) {
        while (requests > 0) {
            // With room for 255, a call for 5,000 makes 19 full batches and one of 155. The next
            // batch starts when the last one is wholly answered.
            const size_t batch = std::min(requests, kMaxRequests);
            m_complete = 0;
            for (size_t n = 0; n < batch; ++n)
                Require(SendRequest(hGetDaemonWnd(), m_request) > 0, "a request was refused");
            // An answer that is incomplete or has the wrong number of rows is not counted, so it
            // shows up as a wait that runs out after a minute.
            Require(RunUntil([&] { return m_complete == batch; }, std::chrono::minutes(1)),
                    "a request failed");
            requests -= batch;
        }
    }

private:
    // First among the members, so that the clock and the network are set up before the others are
    // built and outlast them.
    Surroundings m_surroundings;
    simnet::Network m_network;
    HTASK m_daemon{};
    Request m_request = RequestFromCommandLine("-n127.0.60.1 -fRMON.INI -uStatistics").value();
    size_t m_complete = 0;
    OwnedWindow m_window{{.procedure = [this](HWND, WORD message, WPARAM, LPARAM lParam) {
        if (message == RegisterWindowMessage(kResponseMessage)) {
            const Answer answer = ReadResponse(HGLOBAL(LOWORD(lParam)));
            // Adds 1 for a complete answer with the two rows expected of the statistics, and
            // otherwise 0.
            m_complete += answer.status == Status::Complete && answer.rows.size() == 2;
        }
        return 0;
    }}};
};

void FillEverySlot() {
    Heading("probewatch: 255 requests at once, over UDP");
    Collector collector(Surroundings::World::Real);
    const Stopwatch stopwatch;
    collector.Collect(kMaxRequests);
    // Three ticks to get them through a translator that takes 100, and one to answer the last.
    Goal("until all are answered", stopwatch.Seconds(), "s", 2.2);
    Figure("CPU time, with the probe's", stopwatch.CpuSeconds(), "s");
}

void RunForLong() {
    Heading("probewatch: 100,000 requests, on the virtual clock");
    Collector collector(Surroundings::World::Simulated);
    // Counted with the daemon already running and nothing asked yet, so that the check at the end
    // compares two idle states.
    const size_t blocks = ListBlocks().size();
    const Stopwatch stopwatch;
    collector.Collect(5'000);
    // Measured after a first stretch, so that what is allocated once, at the start, does not pass
    // for growth.
    const double early = ResidentMegabytes();
    collector.Collect(95'000);
    // The stopwatch ran over both calls of Collect, hence the division by all 100,000: 2 s in
    // total would be 20 us each.
    Figure("CPU time for each, with the probe's", stopwatch.CpuSeconds() * 1e6 / 100'000, "us");
    Figure("memory after the first 5,000", early, "MB");
    Goal("growth over the other 95,000", ResidentMegabytes() - early, "MB", 1);
    Require(ListBlocks().size() == blocks, "blocks are left");
}

}  // namespace
}  // namespace marquent::bench

int main() {
    using namespace marquent::bench;
    return Run([] {
        FillEverySlot();
        RunForLong();
    });
}
