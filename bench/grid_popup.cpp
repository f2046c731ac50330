// A table popup's refresh: from the parts of a finished walk to the sheet program's new rows.
#include <cstdlib>

#include "bench/support/bench.h"
#include "host/objgate/profiles.h"
#include "host/objhelp/mib_value.h"
#include "host/objhelp/reply.h"
#include "host/popbroker/popup_protocol.h"
#include "host/tarsik/tarsik.h"
#include "platform/graphics/painting.h"
#include "platform/system/message.h"
#include "platform/system/module.h"
#include "platform/system/text.h"

namespace marquent::bench {
namespace {

// The same number goes to IXCREATEPOPUP and into wRequestID, which is how the parts sent in
// Refresh are matched to the popup that was opened.
constexpr SHORT kPopup = 7;
constexpr int kRounds = 5;
// The first count also serves for the warm-up, and the ratio at the end of Benchmark takes the
// first and last counts as its ends. The 5,000 tested for in the loop there has to stay in this
// list, or no time gets a goal.
constexpr size_t kRowCounts[] = {1000, 2500, 5000};

// RowValues gives its values in the order of O0 to O5, so a change to the objects here needs the
// same change there. F0 makes the popup keep the counters of the refresh before, as it adds up two
// differences.
constexpr char kDefinition[] = R"(
[General]
GetTable=Yes
[Formula Map]
*:*:*:*=Interfaces
[Interfaces]
ObjectCount=6
O0=ifIndex
O1=ifDescr
O2=ifOperStatus
O3=ifInOctets
O4=ifOutOctets
O5=ifPhysAddress
IndexDesc=O0
FormulaCount=1
F0=delta(O3) + delta(O4)
ItemCount=6
I0=Description,O1
I1=Status,O2
I2=In,O3
I3=Out,O4
I4=Moved,F0
I5=Address,O5
)";

// Plays the popup server: keeps the table's request, and polls nothing.
class Server {
public:
    HWND Handle() const { return m_window.Handle(); }
    HGLOBAL Request() const { return m_request.Handle(); }

private:
    // The procedure holds this, so a Server has to stay where it was built.
    OwnedWindow m_window{
        {.procedure = [this](HWND window, WORD message, WPARAM wParam, LPARAM lParam) {
            if (message == RegisterWindowMessage(kAddPopupMessage)) {
                // The request's handle is kept by its owner here, and a second add message would
                // replace the first one's.
                m_request.Reset(FarPtr<POPUPSVCREQ>::FromParam(lParam).Get()->hService);
                return LRESULT{1};
            }
            return DefWindowProc(window, message, wParam, lParam);
        }}};
    OwnedRequest m_request;
};

// The counters grow by the row's number from round to round, so that the formula has something to
// show. Row 3 has 3006 in round 2 and 3009 in round 3; In and Out both move by 3, which makes
// Moved 6. Its status is "down", as 3 divides by 3. The last two bytes of the address hold the
// row: 258 ends in 01:02.
std::vector<std::string> RowValues(size_t row, int round) {
    const auto octets = std::to_string(row * 1000 + round * row);
    return {std::to_string(row),
            Format("port %zu", row),
            row % 3 ? "up" : "down",
            octets,
            octets,
            Format("02:00:00:00:%02zx:%02zx", row / 256 % 256, row % 256)};
}

// The parts of a walk of `rows` rows, as the server hands them on: full blocks, then the last one.
std::vector<OwnedRequest> WalkParts(HGLOBAL request, size_t rows, int round) {
    std::vector<OwnedRequest> parts;
    for (size_t next = 1; next <= rows;) {
        // Each part starts as a copy of the table's request, so it carries the template that says
        // where the columns lie.
        OwnedRequest& part = parts.emplace_back(hCopyMIBSvcHandle(request));
        const MibReplyView reply(part.Handle());
        const MibTemplate& layout = reply.Template();
        const size_t rowSize = iGetTemplateRowSize(layout);
        Bytes rest = reply.ValueArea();
        size_t count = 0;
        // Both conditions matter: the rows may run out, or the block. With 1,000 bytes of value
        // area and rows of 90, a part takes 11 rows, leaves 10 bytes unused, and the next part
        // goes on at row 12. A block must have room for at least one row, since next moves on only
        // when a row is stored.
        for (; next <= rows && rest.size() >= rowSize; ++next, ++count) {
            const std::vector<std::string> values = RowValues(next, round);
            for (size_t column = 0; column < values.size(); ++column) {
                const MibObjectRecord& object = layout.Objects()[column];
                Require(StoreMibValue(object, values[column],
                                      rest.subspan(object.valueOffset, object.length)),
                        "the rows fit their columns");
            }
            rest = rest.subspan(rowSize);
        }
        // The place and width of the row count come from the template too, so nothing here depends
        // on a fixed layout.
        const FieldDescriptor& counter = *layout.RowCountField();
        WriteLittleEndian(reply.Prefix().subspan(counter.offset, counter.width), count);
        // By now next is past the rows stored. If the last row exactly fills its block, next is
        // already above rows, so that part is marked Ok and no empty part follows it.
        LockedBlock(part.Handle()).As<XLTRREQUEST>()->status =
            next <= rows ? XltrStatus::BlockFull : XltrStatus::Ok;
    }
    return parts;
}

// Seconds for one refresh, the best of a few rounds.
double Refresh(HINSTANCE library, HGLOBAL request, size_t rows) {
    auto* range = GetProcAddress<IxService>(library, "IXRANGESERVICE");
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        // The parts are made before the stopwatch starts, so the cost of building the rows stays
        // out of the figure.
        const std::vector<OwnedRequest> parts = WalkParts(request, rows, round);
        const Stopwatch watch;
        for (const OwnedRequest& part : parts)
            range(wRequestID(kPopup, 0), part.Handle());
        // This is inside the timed stretch, so that work which the library leaves to posted
        // messages is counted as well.
        RunPending();
        best = std::min(best, watch.Seconds());
    }
    return best;
}

