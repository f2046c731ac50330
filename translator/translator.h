// The translator: the SNMP request layer of a server program.
//
// It lives in one hidden window. A request block goes in through iXltrSubmit and comes back to its
// requester with WM_XLTR_RESPONSE, exactly once, unless the translator is closed or the requester
// is gone first; then the translator frees the block and its data block.
#pragma once

#include <string_view>

#include "host/xltr/xltr_messages.h"
#include "host/xltr/xltr_request.h"
#include "platform/system/module.h"

namespace marquent {

inline constexpr size_t XLTR_MAX_PENDING = 100;
inline constexpr size_t XLTR_RXBUF_SIZE = 2048;
inline constexpr WORD XLTR_TIMER_ID = 1000;

struct XltrOptions {
    std::string_view templateLibrary;  // empty: "TASKSHAPE.DLL"
    int traps = 0;                     // exactly 1: received traps are posted to the owner
    HGLOBAL trapRegistrations{};       // stays the caller's; locked until the close
};

// 0 and the translator's window, or -1. A program has one translator at a time.
int iXltrOpen(HINSTANCE instance, HWND owner, std::string_view className, HWND& translator,
              const XltrOptions& options = {});
int iXltrClose();

// Opens without traps. The class name is the prefix, followed by the owner's handle unless `exact`.
// The empty handle on failure.
HWND hXltrOpenDefault(HINSTANCE instance, HWND owner, std::string_view classPrefix, bool exact);
int iXltrCloseDefault();

// 0: the block is the translator's until it comes back. -1: it is still the caller's, because it is
// no request block, its submit flag is not 1, or no translator is open.
int iXltrSubmit(HGLOBAL block);

// Since the translator was opened.
struct XltrCounters {
    WORD missedNotifications = 0;  // notifications, ticks and submissions that found it busy
    DWORD badMessages = 0;         // neither an answer nor a trap
    DWORD unmatchedAnswers = 0;
};
XltrCounters GetXltrCounters();

// How many rows the table walk that `requester` submitted under `tag` has stored so far; -1 if the
// translator holds no such walk. A requester that gives up on slow walks can see that one moves.
int iXltrWalkRows(HWND requester, WORD tag);

// The kinds of information; a stack may know others. These three fill a NETADDRESS.
inline constexpr int kStackLocalAddress = 1;  // of the kind that the caller has set in it
inline constexpr int kStackDefaultRouter = 3;
inline constexpr int kStackSubnetMask = 4;

// Asks the first active IP stack. 0 if there is none or the buffer is too small.
int iXltrGetStackInfo(HINSTANCE instance, int type, Bytes buffer);

// The translator's window procedure, and the stand-in for a missing template entry.
MARQUENT_EXPORT LRESULT LSNMPHANDLERWNDPROC(HWND window, WORD message, WPARAM wParam,
                                            LPARAM lParam);
MARQUENT_EXPORT int NULLFUNCTION();

}  // namespace marquent
