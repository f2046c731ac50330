// A trend popup at its fullest: the time of a repaint, and its memory over many poll rounds.
#include <cstdlib>

#include "bench/support/bench.h"
#include "host/objgate/profiles.h"
#include "host/popbroker/popbroker.h"
#include "host/tarsik/tarsik.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/painting.h"
#include "platform/system/text.h"
#include "simnet/network.h"

namespace marquent::bench {
namespace {

// Must match the range of N in kDevice, since each item polls the ifInOctets instance of its own
// number.
constexpr int kItems = 8;
constexpr int kSamples = 600;
constexpr int kRepaints = 200;
constexpr int kRounds = 100'000;
constexpr int kRoundsPerStep = 1000;

constexpr char kDefinition[] = R"(
[General]
InitWindowWidth=1000
InitWindowHeight=600
[Formula Map]
*:*:*:*=Lines
[Lines]
ObjectCount=1
O0=ifInOctets
ItemCount=1
I0=Octets
F0=delta(O0)
)";

constexpr char kDevice[] = R"(
device 127.0.70.1
    for N 1 8
        mib2.2.2.1.10.$N counter 0~${N}00/s
    end
end)";

// Through the real server, polled every second.
WORD OpenFullPopup() {
    // One poll a second makes 600 samples last ten minutes, hence the division by 60.
    POPBROKER descriptor{.stAddr = NETADDRESS::FromIp({{127, 0, 70, 1}}),
                         .stDesc = {.ulAgentDBID = DatabaseIdOf("GENERIC:1.0")},
                         .wTimeOut = 2,
                         .iPollInt = 1,
                         .uHistory = kSamples / 60,
                         .dwOption = kOptionOwnWindow | kOptionLineChart | kOptionAutoRange};
    CopyText(descriptor.szINI, "BENCH.INI");
    LONG opened = 0;
    // The first call passes 0 and 0. Each later one passes back both halves of the previous
    // result, so that its item joins the popup already open. The low half is the popup's ID.
    for (int item = 1; item <= kItems; ++item) {
        descriptor.stInst.lIndex = item;
        CopyText(descriptor.szTitle, Format("port %d", item));
        opened = OpenPopup(descriptor, LOWORD(opened), HIWORD(opened));
        Require(opened > 0, "the popup takes its item");
    }
    return LOWORD(opened);
}

void Benchmark() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Must come before everything that polls: on the virtual clock, RunFor passes hours of polling
    // without waiting for them.
    const Surroundings surroundings(Surroundings::World::Simulated);
    simnet::Network network;
    network.SetRecording(false);
    network.Load(kDevice);
    // Serve picks the port, so the setting can only be written after it and must be there before
    // the popup opens.
    surroundings.SetHostSetting("SnmpPort", std::to_string(network.Serve(0)));
    ReplaceFile(PlatformFile("BENCH.INI"), kDefinition);
    const WORD popupID = OpenFullPopup();
    const HWND window = FindWindow(kPopupWindowClass, "");
    // At one poll a second this fills the history, so the repaints below draw all the samples.
    RunFor(std::chrono::seconds(kSamples));

    Heading("Trend popup: 8 items of 600 samples, 1000 x 600 pixels");
    const Stopwatch painting;
    for (int repaint = 0; repaint < kRepaints; ++repaint) {
        // Invalidating marks the window for painting, and UpdateWindow paints it at once. Without
        // the first there would be nothing to paint.
        InvalidateRect(window);
        UpdateWindow(window);
    }
    Goal("full repaint", painting.Seconds() * 1000 / kRepaints, "ms", 16);
    Require(CClientDC(window).GetPixel({100, 120}) != kLightGrey, "the chart is drawn");

    // Painting every round would take minutes. So most pass while the window is too small for its
    // chart, and the last of every thousand is painted in full.
    const Placement full = GetWindowPlacement(window);
    // One step is 999 rounds in the small window and one at full size, 1000 in all.
    const auto runStep = [&] {
        MoveWindow(window, {full.x, full.y, 60, 60});
        RunFor(std::chrono::seconds(kRoundsPerStep - 1));
        MoveWindow(window, full);
        RunFor(std::chrono::seconds(1));
    };
    // A step before the first reading keeps memory that is allocated just once out of the growth.
    runStep();
    const double before = ResidentMegabytes();
    const Stopwatch polling;
    for (int round = 0; round < kRounds; round += kRoundsPerStep)
        runStep();
    Figure("a poll round of 8 requests, agent included", polling.Seconds() * 1000 / kRounds, "ms");
    Goal("memory growth over 100,000 rounds", ResidentMegabytes() - before, "MB", 1);
    // By now 600 + 1000 + 100,000 rounds have passed, more than a word can count, so the low word
    // is expected at its ceiling of 65535. The high word is the status of the last poll.
    const LONG progress = SendMessage(FindWindow("", kPopupServerTitle),
                                      RegisterWindowMessage(kPopupProgressMessage), popupID);
    Require(progress == static_cast<LONG>(MAKELONG(UINT16_MAX, POLLST_OK)), "polls are answered");

    // The windows handle the shutdown here, while the network and the surroundings still exist.
    BroadcastShutdown();
    RunPending();
}

}  // namespace
}  // namespace marquent::bench

int main() {
    return marquent::bench::Run(marquent::bench::Benchmark);
}
