/*
 * Shows a message box as a dialog laid out at run time. The text is measured first, the size of
 * the dialog follows from it, and the buttons and the text become its items; the sign is painted
 * by the dialog procedure instead. RunDialog then holds the caller until there is an answer.
 */
#include "platform/graphics/message_dialog.h"

#include "platform/graphics/device_context.h"
#include "platform/graphics/dialog_box.h"
#include "platform/graphics/painting.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

constexpr int kMargin = 20;
constexpr int kGap = 8;
constexpr int kSignSize = 36;
constexpr int kNarrowestText = 200;
constexpr int kWidestText = 440;
constexpr CSize kButtonSize{88, 28};

constexpr Ink kOnSign = 0xFFFFFF;
constexpr Ink kOnWarning = 0x3A2E08;
constexpr Shape kBlueDisc = {"O 10 10 9.5", 0x2F6FD0};
constexpr Shape kStopSign[] = {
    {"O 10 10 9.5", 0xD23F36},
    {"M 6.5 6.5 L 13.5 13.5 M 13.5 6.5 L 6.5 13.5", kNoInk, kOnSign, 2},
};
constexpr Shape kQuestionSign[] = {
    kBlueDisc,
    {"M 7 7.5 C 7 3.5 13 3.5 13 7.3 C 13 9.6 10 9.4 10 12", kNoInk, kOnSign, 1.8F},
    {"O 10 15 1.2", kOnSign},
};
constexpr Shape kWarningSign[] = {
    {"M 10 2.5 L 18.5 17.5 L 1.5 17.5 Z", 0xF5B731, 0xF5B731, 2.5F},
    {"M 10 7 L 10 12", kNoInk, kOnWarning, 2},
    {"O 10 15.3 1.2", kOnWarning},
};
constexpr Shape kInformationSign[] = {
    kBlueDisc,
    {"M 10 9 L 10 14.8", kNoInk, kOnSign, 2},
    {"O 10 5.6 1.3", kOnSign},
};

Picture SignOf(WORD flags) {
    switch (flags & MB_ICONMASK) {
    case MB_ICONSTOP:
        return kStopSign;
    case MB_ICONQUESTION:
        return kQuestionSign;
    case MB_ICONEXCLAMATION:
        return kWarningSign;
    default:
        return kInformationSign;
    }
}

// Gives only kind, id and text; ShowMessageDialog fills in the places once it knows the size.
std::vector<DialogItem> ButtonsOf(WORD flags) {
    constexpr DialogItem kOk{ControlKind::Button, IDOK, "&OK"};
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {kOk, {ControlKind::Button, IDCANCEL, "&Cancel"}};
    case MB_YESNO:
        return {{ControlKind::Button, IDYES, "&Yes"}, {ControlKind::Button, IDNO, "&No"}};
    default:
        return {kOk};
    }
}

// The room that a text takes when its lines are broken between words.
CSize RoomFor(std::string_view text) {
    const CFont font;
    const int blank = font.Extent(" ").cx;
    int width = kNarrowestText;
    int lines = 0;
    for (const std::string_view paragraph : Split(text, '\n')) {
        int used = 0;
        ++lines;
        for (const std::string_view word : Split(paragraph, ' ')) {
            const int needed = font.Extent(word).cx + blank;
            // With 400 used, a word that needs 50 would reach 450, over 440, so it starts a new
            // line. A word too wide for any line stays whole and widens the box, which is why an
            // empty line never breaks.
            if (used > 0 && used + needed > kWidestText) {
                used = 0;
                ++lines;
            }
            used += needed;
            width = std::max(width, used);
        }
    }
    return {width + kGap, std::max(kSignSize, lines * font.Metrics().LineHeight() + kGap)};
}

}  // namespace

int ShowMessageDialog(const MessageBoxRequest& request) {
    const CSize text = RoomFor(request.text);
    const int textLeft = kMargin + kSignSize + 2 * kGap;
    const CSize size{textLeft + text.cx + kMargin, text.cy + kButtonSize.cy + 3 * kMargin - kGap};

    std::vector<DialogItem> items = ButtonsOf(request.flags);
    // The row ends at the right margin. With two buttons and a dialog 300 wide, x starts at 300 -
    // 20 + 8 - 2 * 96 = 96, and the second button ends at 280.
    int x = size.cx - kMargin + kGap - static_cast<int>(items.size()) * (kButtonSize.cx + kGap);
    for (DialogItem& button : items) {
        button = {button.kind,    button.id,     button.text, x, text.cy + 2 * kMargin - kGap / 2,
                  kButtonSize.cx, kButtonSize.cy};
        x += kButtonSize.cx + kGap;
    }
    // Added after the loop, which would otherwise lay it out as a button. The items only borrow
    // the strings of the request, which outlives the dialog.
    items.push_back({ControlKind::Text, kMessageTextId, request.text.c_str(), textLeft, kMargin,
                     text.cx, text.cy});

    const auto procedure = [flags = request.flags](HWND dialog, WORD message, WPARAM id, LPARAM) {
        if (message == WM_PAINT) {
            CPaintDC(dialog).DrawPicture(CRect::At({kMargin, kMargin}, {kSignSize, kSignSize}),
                                         SignOf(flags));
        } else if (message == WM_COMMAND && (id == IDCANCEL || GetDlgItem(dialog, id))) {
            // Closing the window arrives as IDCANCEL even where there is no Cancel button, so that
            // id needs no matching control.
            EndDialog(dialog, id);
        }
        return false;
    };
    const HWND owner = IsWindow(request.owner) ? request.owner : HWND{};
    // Created hidden, since RunDialog is what shows it.
    const int answer = RunDialog(CreateDialog({request.caption.c_str(), size, items}, owner,
                                              procedure, SW_HIDE, GetCurrentTask()));
    // IDCANCEL may also mean that the dialog was destroyed or the display is not open, so the
    // answer then depends on the flags.
    return answer == IDCANCEL ? SafeAnswer(request.flags) : answer;
}

}  // namespace marquent
