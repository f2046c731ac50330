#include "host/tarsik/tarsik.h"

#include <algorithm>
#include <map>

#include "platform/system/profile.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

std::map<HTASK, MessageFilterHook*>& AppHooks() {
    static std::map<HTASK, MessageFilterHook*> hooks;
    std::erase_if(hooks, [](const auto& entry) { return !IsTaskRunning(entry.first); });
    return hooks;
}

}  // namespace

void BroadcastShutdown() {
    PostMessage(HWND_BROADCAST, RegisterWindowMessage(kShutdownMessage));
}

HGLOBAL hTrackAlloc(WORD flags, size_t size, SourcePosition where) {
    return GlobalAlloc(flags, size, where);
}

void vTrackFree(HGLOBAL block, SourcePosition where) {
    GlobalFree(block, where);
}

Bytes lpTrackLock(HGLOBAL block, SourcePosition where) {
    return GlobalLock(block, where);
}

void vTrackUnlock(HGLOBAL block, SourcePosition where) {
    GlobalUnlock(block, where);
}

void vClearMemory(Bytes area) {
    std::ranges::fill(area, 0);
}

WORD wGetUniqueId() {
    static WORD last = 0;
    return last = last == UINT16_MAX ? 1 : last + 1;
}

bool bGetPlatformDir(HINSTANCE /*instance*/, std::span<char> buffer) {
    return CopyText(buffer, kPlatformDrive);
}

int iGetDialogStyle() {
    return GetPrivateProfileInt(kHostSection, "DialogStyle", 0, kHostProfile);
}

void vSetAppHookPtr(MessageFilterHook* hook) {
    AppHooks()[GetCurrentTask()] = hook;
}

MessageFilterHook* GetAppHookPtr(HTASK task) {
    const auto& hooks = AppHooks();
    const auto found = hooks.find(task);
    return found != hooks.end() ? found->second : nullptr;
}

}  // namespace marquent
