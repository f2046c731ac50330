#include "cli/output.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

#include "platform/system/text.h"

namespace marquent::cli {
namespace {

// A line that wrapped could not be taken back.
constexpr size_t kProgressWidth = 78;

bool progressIsShown = false;

void ShowTitle(HWND window, WindowChange change) {
    if (change != WindowChange::Text || (GetWindowStyle(window) & WS_CHILD) ||
        !IsTaskRunning(GetWindowTask(window)) || !::isatty(STDERR_FILENO))
        return;
    ClearProgressLine();
    std::fputs(EscapeControls(GetWindowText(window)).substr(0, kProgressWidth).c_str(), stderr);
    progressIsShown = true;
}

}  // namespace

void PrintRow(const std::vector<std::string>& cells) {
    std::vector<std::string> escaped;
    escaped.reserve(cells.size());
    for (const std::string& cell : cells)
        escaped.push_back(EscapeControls(cell));
    ClearProgressLine();
    std::puts(Join(escaped, "\t").c_str());
}

void PrintError(std::string_view text) {
    ClearProgressLine();
    // Where both streams go to one place, an error must not land in the middle of a row.
    std::fflush(stdout);
    std::fprintf(stderr, "marquent: %.*s\n", static_cast<int>(text.size()), text.data());
}

ExitStatus Fail(std::string_view text) {
    PrintError(text);
    return ExitStatus::Failed;
}

ProgressLine::ProgressLine() : m_observer(ShowTitle) {}

ProgressLine::~ProgressLine() {
    ClearProgressLine();
}

void ClearProgressLine() {
    if (std::exchange(progressIsShown, false))
        std::fputs("\r\033[K", stderr);
}

}  // namespace marquent::cli
