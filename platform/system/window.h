// Windows: the things that messages are sent to. Drawing and input lie in platform/graphics.
//
// Every function takes any handle: for one that names no window it does nothing and returns false,
// 0 or an empty value. A window may be destroyed inside its own procedure.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/module.h"

namespace marquent {

using WindowProc = std::function<LRESULT(HWND, WORD message, WPARAM, LPARAM)>;

inline constexpr WORD CS_VREDRAW = 0x0001;
inline constexpr WORD CS_HREDRAW = 0x0002;
inline constexpr WORD CS_DBLCLKS = 0x0008;

inline constexpr DWORD WS_OVERLAPPED = 0;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_RESTORE = 9;

// Stands for every top-level window in SendMessage and PostMessage.
inline constexpr HWND HWND_BROADCAST{0xFFFF};

// A kind of window, private to the module that registers it.
struct WNDCLASS {
    std::string name;
    WindowProc procedure;
    HINSTANCE instance = kThisModule;
    WORD style = 0;
    COLORREF background = RGB(255, 255, 255);
    std::string icon;
};

// Fails if the name is empty or the module has registered it already.
bool RegisterClass(WNDCLASS windowClass);

// Windows of the class that still exist keep working.
bool UnregisterClass(std::string_view name, HINSTANCE instance = kThisModule);

// A child's position is in its parent's client area, a top-level window's on the screen.
struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Placement&) const = default;
};
inline constexpr Placement kDefaultPlacement{64, 64, 640, 420};

struct CREATESTRUCT {
    std::string className;  // may be empty if a procedure is given
    std::string title;
    DWORD style = WS_OVERLAPPED;
    Placement placement = kDefaultPlacement;
    HWND parent{};  // with WS_CHILD the parent, else the owner
    WORD id = 0;
    HINSTANCE instance = kThisModule;
    WindowProc procedure;  // in place of the class's
};

// The window belongs to the current task. It gets WM_CREATE, and is destroyed again if that
// returns -1. The empty handle on failure.
HWND CreateWindow(CREATESTRUCT create);

// Destroys the windows that it owns, sends WM_DESTROY, destroys its children and sends
// WM_NCDESTROY. Its timers end, and the messages that wait for it are delivered to nobody.
bool DestroyWindow(HWND window);

// Holds a window for a scope.
class OwnedWindow {
public:
    explicit OwnedWindow(CREATESTRUCT create) : m_window(CreateWindow(std::move(create))) {}
    OwnedWindow(const OwnedWindow&) = delete;
    OwnedWindow& operator=(const OwnedWindow&) = delete;
    ~OwnedWindow() { DestroyWindow(m_window); }

    HWND Handle() const { return m_window; }

private:
    HWND m_window;
};

bool IsWindow(HWND window);
HTASK GetWindowTask(HWND window);
HWND GetParent(HWND window);
WORD GetDlgCtrlID(HWND window);
DWORD GetWindowStyle(HWND window);

// Null for no window. The class of a window that was made without one has an empty name.
const WNDCLASS* GetWindowClass(HWND window);

// Replaces the window's procedure; empty means DefWindowProc.
void SetWindowProc(HWND window, WindowProc procedure);

// In the order of their creation.
std::vector<HWND> TopLevelWindows();
std::vector<HWND> ChildWindows(HWND parent);

// The first top-level window of this class and title; an empty text matches any.
HWND FindWindow(std::string_view className, std::string_view title);

std::string GetWindowText(HWND window);
void SetWindowText(HWND window, std::string_view text);

Placement GetWindowPlacement(HWND window);

// Sends WM_MOVE if the position changes, and WM_SIZE if the size does.
void MoveWindow(HWND window, const Placement& placement);

// Returns whether it was visible before, and sends WM_SHOWWINDOW if that changes.
bool ShowWindow(HWND window, int showCommand);
bool IsWindowVisible(HWND window);  // it, and every parent
bool IsIconic(HWND window);

void EnableWindow(HWND window, bool enable);
bool IsWindowEnabled(HWND window);

// WM_CLOSE destroys the window; the system commands close, minimise, maximise and restore it;
// the two query messages are answered with yes.
LRESULT DefWindowProc(HWND window, WORD message, WPARAM wParam, LPARAM lParam);

enum class WindowChange { Created, Text, Placement, Style, Menu, Destroyed };

// Is told of every change to any window, for as long as it lives. Created comes before WM_CREATE,
// and Destroyed after WM_NCDESTROY, when the handle is valid for the last time.
class WindowObserver {
public:
    explicit WindowObserver(std::function<void(HWND, WindowChange)> onChange);
    WindowObserver(const WindowObserver&) = delete;
    WindowObserver& operator=(const WindowObserver&) = delete;
    ~WindowObserver();

    void Notify(HWND window, WindowChange change) const { m_onChange(window, change); }

private:
    std::function<void(HWND, WindowChange)> m_onChange;
};

}  // namespace marquent
