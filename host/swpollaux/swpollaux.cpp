#include "host/swpollaux/swpollaux.h"

#include "platform/system/message.h"
#include "platform/system/window.h"

namespace marquent {
namespace {

HWND serverWindow{};

}  // namespace

void VSETSWPOLLWNDHANDLE(HWND window) {
    // One instance's end must not hide another that is still there.
    if (window || !IsWindow(serverWindow))
        serverWindow = window;
}

int BookSwitchJob(const SwitchJobRequest& request) {
    const OwnedBlock block = OwnedBlock::CopyOf(BytesOf(request), kSharedBlock);
    if (!block || !IsWindow(serverWindow))
        return -1;
    return SendMessage(serverWindow, WM_SWPOLL_BOOKJOB, 0, block.Handle());
}

JobStatus SwitchJobStatus(int id) {
    if (!IsWindow(serverWindow))
        return JobStatus::Unknown;
    return static_cast<JobStatus>(
        SendMessage(serverWindow, WM_SWPOLL_JOBSTATUS, static_cast<WPARAM>(id)));
}

OwnedDtGroup TakeSwitchJob(int id) {
    const OwnedBlock block(GlobalAlloc(kSharedBlock, sizeof(SwitchJobRequest)));
    if (!block)
        return OwnedDtGroup();
    SendMessage(serverWindow, WM_SWPOLL_FETCHJOB, static_cast<WPARAM>(id),
                MAKELONG(block.Handle(), true));
    return OwnedDtGroup(block.Lock().As<SwitchJobRequest>()->result);
}

void RemoveSwitchJob(int id) {
    SendMessage(serverWindow, WM_SWPOLL_REMOVEJOB, static_cast<WPARAM>(id));
}

}  // namespace marquent
