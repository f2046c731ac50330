/*
 * Puts a question to the user and waits for the answer in a modal loop. The menu, the file dialog
 * and the print dialog share Await, which differs for them only in the call that asks and in
 * whether the owner is disabled. An empty Answer stands for every way of getting none.
 */
#include "platform/graphics/prompts.h"

#include "platform/graphics/dialog_box.h"
#include "platform/graphics/peers.h"
#include "platform/graphics/screen.h"

namespace marquent {
namespace {

display::Prompter* g_prompter = nullptr;

// `ask` puts the question, given who answers, over which surface, and where the answer goes.
template <class Answer, class Ask>
Answer Await(HWND owner, bool disableOwner, Ask ask) {
    // A prompter that was set wins even without a screen; otherwise the display is asked only if
    // somebody can see it.
    display::Prompter* prompter = g_prompter || !HasScreen() ? g_prompter : CurrentDisplay();
    if (!prompter || !IsWindow(owner))
        return {};
    std::optional<Answer> answer;
    // The callback writes to `answer`, so the prompt is declared after it and is destroyed first.
    const std::unique_ptr<display::Prompt> prompt = ask(
        *prompter, graphics::SurfaceOf(owner), [&](Answer given) { answer = std::move(given); });
    RunModalLoop(disableOwner ? owner : HWND{}, [&] { return answer || !IsWindow(owner); });
    // An answer that did arrive is dropped if the owner went meanwhile.
    return answer && IsWindow(owner) ? std::move(*answer) : Answer{};
}

}  // namespace

void SetPrompter(display::Prompter* prompter) {
    g_prompter = prompter;
}

void TrackPopupMenu(const Menu& menu, CPoint where, HWND owner) {
    std::vector<display::MenuEntry> entries;
    // Entries without text get command 0, the same value as Await's empty answer, so neither leads
    // to a message.
    for (const MenuItem& item : menu.items)
        entries.push_back({item.text.empty() ? 0 : item.command, item.text, item.enabled});
    if (entries.empty())
        return;
    const int command = Await<int>(owner, false, [&](auto& prompter, auto* surface, auto done) {
        return prompter.AskMenu(surface, where, entries, done);
    });
    if (command != 0)
        PostMessage(owner, WM_COMMAND, static_cast<WPARAM>(command));
}

std::optional<std::string> GetSaveFileName(HWND owner, const SaveQuestion& question) {
    auto path = Await<std::string>(owner, true, [&](auto& prompter, auto* surface, auto done) {
        return prompter.AskSavePath(surface, question, done);
    });
    return path.empty() ? std::nullopt : std::optional(std::move(path));
}

std::unique_ptr<CPrintDC> ChoosePrinter(HWND owner) {
    auto printer = Await<std::unique_ptr<display::Printer>>(
        owner, true, [](auto& prompter, auto* surface, auto done) {
            return prompter.AskPrinter(surface, done);
        });
    return printer ? std::make_unique<CPrintDC>(std::move(printer)) : nullptr;
}

}  // namespace marquent
