// What the graphics layer keeps for each window, and how that is kept in step with the display.
// Private to this layer and to the test support that plays the user.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/graphics/geometry.h"
#include "platform/system/message.h"

namespace marquent::graphics {

// The display's reports arrive while the process sleeps; these pass them on through the queue.
class SurfaceEvents final : public display::SurfaceListener {
public:
    explicit SurfaceEvents(HWND window) : m_window(window) {}

    void OnMouse(display::MouseAction action, CPoint point, bool leftHeld) override;
    void OnKey(display::Key key) override;
    void OnPlaced() override;
    void OnActivated(bool active) override;
    void OnCloseRequested() override;

private:
    HWND m_window;
};

class ControlEvents final : public display::ControlListener {
public:
    explicit ControlEvents(HWND window) : m_window(window) {}

    void OnClicked() override;
    void OnEdited(std::string text) override;
    void OnSelected(std::vector<int> selection) override;
    void OnDropDown() override;
    void OnFocus(bool gained) override;

private:
    HWND m_window;
};

struct Peer {
    explicit Peer(HWND window) : surfaceEvents(window), controlEvents(window) {}

    SurfaceEvents surfaceEvents;
    ControlEvents controlEvents;

    std::optional<COLORREF> background;
    CRect invalid;
    bool erase = false;
    bool paintPosted = false;
    CRect shownAt;  // empty while the window is hidden
    std::function<bool(const MSG&)> inputFilter;
    bool modal = false;
    std::optional<int> dialogResult;

    std::optional<display::ControlKind> controlKind;
    display::ControlState controlState;

    std::unique_ptr<display::Surface> surface;
    std::unique_ptr<display::Control> control;
};

// Null for no window. A peer goes with its window, so none is held across a message.
Peer* PeerOf(HWND window);

// The surface that the window is or lies on, made if need be. Null without a display.
display::Surface* SurfaceOf(HWND window);

// A window's client area on its surface.
CRect AreaOnSurface(HWND window);

COLORREF BackgroundOf(HWND window);

// Has the display show a control's present state.
void ShowControl(HWND window);

void ShowExistingWindows();

// Changes the focus and tells the controls' parents, but not the display.
void NoteFocus(HWND window);

// Sends the control's parent a WM_COMMAND.
void NotifyParent(HWND control, WORD notification);

}  // namespace marquent::graphics
