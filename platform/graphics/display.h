// What the graphics layer needs of a screen. The display module implements this on Qt; components
// never see it. The graphics layer keeps all state and tells a peer what it should look like.
#pragma once

#include <poll.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/picture.h"

namespace marquent::display {

// The screen and every printer have this resolution, so a layout made of point sizes and pixel
// margins comes out the same on both.
inline constexpr int kPixelsPerInch = 120;

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
};

struct Font {
    int pixels = 13;
    bool bold = false;
    bool operator==(const Font&) const = default;
};

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int leading = 0;
    int averageWidth = 0;
};

struct Stroke {
    Ink ink = 0;
    int width = 1;
    bool dotted = false;
    bool inverts = false;  // flips the pixels it covers, whatever the ink
};

// A window's backing image or a printer's page.
class Canvas {
public:
    virtual ~Canvas() = default;

    // Later drawing changes only what lies in `box` and in none of `holes`.
    virtual void Clip(Box box, std::span<const Box> holes) = 0;
    virtual void Fill(Box box, Ink ink) = 0;
    // Both end points are drawn.
    virtual void Polyline(std::span<const Point> points, const Stroke& stroke) = 0;
    // Angles are in degrees, anticlockwise from three o'clock.
    virtual void Pie(Box box, double start, double sweep, Ink fill, Ink outline) = 0;
    virtual void Text(Point baseline, std::string_view text, Font font, Ink ink) = 0;
    virtual void Draw(Box box, Picture picture, bool faded) = 0;
    // Moves the pixels of `box` inside it.
    virtual void Scroll(Box box, Point by) = 0;
    virtual Ink Pixel(Point point) = 0;
};

enum class ControlKind { Text, Label, Group, Button, Check, Radio, Edit, Combo, List };

struct ControlState {
    Box box;
    std::string text;
    Font font;
    std::vector<std::string> items;
    std::vector<int> selection;  // ascending
    bool visible = false;
    bool enabled = true;
    bool checked = false;
    bool readOnly = false;
    bool isDefault = false;
};

// Listeners are called from inside Display::Wait. They take note and must not destroy a peer.
class ControlListener {
public:
    virtual void OnClicked() = 0;
    virtual void OnEdited(std::string text) = 0;
    virtual void OnSelected(std::vector<int> selection) = 0;
    virtual void OnDropDown() = 0;
    virtual void OnFocus(bool gained) = 0;

protected:
    ~ControlListener() = default;
};

class Control {
public:
    virtual ~Control() = default;
    virtual void Show(const ControlState& state) = 0;
    virtual void Focus() = 0;
    virtual void SelectAllText() = 0;
};

enum class SurfaceKind { Frame, Dialog, Bubble };

struct SurfaceState {
    Box box;  // on the screen, without the window manager's decorations
    std::string title;
    bool visible = false;
    bool enabled = true;
    bool minimized = false;
};

enum class MouseAction { Move, Leave, LeftDown, LeftUp, RightDown, RightUp };
enum class Key { Enter, Escape };

class SurfaceListener {
public:
    virtual void OnMouse(MouseAction action, Point point, bool leftHeld) = 0;
    // A key that no control had a use for.
    virtual void OnKey(Key key) = 0;
    // The user moved, sized, minimised or restored the window.
    virtual void OnPlaced() = 0;
    virtual void OnActivated(bool active) = 0;
    virtual void OnCloseRequested() = 0;

protected:
    ~SurfaceListener() = default;
};

// A top-level window. Its controls must be destroyed before it.
class Surface {
public:
    virtual ~Surface() = default;
    virtual void Show(const SurfaceState& state) = 0;
    virtual Box Placement() const = 0;
    virtual bool IsMinimized() const = 0;
    virtual void Activate() = 0;
    // Takes the keyboard focus away from the controls.
    virtual void Focus() = 0;
    virtual Canvas& Image() = 0;
    virtual std::unique_ptr<Control> CreateControl(ControlKind kind, ControlListener& listener) = 0;
    // The image with the controls and embedded widgets on it.
    virtual bool SavePng(const std::string& path) = 0;
    // The toolkit's own object.
    virtual void* Native() = 0;
};

struct SurfaceSpec {
    SurfaceKind kind = SurfaceKind::Frame;
    Surface* owner = nullptr;
    Picture icon;
    Ink background = 0xFFFFFF;
};

// One document on its way to a printer or a file. Destroyed before End(), it leaves no output.
class Printer {
public:
    virtual ~Printer() = default;
    virtual Box Page() const = 0;
    virtual bool Begin(std::string_view title) = 0;
    virtual bool NewPage() = 0;
    virtual bool End() = 0;
    // These two are valid between Begin() and End().
    virtual Canvas& Sheet() = 0;
    virtual void* NativePainter() = 0;
};

struct MenuEntry {
    int id = 0;  // 0 is a separator
    std::string text;
    bool enabled = true;
};

struct SaveQuestion {
    std::string title;
    std::string initialName;  // may be a pattern
    std::string defaultExtension;
    std::string filter;  // "Tab Files (*.TAB)"
};

// A question that is on the screen until it is answered or this object is destroyed.
class Prompt {
public:
    virtual ~Prompt() = default;
};

// Questions that the toolkit asks by itself. None blocks: the answer comes to `done`, and is empty
// when the user declines.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual std::unique_ptr<Prompt> AskMenu(Surface* owner, Point where,
                                            std::span<const MenuEntry> entries,
                                            std::function<void(int)> done) = 0;
    virtual std::unique_ptr<Prompt> AskSavePath(Surface* owner, const SaveQuestion& question,
                                                std::function<void(std::string)> done) = 0;
    virtual std::unique_ptr<Prompt> AskPrinter(
        Surface* owner, std::function<void(std::unique_ptr<Printer>)> done) = 0;
};

class Display : public Prompter {
public:
    // False when windows exist in memory only and nobody can answer a question.
    virtual bool HasScreen() const = 0;
    virtual Box Screen() const = 0;
    virtual Point CursorPosition() const = 0;
    virtual FontMetrics Metrics(Font font) = 0;
    virtual int TextWidth(Font font, std::string_view text) = 0;
    virtual std::unique_ptr<Surface> CreateSurface(const SurfaceSpec& spec,
                                                   SurfaceListener& listener) = 0;
    virtual std::unique_ptr<Printer> CreatePdfPrinter(const std::string& path) = 0;
    // Like poll(), but handles the screen's events meanwhile and returns after any of them.
    virtual void Wait(std::span<pollfd> descriptors, int timeoutMs) = 0;
    // The screen's own warning sound.
    virtual void Beep() = 0;
};

// The display module's one export. The display lasts as long as the process.
using OpenFunction = Display*();
inline constexpr char kOpenFunctionName[] = "MarquentOpenDisplay";

}  // namespace marquent::display
