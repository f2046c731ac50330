#include "platform/system/window.h"

#include <algorithm>
#include <map>

#include "platform/system/handle_table.h"
#include "platform/system/internal.h"
#include "platform/system/message.h"
#include "platform/system/text.h"
#include "platform/system/window_table.h"

namespace marquent {

using detail::LookUpWindow;
using detail::NotifyObservers;
using detail::Window;

namespace {

using ClassKey = std::pair<HINSTANCE, std::string>;

struct Desktop {
    HandleTable<HWND, Window> windows{kWindowHandles};
    std::vector<HWND> topLevel;
    std::map<ClassKey, std::shared_ptr<const WNDCLASS>> classes;
    std::vector<const WindowObserver*> observers;
};

Desktop& TheDesktop() {
    return detail::Instance<Desktop>();
}

template <class T>
T FieldOf(HWND handle, T Window::*field) {
    const Window* window = LookUpWindow(handle);
    return window ? window->*field : T{};
}

std::shared_ptr<const WNDCLASS> ClassFor(const CREATESTRUCT& create) {
    if (create.className.empty() && create.procedure)
        return std::make_shared<WNDCLASS>(WNDCLASS{.instance = create.instance});
    const auto& classes = TheDesktop().classes;
    const auto found = classes.find({create.instance, ToLower(create.className)});
    return found != classes.end() ? found->second : nullptr;
}

// The list that a window is in. Null if its parent has gone before it.
std::vector<HWND>* SiblingsOf(const Window& window) {
    if (!(window.style & WS_CHILD))
        return &TheDesktop().topLevel;
    Window* parent = LookUpWindow(window.parent);
    return parent ? &parent->children : nullptr;
}

void ChangeStyle(HWND handle, DWORD clear, DWORD set) {
    Window* window = LookUpWindow(handle);
    if (!window || ((window->style & ~clear) | set) == window->style)
        return;
    window->style = (window->style & ~clear) | set;
    NotifyObservers(handle, WindowChange::Style);
}

void RunSystemCommand(HWND window, WORD command) {
    if (command == SC_CLOSE) {
        SendMessage(window, WM_CLOSE);
    } else if (command == SC_MINIMIZE) {
        ShowWindow(window, SW_MINIMIZE);
    } else if (command == SC_MAXIMIZE || command == SC_RESTORE) {
        if (!IsIconic(window) || SendMessage(window, WM_QUERYOPEN))
            ShowWindow(window, command == SC_MAXIMIZE ? SW_SHOWMAXIMIZED : SW_RESTORE);
    }
}

}  // namespace

Window* detail::LookUpWindow(HWND window) {
    return TheDesktop().windows.Find(window);
}

void detail::NotifyObservers(HWND window, WindowChange change) {
    const auto& observers = TheDesktop().observers;
    // By position, since an observer may add or remove one.
    for (size_t i = 0; i < observers.size(); ++i)  // NOLINT(modernize-loop-convert)
        observers[i]->Notify(window, change);
}

void detail::DiscardWindowsOf(HINSTANCE module) {
    Desktop& desktop = TheDesktop();
    for (const HWND handle : desktop.windows.Handles()) {
        const Window* window = LookUpWindow(handle);
        if (window && (window->instance == module || window->task == module))
            DestroyWindow(handle);
    }
    std::erase_if(desktop.classes, [&](const auto& entry) { return entry.first.first == module; });
}

bool RegisterClass(WNDCLASS windowClass) {
    ClassKey key(windowClass.instance, ToLower(windowClass.name));
    return !windowClass.name.empty() &&
           TheDesktop()
               .classes.emplace(std::move(key), std::make_shared<WNDCLASS>(std::move(windowClass)))
               .second;
}

bool UnregisterClass(std::string_view name, HINSTANCE instance) {
    return TheDesktop().classes.erase({instance, ToLower(name)}) != 0;
}

HWND CreateWindow(CREATESTRUCT create) {
    const std::shared_ptr<const WNDCLASS> windowClass = ClassFor(create);
    const Window* parent = LookUpWindow(create.parent);
    const bool needsParent = create.parent || (create.style & WS_CHILD);
    if (!windowClass || (needsParent && (!parent || parent->beingDestroyed)))
        return {};

    const HWND handle = TheDesktop().windows.Add(std::make_unique<Window>(
        Window{windowClass, nullptr, std::move(create.title), create.style, create.placement,
               create.parent, create.id, create.instance, GetCurrentTask()}));
    if (!handle)
        return {};
    SiblingsOf(*LookUpWindow(handle))->push_back(handle);
    if (create.style & WS_SYSMENU)
        LookUpWindow(handle)->systemMenu = StandardSystemMenu();
    if (!create.procedure)
        create.procedure = windowClass->procedure;
    SetWindowProc(handle, std::move(create.procedure));

    NotifyObservers(handle, WindowChange::Created);
    if (SendMessage(handle, WM_CREATE) == -1)
        DestroyWindow(handle);
    return IsWindow(handle) ? handle : HWND{};
}

bool DestroyWindow(HWND window) {
    Window* record = LookUpWindow(window);
    if (!record || record->beingDestroyed)
        return false;
    // From here on nobody else removes the record.
    record->beingDestroyed = true;

    for (const HWND other : TopLevelWindows()) {
        if (GetParent(other) == window)
            DestroyWindow(other);
    }
    SendMessage(window, WM_DESTROY);
    for (const HWND child : ChildWindows(window))
        DestroyWindow(child);
    SendMessage(window, WM_NCDESTROY);
    NotifyObservers(window, WindowChange::Destroyed);

    if (std::vector<HWND>* siblings = SiblingsOf(*record))
        std::erase(*siblings, window);
    TheDesktop().windows.Remove(window);
    detail::DiscardMessagesOf(window);
    return true;
}

bool IsWindow(HWND window) {
    return LookUpWindow(window) != nullptr;
}

HTASK GetWindowTask(HWND window) {
    return FieldOf(window, &Window::task);
}

HWND GetParent(HWND window) {
    return FieldOf(window, &Window::parent);
}

WORD GetDlgCtrlID(HWND window) {
    return FieldOf(window, &Window::id);
}

DWORD GetWindowStyle(HWND window) {
    return FieldOf(window, &Window::style);
}

const WNDCLASS* GetWindowClass(HWND window) {
    return FieldOf(window, &Window::windowClass).get();
}

void SetWindowProc(HWND window, WindowProc procedure) {
    if (Window* record = LookUpWindow(window))
        record->procedure =
            std::make_shared<WindowProc>(procedure ? std::move(procedure) : DefWindowProc);
}

std::vector<HWND> TopLevelWindows() {
    return TheDesktop().topLevel;
}

std::vector<HWND> ChildWindows(HWND parent) {
    return FieldOf(parent, &Window::children);
}

HWND FindWindow(std::string_view className, std::string_view title) {
    for (const HWND handle : TheDesktop().topLevel) {
        const Window& window = *LookUpWindow(handle);
        if ((className.empty() || EqualsIgnoreCase(window.windowClass->name, className)) &&
            (title.empty() || window.text == title))
            return handle;
    }
    return {};
}

std::string GetWindowText(HWND window) {
    return FieldOf(window, &Window::text);
}

void SetWindowText(HWND window, std::string_view text) {
    Window* record = LookUpWindow(window);
    if (!record || record->text == text)
        return;
    record->text = text;
    NotifyObservers(window, WindowChange::Text);
}

Placement GetWindowPlacement(HWND window) {
    return FieldOf(window, &Window::placement);
}

void MoveWindow(HWND window, const Placement& placement) {
    Window* record = LookUpWindow(window);
    if (!record || record->placement == placement)
        return;
    const Placement old = std::exchange(record->placement, placement);
    NotifyObservers(window, WindowChange::Placement);
    if (old.x != placement.x || old.y != placement.y)
        SendMessage(window, WM_MOVE);
    if (old.width != placement.width || old.height != placement.height) {
        const auto word = [](int size) { return static_cast<WORD>(std::clamp(size, 0, 0xFFFF)); };
        SendMessage(window, WM_SIZE, 0, MAKELONG(word(placement.width), word(placement.height)));
    }
}

bool ShowWindow(HWND window, int showCommand) {
    constexpr DWORD kSizeStates = WS_MINIMIZE | WS_MAXIMIZE;
    const bool wasVisible = GetWindowStyle(window) & WS_VISIBLE;
    switch (showCommand) {
    case SW_HIDE:
        ChangeStyle(window, WS_VISIBLE, 0);
        break;
    case SW_SHOW:
        ChangeStyle(window, 0, WS_VISIBLE);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        ChangeStyle(window, kSizeStates, WS_VISIBLE | WS_MINIMIZE);
        break;
    case SW_SHOWMAXIMIZED:
        ChangeStyle(window, kSizeStates, WS_VISIBLE | WS_MAXIMIZE);
        break;
    default:
        ChangeStyle(window, kSizeStates, WS_VISIBLE);
    }
    if (wasVisible == (showCommand == SW_HIDE))
        SendMessage(window, WM_SHOWWINDOW, !wasVisible);
    return wasVisible;
}

bool IsWindowVisible(HWND window) {
    const DWORD style = GetWindowStyle(window);
    return (style & WS_VISIBLE) && (!(style & WS_CHILD) || IsWindowVisible(GetParent(window)));
}

bool IsIconic(HWND window) {
    return GetWindowStyle(window) & WS_MINIMIZE;
}

void EnableWindow(HWND window, bool enable) {
    ChangeStyle(window, WS_DISABLED, enable ? 0 : WS_DISABLED);
}

bool IsWindowEnabled(HWND window) {
    return IsWindow(window) && !(GetWindowStyle(window) & WS_DISABLED);
}

LRESULT DefWindowProc(HWND window, WORD message, WPARAM wParam, LPARAM /*lParam*/) {
    if (message == WM_CLOSE)
        DestroyWindow(window);
    else if (message == WM_SYSCOMMAND)
        RunSystemCommand(window, wParam & kSystemCommandMask);
    return message == WM_QUERYENDSESSION || message == WM_QUERYOPEN;
}

WindowObserver::WindowObserver(std::function<void(HWND, WindowChange)> onChange)
    : m_onChange(std::move(onChange)) {
    TheDesktop().observers.push_back(this);
}

WindowObserver::~WindowObserver() {
    std::erase(TheDesktop().observers, this);
}

}  // namespace marquent
