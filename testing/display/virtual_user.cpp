/*
 * Plays a user by calling the event handlers of window peers directly and then running the pending
 * messages, so that the effects are in place on return. The same object is installed as the
 * prompter and answers menus, save questions and the print dialog from queues that the test fills
 * beforehand. A window observer notices a modal dialog once it is visible and posts a call that
 * runs the next queued dialog actions. A text observer records what is drawn, for Repaint and for
 * the tests to read.
 */
#include "testing/display/virtual_user.h"

#include <cstdlib>

#include "platform/framework/tool_bar.h"
#include "platform/graphics/dialog_box.h"
#include "platform/graphics/peers.h"
#include "platform/graphics/screen.h"

namespace marquent {

using display::MouseAction;
using graphics::PeerOf;

namespace {

// Keeps the scheduled answer inside the prompt that the asker holds, so the two share one
// lifetime.
struct PendingAnswer : display::Prompt {
    ScheduledCall call;
};

// An exhausted queue gives an empty string, which AskMenu turns into id 0 and AskPrinter into a
// null printer.
std::string TakeNext(std::deque<std::string>& answers) {
    if (answers.empty())
        return {};
    std::string next = std::move(answers.front());
    answers.pop_front();
    return next;
}

// The control, with the focus in it; none if the user could not get at it.
HWND Reach(HWND parent, WORD id) {
    const HWND control = GetDlgItem(parent, id);
    // The parent is checked as well, because a control can be enabled itself while its window is
    // disabled, as behind a modal dialog.
    if (!IsWindowVisible(control) || !IsWindowEnabled(control) || !IsWindowEnabled(parent)) {
        ADD_FAILURE() << "control " << id << " is absent, hidden or disabled";
        return {};
    }
    // The focus moves before the action, so the control that had it can react to the loss first,
    // as with a real click.
    SetFocus(control);
    return control;
}

}  // namespace

VirtualUser::VirtualUser()
    : m_observer([this](HWND window, WindowChange change) { OnWindowChange(window, change); }) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform variable has to be set by now, since Qt chooses its plugin as it starts.
    EXPECT_TRUE(OpenDisplay());
    SetPrompter(this);
    SetTextObserver([this](HWND window, std::string_view text, const CRect& extent) {
        texts.push_back({window, std::string(text), extent});
    });
}

VirtualUser::~VirtualUser() {
    EXPECT_EQ(m_dialogActions.size(), 0U) << "an expected dialog never opened";
    // Both hooks lead to this object, so they are removed before its members go.
    SetTextObserver({});
    SetPrompter(nullptr);
}

void VirtualUser::Mouse(HWND window, MouseAction action, CPoint point) {
    ASSERT_TRUE(IsWindowVisible(window));
    const HWND top = GetTopLevelWindow(window);
    // The event enters at the top-level window, so the point travels by way of the screen into
    // that window's client area. For a child whose client area starts at (10, 40) there, the point
    // (5, 5) arrives as (15, 45).
    PeerOf(top)->surfaceEvents.OnMouse(action, ScreenToClient(top, ClientToScreen(window, point)),
                                       m_leftHeld);
    RunPending();
}

void VirtualUser::MoveMouse(HWND window, CPoint point) {
    Mouse(window, MouseAction::Move, point);
}

void VirtualUser::MoveMouseAway(HWND window) {
    Mouse(window, MouseAction::Leave, {});
}

void VirtualUser::Press(HWND window, CPoint point) {
    MoveMouse(window, point);
    // Set between the two events: the move that leads here still reports the button as up, while
    // the press and later moves report it as held. Moves before Release therefore act as a drag.
    m_leftHeld = true;
    Mouse(window, MouseAction::LeftDown, point);
}

void VirtualUser::Release(HWND window, CPoint point) {
    MoveMouse(window, point);
    // Cleared only after the last move, which thus still belongs to the drag.
    m_leftHeld = false;
    Mouse(window, MouseAction::LeftUp, point);
}

void VirtualUser::Click(HWND window, CPoint point) {
    Press(window, point);
    Release(window, point);
}

