/*
 * Polls a device on a window's timer and hands the counters to APPTREND.DLL. Start binds the
 * library, builds one request as a template, opens the translator and sends the first poll. From
 * then on Receive drives everything: a timer tick leads to Poll, and a response to Push. The two
 * share m_waiting, which keeps at most one request under way.
 */
#include "cli/counter_feed.h"

#include "host/objhelp/reply.h"
#include "platform/system/message.h"
#include "platform/system/text.h"
#include "popups/frame/definition.h"
#include "translator/translator.h"

namespace marquent::cli {
namespace {

constexpr WORD kPollTimer = 1;

// Reads O0, O1 and so on, up to ObjectCount. A missing key is added as an empty name.
OwnedBlock ObjectsOf(const POPBROKER& descriptor) {
    const PopupDefinition file(descriptor);
    const std::string section = file.FindSection(descriptor, false).value_or("");
    ObjectNames objects;
    for (int n = 0; n < file.Number(section, "ObjectCount"); ++n)
        objects.Add(file.Text(section, Format("O%d", n)).value_or(""));
    return objects.LookUp();
}

}  // namespace

CounterFeed::~CounterFeed() {
    // The window is made just before the translator is opened, so without a window there is
    // nothing to close.
    if (m_window)
        iXltrCloseDefault();
}

bool CounterFeed::Start(SHORT popupID, const POPBROKER& descriptor) {
    m_popupID = popupID;
    m_library = LoadedLibrary("APPTREND.DLL");
    if (!m_library.Bind(m_setApplData, "IXSETAPPLDATA") ||
        !m_library.Bind(m_getService, "IXGETSERVICE") ||
        BuildPollRequest(ObjectsOf(descriptor), descriptor, m_request) != 0)
        return false;

    m_window.emplace(CREATESTRUCT{.title = "Counter feed",
                                  .procedure = std::bind_front(&CounterFeed::Receive, this)});
    if (!hXltrOpenDefault(kThisModule, m_window->Handle(), "", false))
        return false;
    // Written into the template, so that its copies carry it and the responses come to this
    // window.
    LockedBlock(m_request.Handle()).As<XLTRREQUEST>()->requester = m_window->Handle();
    SetTimer(m_window->Handle(), kPollTimer, std::chrono::seconds(descriptor.iPollInt));
    // The timer first fires after a whole interval, so the first poll is sent here.
    Poll();
    return true;
}

LRESULT CounterFeed::Receive(HWND window, WORD message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER)
        Poll();
    else if (message == WM_XLTR_RESPONSE)
        Push(HGLOBAL(LOWORD(lParam)));
    return DefWindowProc(window, message, wParam, lParam);
}

void CounterFeed::Poll() {
    // A tick that comes before the last reply is skipped, not queued. Push clears the flag.
    if (m_waiting)
        return;
    // A copy is submitted, so the template stays for later rounds. Once accepted, the copy is
    // released from its owner here; if refused, it stays with that owner.
    OwnedRequest copy(hCopyMIBSvcHandle(m_request.Handle()));
    m_waiting = copy && iXltrSubmit(copy.Handle()) == 0;
    if (m_waiting)
        static_cast<void>(copy.Release());
}

// After a failure the last counters would be wrong and there are no others, so the round passes
// as a failed reply, which shows the reason.
void CounterFeed::Push(HGLOBAL block) {
    const MibReply reply(block);
    m_waiting = false;
    ++m_polls;
    m_status = iGetReplyStatus(reply.Header());
    if (m_status != POLLST_OK) {
        m_getService(wRequestID(m_popupID, 0), block);
        return;
    }
    const MibRow row = reply.Row(0);
    // The counters are packed four bytes apiece in the row's order: three of them take 12 bytes,
    // at offsets 0, 4 and 8.
    std::vector<BYTE> counters(row.size() * sizeof(DWORD));
    for (size_t n = 0; n < row.size(); ++n)
        *ViewAs<Unaligned<DWORD>>(Bytes(counters), n * sizeof(DWORD)) = row[n].Integer();
    // The temporary that owns the block is destroyed at the end of this statement, so its handle
    // is good only during the call.
    m_setApplData(m_popupID, OwnedBlock::CopyOf(counters, kSharedBlock).Handle(), 0);
}

}  // namespace marquent::cli
