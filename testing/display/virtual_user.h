// Plays the user of windows that are drawn in memory. Link `display_testing`.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/prompts.h"
#include "testing/platform_test.h"

namespace marquent {

// Make one a member of any fixture, before a popup library is loaded. Its actions take the same way
// as a real user's, and each delivers the messages that it causes before it returns. Acting on
// something that a user could not reach (hidden, disabled, absent) fails the test.
class VirtualUser : private display::Prompter {
public:
    VirtualUser();
    ~VirtualUser() override;

    // Points are in the window's client area.
    void MoveMouse(HWND window, CPoint point);
    void MoveMouseAway(HWND window);
    void Press(HWND window, CPoint point);
    void Release(HWND window, CPoint point);
    void Click(HWND window, CPoint point);
    void ClickToolButton(HWND frame, WORD command);
    void Close(HWND window);

    // On the control with this id.
    void ClickButton(HWND parent, WORD id);
    void Type(HWND parent, WORD id, std::string_view text);  // in place of its text
    void Choose(HWND parent, WORD id, std::string_view entry);
    void SelectLines(HWND parent, WORD id, std::vector<int> lines);

    // Runs `actions` when the next modal dialog has opened. A dialog that they leave open, or that
    // nobody expected, fails the test and is cancelled.
    void OnNextDialog(std::function<void(HWND dialog)> actions);

    // These paint what is invalid first.
    static COLORREF Pixel(HWND window, CPoint point);
    static int CountPixels(HWND window, COLORREF color, const CRect& area = kEverywhere);

    // Paints the window afresh and returns its texts, without its children's.
    std::vector<std::string> Repaint(HWND window);

    // The answers to come. With none left, the question is declined.
    std::deque<std::string> menuChoices;  // an entry's text
    std::deque<std::string> savePaths;
    std::deque<std::string> pdfPaths;  // for the print dialog

    // What has been asked and drawn so far.
    struct DrawnText {
        HWND window;  // none on paper
        std::string text;
        CRect extent;
    };
    std::vector<std::vector<std::string>> menus;
    std::vector<SaveQuestion> saveQuestions;
    std::vector<DrawnText> texts;

    // Runs, once, while the next menu, file dialog or print dialog is open.
    std::function<void()> duringNextPrompt;

private:
    std::unique_ptr<display::Prompt> AskMenu(display::Surface* owner, CPoint where,
                                             std::span<const display::MenuEntry> entries,
                                             std::function<void(int)> done) override;
    std::unique_ptr<display::Prompt> AskSavePath(display::Surface* owner,
                                                 const SaveQuestion& question,
                                                 std::function<void(std::string)> done) override;
    std::unique_ptr<display::Prompt> AskPrinter(
        display::Surface* owner,
        std::function<void(std::unique_ptr<display::Printer>)> done) override;

    std::unique_ptr<display::Prompt> AnswerSoon(std::function<void()> answer);
    void Mouse(HWND window, display::MouseAction action, CPoint point);
    void OnWindowChange(HWND window, WindowChange change);
    void AttendTo(HWND dialog);

    std::deque<std::function<void(HWND)>> m_dialogActions;
    std::vector<HWND> m_attended;
    bool m_leftHeld = false;
    WindowObserver m_observer;
};

// In the frame's client area; empty if its toolbar has no such button.
CRect ToolButtonRect(HWND frame, WORD command);

class DisplayTest : public PlatformTest {
protected:
    VirtualUser user;
};

}  // namespace marquent
