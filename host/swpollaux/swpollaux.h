// swpollaux: the clients' side of swpoll, and the messages between the two.
#pragma once

#include <cstddef>

#include "host/swpollaux/dt_group.h"

namespace marquent {

// Sent to swpoll's main window. Job ids run from 1 to 32767 and round again.
inline constexpr WORD WM_SWPOLL_BOOKJOB = 0x482;    // lParam: a SwitchJobRequest; the id, or -1
inline constexpr WORD WM_SWPOLL_JOBSTATUS = 0x483;  // wParam: the id; its JobStatus
inline constexpr WORD WM_SWPOLL_FETCHJOB =
    0x484;  // wParam: the id; lParam: MAKELONG(request, take)
inline constexpr WORD WM_SWPOLL_REMOVEJOB = 0x485;  // wParam: the id
inline constexpr WORD WM_SWPOLL_RUNJOBS = 0x486;    // swpoll's own

enum class JobKind : WORD { Read = 1, Write = 2, Remove = 3 };

// With Write or Remove: end by saving the switch's configuration (Vandrel), or by setting the
// table's global status (Zephyr).
inline constexpr WORD kJobFinalStep = 0x80;

enum class JobStatus : SHORT {
    Done = 0,
    Unknown = -1,  // there is no such job
    JobLost = -6,
    Running = -7,
    WriteFailed = -12,
    ReadFailed = -13,
    NoDefinition = -14,
    LoginRefused = -15,
};

// The block stays the client's.
struct [[gnu::packed]] SwitchJobRequest {
    WORD kind = 0;  // a JobKind, perhaps with kJobFinalStep
    NETADDRESS address;
    WORD reserved1 = 0;
    char readCommunity[26]{};
    char writeCommunity[26]{};
    HGLOBAL input{};   // a DT group, which passes to the job once that is booked
    WORD timeOut = 0;  // seconds
    DWORD reserved2 = 0;
    JobStatus status{};  // these two are written by a fetch
    HGLOBAL result{};
};
static_assert(sizeof(SwitchJobRequest) == 79 && offsetof(SwitchJobRequest, status) == 75);

// swpoll says where it is; the empty handle when it ends.
void VSETSWPOLLWNDHANDLE(HWND window);

// The job's id; -1 if swpoll does not run or has no room, or there is no memory.
int BookSwitchJob(const SwitchJobRequest& request);

JobStatus SwitchJobStatus(int id);

// A job that is done is removed, and its group passes to the caller. Else the handle is empty.
OwnedDtGroup TakeSwitchJob(int id);

void RemoveSwitchJob(int id);

}  // namespace marquent