void VirtualUser::ClickToolButton(HWND frame, WORD command) {
    const CRect button = ToolButtonRect(frame, command);
    ASSERT_FALSE(button.IsEmpty()) << "no button " << command;
    ASSERT_TRUE(CWnd::FromHandle(frame)->IsCommandEnabled(command)) << command << " is disabled";
    Click(frame, button.Center());
}

void VirtualUser::Close(HWND window) {
    ASSERT_TRUE(IsWindowVisible(window));
    PeerOf(window)->surfaceEvents.OnCloseRequested();
    RunPending();
}

void VirtualUser::ClickButton(HWND parent, WORD id) {
    // Reach has already failed the test if it returns no window; the check on the peer then skips
    // the click.
    if (graphics::Peer* peer = PeerOf(Reach(parent, id)))
        peer->controlEvents.OnClicked();
    RunPending();
}

void VirtualUser::Type(HWND parent, WORD id, std::string_view text) {
    if (graphics::Peer* peer = PeerOf(Reach(parent, id))) {
        ASSERT_FALSE(peer->controlState.readOnly) << "control " << id << " is read-only";
        peer->controlEvents.OnEdited(std::string(text));
    }
    RunPending();
}

void VirtualUser::Choose(HWND parent, WORD id, std::string_view entry) {
    const HWND combo = Reach(parent, id);
    if (graphics::Peer* peer = PeerOf(combo))
        peer->controlEvents.OnDropDown();
    RunPending();
    // The search comes after the drop-down event and its messages, so entries that a handler fills
    // in on opening are found.
    const std::optional<int> index = CComboBox(combo).FindStringExact(entry);
    ASSERT_TRUE(index) << "control " << id << " does not offer " << entry;
    PeerOf(combo)->controlEvents.OnSelected({*index});
    RunPending();
}

void VirtualUser::SelectLines(HWND parent, WORD id, std::vector<int> lines) {
    // The handler gets the lines in ascending order however the test lists them: {3, 1} arrives as
    // {1, 3}.
    std::ranges::sort(lines);
    if (graphics::Peer* peer = PeerOf(Reach(parent, id)))
        peer->controlEvents.OnSelected(std::move(lines));
    RunPending();
}

void VirtualUser::OnNextDialog(std::function<void(HWND)> actions) {
    m_dialogActions.push_back(std::move(actions));
}

void VirtualUser::OnWindowChange(HWND window, WindowChange change) {
    // The style of a visible dialog can change more than once. The list of attended windows keeps
    // a second change from using up the actions meant for the next dialog.
    if (change == WindowChange::Style && IsWindowVisible(window) && PeerOf(window)->modal &&
        std::ranges::count(m_attended, window) == 0) {
        m_attended.push_back(window);
        // Posted rather than called, so the actions run from the message loop and not from within
        // the style change.
        PostCall(window, [this, window] { AttendTo(window); });
    }
}

void VirtualUser::AttendTo(HWND dialog) {
    if (!m_dialogActions.empty()) {
        // Taken off the queue before it runs, because the actions may open a dialog of their own,
        // which must find the next entry in front.
        const std::function<void(HWND)> actions = std::move(m_dialogActions.front());
        m_dialogActions.pop_front();
        actions(dialog);
    }
    // This also catches a dialog that had no actions queued. Unless it is ended here, its modal
    // loop would keep the test from going on.
    if (IsWindowVisible(dialog)) {
        ADD_FAILURE() << "nobody closed the dialog \"" << GetWindowText(dialog) << '"';
        EndDialog(dialog, IDCANCEL);
    }
}

COLORREF VirtualUser::Pixel(HWND window, CPoint point) {
    UpdateWindow(window);
    return CClientDC(window).GetPixel(point);
}

