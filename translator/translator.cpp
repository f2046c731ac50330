// The translator's window: opening, closing, and the one entry for all of its work.
#include "translator/translator.h"

#include <memory>

#include "host/objhelp/discard.h"
#include "host/tarsik/tarsik.h"
#include "host/tickhub/tickhub.h"
#include "platform/system/profile.h"
#include "platform/system/text.h"
#include "translator/work_area.h"

namespace marquent {
namespace {

using xltr::Activity;
using xltr::XLTRWORKAREA;

constexpr size_t kMaxClassName = 79;
constexpr size_t kMaxLogName = 79;
constexpr Placement kWindowPlacement{30, 30, 150, 50};

// Null while the program has no translator. It is shared with whichever call is at work, so that a
// close from inside that call (its message box, say) takes effect only when the call is over.
std::shared_ptr<XLTRWORKAREA> openTranslator;

void LogMemoryProblem() {
    const std::string file =
        GetPrivateProfileString("Valko", "xltrlog", "xltrlog.err", kHostProfile);
    AppendToFile(file.substr(0, kMaxLogName),
                 "XLTR: Memory lock/unlock problem.\n" + TimeText(WallTime()) + "\n\n");
}

// Does the work unless other work is under way; then it is counted as missed.
template <class Work>
bool WhenIdle(XLTRWORKAREA& work, Activity activity, Work doWork) {
    if (work.busy != Activity::Idle) {
        ++work.counters.missedNotifications;
        return false;
    }
    // A message box inside doWork can bring further messages to this window before it returns, and
    // the mark set here is what turns them away. It has to go back to Idle afterwards, or each
    // later tick, read notification and submission would be counted as missed.
    work.busy = activity;
    doWork();
    work.busy = Activity::Idle;
    return true;
}

// The protocol goes in through `source`. A cut datagram has lost its end, so it is kept away from
// the decoder. An empty result that is not cut means that neither an answer nor a trap was there,
// and nothing happens.
void ReadDatagram(XLTRWORKAREA& work, NetAddrKind protocol) {
    NETADDRESS source{protocol};
    bool cut = false;
    const ConstBytes datagram = work.transports.Read(source, work.receiveBuffer, cut);
    if (cut)
        xltr::vOnCutDatagram(work, datagram);
    else if (!datagram.empty())
        xltr::vDecodePacket(work, datagram, source);
}

void OnSubmit(XLTRWORKAREA& work, WPARAM wParam, HGLOBAL block) {
    xltr::OpenRequest request(block, work.templates);
    if (!request || WhenIdle(work, Activity::Submitting, [&] { iProcessSubmit(work, request); }))
        return;
    // Reached only if the block opened but other work was under way. The requester still gets its
    // response, with the status Busy; WhenIdle has already counted the miss.
    request.Header().status = XltrStatus::Busy;
    // Read before Close gives up the block: within the call below, the arguments may be evaluated
    // in any order.
    const HWND requester = request.Header().requester;
    PostRequestBlock(requester, WM_XLTR_RESPONSE, wParam, request.Close());
}

void OnAsyncData(XLTRWORKAREA& work, size_t length, HGLOBAL block) {
    LockedBlock lock(block);
    if (!lock)
        return;
    // The length comes with the message, so it is also held against the block: with 100 bytes
    // locked, a length of 100 is decoded and 101 is not. A length of 2048 or more is passed over,
    // too. Decoding uses the locked bytes in place and so comes before the unlock.
    if (length < XLTR_RXBUF_SIZE && length <= lock.Data().size())
        xltr::vDecodePacket(work, lock.Data().first(length), NETADDRESS{NetAddrKind::Ip});
    // A count above zero after this unlock means that another holder still uses the memory. The
    // block is then logged and left allocated instead of being freed under that holder.
    lock.Unlock();
    if (GlobalLockCount(block) > 0)
        LogMemoryProblem();
    else
        vTrackFree(block);
}

// Runs on WM_DESTROY, after a close as well as after a failed start. Once the global pointer is
// reset, the window procedure passes later messages to DefWindowProc; its own copy keeps `work`
// valid until the current call returns.
void vXltrShutdown(XLTRWORKAREA& work) {
    xltr::DropPending(work);
    OURKILLTIMER(work.window, XLTR_TIMER_ID);
    const WNDCLASS& windowClass = *GetWindowClass(work.window);
    UnregisterClass(windowClass.name, windowClass.instance);
    // The registration table, the template library and the transports go with the work area.
    openTranslator.reset();
}

HWND CreateTranslatorWindow(HINSTANCE instance, const std::string& className) {
    if (!RegisterClass({.name = className, .procedure = LSNMPHANDLERWNDPROC, .instance = instance}))
        return {};
    const HWND window = CreateWindow({.className = className,
                                      .title = "SNMP Translator",
                                      .style = WS_THICKFRAME,
                                      .placement = kWindowPlacement,
                                      .instance = instance});
    // The class must not outlive a failed creation, or a later open under the same name could not
    // register it.
    if (!window)
        UnregisterClass(className, instance);
    return window;
}

bool iXltrStart(XLTRWORKAREA& work, const XltrOptions& options) {
    work.trapsOn = options.traps == 1;
    if (work.trapsOn)
        work.trapRegistrations = LockedBlock(options.trapRegistrations);
    // The first failure skips the remaining steps, so the timer, with a tick every 400 ms, starts
    // only when templates and transports are in place. Nothing is undone here: the caller destroys
    // the window, and the shutdown does the rest.
    return work.templates.Load(options.templateLibrary) >= 0 &&
           work.transports.iLoadStacks(work.window, work.trapsOn) >= 0 &&
           OURSETTIMER(work.window, XLTR_TIMER_ID, xltr::kTick.count()) != 0;
}

}  // namespace

int iXltrOpen(HINSTANCE instance, HWND owner, std::string_view className, HWND& translator,
              const XltrOptions& options) {
    translator = {};
    if (openTranslator)
        return -1;
    // The window comes before the work area, so messages sent during its creation find no
    // translator and go to DefWindowProc.
    const HWND window =
        CreateTranslatorWindow(instance, std::string(className.substr(0, kMaxClassName)));
    if (!window)
        return -1;
    // The global pointer and the window handle must be set before the start, because the window
    // procedure recognises its window by them, and the DestroyWindow below reaches the shutdown
    // only that way. The local copy keeps the work area alive if the window is destroyed during
    // the start.
    const auto work = openTranslator = std::make_shared<XLTRWORKAREA>();
    work->window = window;
    work->owner = owner;
    if (!iXltrStart(*work, options)) {
        DestroyWindow(window);
        return -1;
    }
    translator = window;
    return 0;
}

int iXltrClose() {
    if (openTranslator)
        DestroyWindow(openTranslator->window);
    return 0;
}

HWND hXltrOpenDefault(HINSTANCE instance, HWND owner, std::string_view classPrefix, bool exact) {
    // For an owner handle of 1a4 (hex), the prefix "Mon" gives "Mon1a4", or just "Mon" if `exact`.
    // An empty prefix gives "DefXltrClass1a4" in both cases.
    std::string className(classPrefix);
    if (className.empty())
        className = Format("DefXltrClass%x", owner);
    else if (!exact)
        className = Format("%s%x", className.c_str(), owner);
    HWND translator{};
    iXltrOpen(instance, owner, className, translator);
    return translator;
}

int iXltrCloseDefault() {
    return iXltrClose();
}

int iXltrSubmit(HGLOBAL block) {
    if (!openTranslator)
        return -1;
    // The block is opened here only to check it; the work follows when the window gets the posted
    // message. So 0 means queued, not sent, and the response may still say Busy.
    const xltr::OpenRequest request(block, openTranslator->templates);
    const bool posted =
        request && request.Header().submitFlag == 1 &&
        PostMessage(openTranslator->window, WM_XLTR_SUBMIT, 0, block, DiscardRequestInLowWord);
    return posted ? 0 : -1;
}

XltrCounters GetXltrCounters() {
    return openTranslator ? openTranslator->counters : XltrCounters{};
}

int iXltrWalkRows(HWND requester, WORD tag) {
    // Requests are found by a key with the requester in the low word and the tag in the high word:
    // requester 0x01A4 with tag 3 gives 0x000301A4. A request that is found but is no walk also
    // gives -1.
    const xltr::XLTRPENDING* slot =
        openTranslator ? openTranslator->pending.FindKey(MAKELONG(requester, tag)) : nullptr;
    return slot && slot->walk ? static_cast<int>(slot->walk->rowCount) : -1;
}

int iXltrGetStackInfo(HINSTANCE instance, int type, Bytes buffer) {
    return openTranslator ? openTranslator->transports.GetStackInfo(instance, type, buffer) : 0;
}

LRESULT LSNMPHANDLERWNDPROC(HWND window, WORD message, WPARAM wParam, LPARAM lParam) {
    static const WORD kPacketReceived = RegisterWindowMessage(kXltrPacketReceived);
    const std::shared_ptr<XLTRWORKAREA> held = openTranslator;
    if (!held || held->window != window)
        return DefWindowProc(window, message, wParam, lParam);

    XLTRWORKAREA& work = *held;
    // A registered message gets its number at run time and cannot be a case label, so it is mapped
    // to WM_XLTR_IPREAD here.
    switch (message == kPacketReceived ? WM_XLTR_IPREAD : message) {
    case WM_XLTR_IPREAD:
        WhenIdle(work, Activity::Reading, [&] { ReadDatagram(work, NetAddrKind::Ip); });
        return 0;
    case WM_TIMER:
        WhenIdle(work, Activity::Scanning, [&] { vScanPending(work); });
        return 0;
    case WM_XLTR_SUBMIT:
        OnSubmit(work, wParam, HGLOBAL(LOWORD(lParam)));
        return 0;
    // Unlike WM_XLTR_IPREAD, this message and the next two do not go through WhenIdle: they are
    // handled even during other work and are not counted as missed.
    case WM_XLTR_IPREADNOW:
        ReadDatagram(work, NetAddrKind::Ip);
        return 0;
    case WM_XLTR_IPXREAD:
        ReadDatagram(work, NetAddrKind::Ipx);
        return 0;
    case WM_XLTR_ASYNCDATA:
        OnAsyncData(work, wParam, HGLOBAL(LOWORD(lParam)));
        return 0;
    case WM_DESTROY:
        vXltrShutdown(work);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace marquent
