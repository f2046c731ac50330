// How a request ends: with its answer, with a failure, by running out of time, or at the close.
#include "host/objhelp/discard.h"
#include "host/objhelp/objhelp.h"
#include "platform/system/message.h"
#include "translator/work_area.h"

namespace marquent::xltr {
namespace {

void PostBack(OpenRequest& request, XltrStatus status, WORD message) {
    request.Header().status = status;
    const HWND requester = request.Header().requester;
    PostRequestBlock(requester, message, 0, request.Close());
}

// False if the requester has freed the block, or reused it for another request, meanwhile.
bool StillHolds(const XLTRPENDING& slot, const OpenRequest& request) {
    return request && PendingKey(request.Header()) == slot.key;
}

void TimeOut(XLTRWORKAREA& work, XLTRPENDING& slot) {
    OpenRequest request(slot.block, work.templates);
    if (!StillHolds(slot, request))
        return slot.Free();
    work.transports.Cancel(request.Header().target, slot.sent.requestId);

    // The very same message goes out again: the first step of a range walk is not like the others.
    const bool repeat = slot.walk && !Failed(request.Resolve()) && !slot.walk->repeated;
    if (!repeat)
        return iFinishWithError(request, slot, XltrStatus::TimeOut);
    slot.walk->repeated = true;
    if (const XltrStatus status = SendPending(work, request, slot); Failed(status))
        iFinishWithError(request, slot, status);
}

}  // namespace

void iFinishRequest(OpenRequest& request, XltrStatus status) {
    PostBack(request, status, WM_XLTR_RESPONSE);
}

void iFinishTrapSend(OpenRequest& request, XltrStatus status) {
    PostBack(request, status, WM_XLTR_TRAPSENT);
}

void iFinishWithError(OpenRequest& request, XLTRPENDING& slot, XltrStatus status) {
    if (slot.walk) {
        // A column that the agent's view left out names the binding that it lost, and so the rows
        // that came are not the whole table.
        if (const BYTE lost = slot.walk->LossAtEndOfView();
            lost != 0 && request.Header().layout == BlockLayout::Trap)
            request.Header().errorIndex = lost;
        const XltrStatus written = iWriteRowCount(request, *slot.walk);
        // Without their count, the rows are no result.
        if (Failed(written) && (status == XltrStatus::Ok || status == XltrStatus::BlockFull))
            status = written;
    }
    slot.Free();
    iFinishRequest(request, status);
}

void vScanPending(XLTRWORKAREA& work) {
    for (XLTRPENDING& slot : work.pending) {
        if (slot.block && slot.ticks-- == 0)
            TimeOut(work, slot);
    }
}

void DropPending(XLTRWORKAREA& work) {
    for (XLTRPENDING& slot : work.pending) {
        if (OpenRequest request(slot.block, work.templates); StillHolds(slot, request)) {
            work.transports.Cancel(request.Header().target, slot.sent.requestId);
            vFreeMIBSvcHandle(request.Close());
        }
        slot.Free();
    }
}

}  // namespace marquent::xltr