int VirtualUser::CountPixels(HWND window, COLORREF color, const CRect& area) {
    UpdateWindow(window);
    display::Surface* surface = graphics::SurfaceOf(window);
    const CRect client = graphics::AreaOnSurface(window);
    // The area is relative to the window, the image to the whole surface. With a client area from
    // (100, 50) to (300, 150), an area from (190, 90) to (250, 120) moves to (290, 140)-(350, 170)
    // and is cut to (290, 140)-(300, 150), which leaves 100 pixels to compare.
    const CRect inside = area.Moved(client.left, client.top).Intersection(client);
    int count = 0;
    for (int y = inside.top; y < inside.bottom; ++y) {
        for (int x = inside.left; x < inside.right; ++x)
            count += surface->Image().Pixel({x, y}) == InkOf(color) ? 1 : 0;
    }
    return count;
}

std::vector<std::string> VirtualUser::Repaint(HWND window) {
    // The record grows over the whole test, so only entries from this index on come from this
    // paint.
    const size_t first = texts.size();
    InvalidateRect(window);
    UpdateWindow(window);
    std::vector<std::string> drawn;
    for (size_t i = first; i < texts.size(); ++i) {
        // The same update may paint other windows; their texts stay in the record but not in the
        // result.
        if (texts[i].window == window)
            drawn.push_back(texts[i].text);
    }
    return drawn;
}

std::unique_ptr<display::Prompt> VirtualUser::AnswerSoon(std::function<void()> answer) {
    auto pending = std::make_unique<PendingAnswer>();
    // The answer comes from a later turn of the event loop, after the asker has received the
    // prompt.
    pending->call = ScheduledCall({}, [this, answer = std::move(answer)] {
        // Emptied before it is called, so a prompt that it opens itself does not run it again.
        if (const std::function<void()> meanwhile = std::exchange(duringNextPrompt, {}))
            meanwhile();
        answer();
    });
    return pending;
}

std::unique_ptr<display::Prompt> VirtualUser::AskMenu(display::Surface*, CPoint,
                                                      std::span<const display::MenuEntry> entries,
                                                      std::function<void(int)> done) {
    const std::string choice = TakeNext(menuChoices);
    int id = 0;
    menus.emplace_back();
    for (const display::MenuEntry& entry : entries) {
        menus.back().push_back(entry.text);
        // A disabled entry does not count as a match, so choosing it leaves the id at 0 and fails
        // the check below. If several enabled entries share the text, the last one wins.
        if (entry.enabled && entry.text == choice)
            id = entry.id;
    }
    EXPECT_TRUE(choice.empty() || id != 0) << "the menu does not offer " << choice;
    return AnswerSoon([done, id] { done(id); });
}

std::unique_ptr<display::Prompt> VirtualUser::AskSavePath(display::Surface*,
                                                          const SaveQuestion& question,
                                                          std::function<void(std::string)> done) {
    saveQuestions.push_back(question);
    // The path is taken when the question is asked, so a second question that comes up before the
    // answer gets the next path.
    return AnswerSoon([done, path = TakeNext(savePaths)] { done(path); });
}

std::unique_ptr<display::Prompt> VirtualUser::AskPrinter(
    display::Surface*, std::function<void(std::unique_ptr<display::Printer>)> done) {
    return AnswerSoon([done, path = TakeNext(pdfPaths)] {
        done(path.empty() ? nullptr : CurrentDisplay()->CreatePdfPrinter(path));
    });
}

CRect ToolButtonRect(HWND frame, WORD command) {
    const HWND bar = GetDlgItem(frame, AFX_IDW_TOOLBAR);
    const auto* toolBar = dynamic_cast<const CToolBar*>(CWnd::FromHandle(bar));
    // A missing toolbar, or one of another class, makes the cast null and ends in the same empty
    // result as an unknown command.
    const std::optional<size_t> index = toolBar ? toolBar->CommandToIndex(command) : std::nullopt;
    if (!index)
        return {};
    // The item's rectangle is relative to the bar. A button at (50, 2) in a bar placed at (0, 30)
    // is returned at (50, 32).
    const Placement place = GetWindowPlacement(bar);
    return toolBar->GetItemRect(*index).Moved(place.x, place.y);
}

}  // namespace marquent