void Benchmark() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const Surroundings surroundings(Surroundings::World::Simulated);
    ReplaceFile(PlatformFile("BENCH.INI"), kDefinition);
    const Server server;
    const LoadedLibrary library("GRIDPOP.DLL");
    Require(library.Handle() != HINSTANCE{}, "the library loads, with its helper programs");
    POPBROKER descriptor{.stAddr = NETADDRESS::FromIp({{127, 0, 70, 1}}),
                         .stDesc = {.ulAgentDBID = DatabaseIdOf("GENERIC:1.0")},
                         .wTimeOut = 2,
                         .iPollInt = 10,
                         .dwOption = kOptionOwnWindow};
    CopyText(descriptor.szINI, "BENCH.INI");
    const OwnedBlock block = OwnedBlock::CopyOf(BytesOf(descriptor), kSharedBlock);
    // Zero means success here. The server's request is read only after this call, because its
    // handle arrives with the add message.
    Require(GetProcAddress<IxCreatePopup>(library.Handle(), "IXCREATEPOPUP")(
                kPopup, server.Handle(), block.Handle()) == 0,
            "the popup opens");
    // The first walk shows the window and registers the table at the sheet program.
    Refresh(library.Handle(), server.Request(), kRowCounts[0]);
    Require(IsWindowVisible(FindWindow(kPopupWindowClass, "")), "the popup shows its table");

    Heading("Table popup: a walked table of 6 columns and a formula, to the sheet program");
    std::vector<double> perRow;
    for (const size_t rows : kRowCounts) {
        const double seconds = Refresh(library.Handle(), server.Request(), rows);
        // Time per row, so that sizes can be compared: 10 ms for 1,000 rows is 10 us each, and 75
        // ms for 5,000 is 15 us, a ratio of 1.5 that just meets the goal below.
        perRow.push_back(seconds / rows);
        const std::string what = Format("refresh of %zu rows", rows);
        if (rows == 5000)
            Goal(what, seconds * 1000, "ms", 100);
        else
            Figure(what, seconds * 1000, "ms");
    }
    Goal("time a row at 5,000 rows over that at 1,000", perRow.back() / perRow.front(), "", 1.5);
    // The shutdown is handled while the library, the server and the descriptor's block still
    // exist; they go at the end of this function.
    BroadcastShutdown();
    RunPending();
}

}  // namespace
}  // namespace marquent::bench

int main() {
    return marquent::bench::Run(marquent::bench::Benchmark);
}
