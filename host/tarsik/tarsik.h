// tarsik, the host's core library.
#pragma once

#include <span>
#include <string_view>

#include "host/tarsik/net_address.h"
#include "platform/framework/win_app.h"
#include "platform/system/memory.h"

namespace marquent {

// The host's settings: GetPrivateProfileInt(kHostSection, "SnmpPort", 161, kHostProfile).
inline constexpr std::string_view kHostProfile = "TARSIK.INI";
inline constexpr std::string_view kHostSection = "Marquent";

// The registered message on which every server and popup closes.
inline constexpr std::string_view kShutdownMessage = "WM_KVRX_SYSTEM_SHUTDOWN";

// Posts it to every top-level window.
void BroadcastShutdown();

// Tracked blocks are global blocks that remember who made them. The flags are GHND for a block
// that stays inside a program and kSharedBlock for one that is handed on. OwnedBlock and
// LockedBlock are the scope guards for them.
HGLOBAL hTrackAlloc(WORD flags, size_t size, SourcePosition where = SourcePosition::Here());
void vTrackFree(HGLOBAL block, SourcePosition where = SourcePosition::Here());
Bytes lpTrackLock(HGLOBAL block, SourcePosition where = SourcePosition::Here());
void vTrackUnlock(HGLOBAL block, SourcePosition where = SourcePosition::Here());

void vClearMemory(Bytes area);

// Counts from 1 to 65535 and round again.
WORD wGetUniqueId();

// A positive number that nobody can predict and that does not come again within 2^30 calls.
DWORD dwGetRequestId();

// The platform directory, ending with a backslash. False if the buffer is too small.
bool bGetPlatformDir(HINSTANCE instance, std::span<char> buffer);

// The setting DialogStyle. 0: a program gives its dialogs a grey background itself.
int iGetDialogStyle();

// Records where the current task keeps its message filter, for as long as the task runs.
void vSetAppHookPtr(MessageFilterHook* hook);

// Null if the task has not recorded one.
MessageFilterHook* GetAppHookPtr(HTASK task);

}  // namespace marquent
