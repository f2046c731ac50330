/*
 * Loads the display's library on the first successful OpenDisplay and keeps the result in
 * g_display for the rest of the process. From then on the event loop sleeps in the display's Wait.
 * The queries below answer null, false or a zero screen size until that has happened.
 */
#include "platform/graphics/screen.h"

#include <dlfcn.h>

#include <cstdio>

#include "platform/graphics/message_dialog.h"
#include "platform/graphics/peers.h"
#include "platform/system/event_loop.h"

namespace marquent {
namespace {

constexpr int kScrollBarWidth = 16;
constexpr int kCursorHeight = 40;

display::Display* g_display = nullptr;

// Not through LoadLibrary: the toolkit can be neither unloaded nor loaded twice.
display::Display* LoadDisplay() {
    void* module = dlopen((ModuleDirectory() / "display.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    void* open = module ? dlsym(module, display::kOpenFunctionName) : nullptr;
    if (!open) {
        std::fprintf(stderr, "cannot load the display: %s\n", dlerror());
        return nullptr;
    }
    return reinterpret_cast<display::OpenFunction*>(open)();
}

int ToTimeout(Duration limit) {
    // Negative means no limit, so a limit that has already passed must become 0 below.
    if (limit == kForever)
        return -1;
    // Rounded up: 0.4 ms would otherwise become 0, and the loop would spin until the time came.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(limit).count();
    return static_cast<int>(std::clamp<int64_t>(milliseconds, 0, std::numeric_limits<int>::max()));
}

void ShowBoxesUnlessHandled() {
    // Setting a handler is what reveals the previous one. If there was one it is put back; if not,
    // ShowMessageDialog stays.
    if (MessageBoxHandler existing = SetMessageBoxHandler(ShowMessageDialog))
        SetMessageBoxHandler(std::move(existing));
}

}  // namespace

bool OpenDisplay() {
    if (g_display)
        return true;
    // Set before the existing windows are shown, because their changes are ignored while
    // CurrentDisplay is null. After a failure it stays null and the next call tries again.
    g_display = LoadDisplay();
    if (!g_display)
        return false;
    SetSleeper([](std::span<pollfd> descriptors, Duration limit) {
        g_display->Wait(descriptors, ToTimeout(limit));
    });
    if (HasScreen())
        ShowBoxesUnlessHandled();
    graphics::ShowExistingWindows();
    return true;
}

display::Display* CurrentDisplay() {
    return g_display;
}

bool HasScreen() {
    return g_display && g_display->HasScreen();
}

int GetSystemMetrics(SystemMetric metric) {
    const display::Box screen = g_display ? g_display->Screen() : display::Box{};
    switch (metric) {
    case SM_CXSCREEN:
        return screen.width;
    case SM_CYSCREEN:
        return screen.height;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXVSCROLL:
        return kScrollBarWidth;
    case SM_CYCURSOR:
        return kCursorHeight;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CYCAPTION:
        break;
    }
    return 0;
}

}  // namespace marquent
