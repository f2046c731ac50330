// What the command prints: results on standard output, everything else on standard error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "platform/system/window.h"

namespace marquent::cli {

// One line of tab-separated cells, with control characters escaped. Also for the header line.
void PrintRow(const std::vector<std::string>& cells);

// "marquent: text".
void PrintError(std::string_view text);

// Prints the error; for `return Fail(...)`.
ExitStatus Fail(std::string_view text);

// While it lives, and standard error is a terminal, the titles that programs give their top-level
// windows are shown there on one line, which other output pushes aside.
class ProgressLine {
public:
    ProgressLine();
    ~ProgressLine();

private:
    WindowObserver m_observer;
};

void ClearProgressLine();

}  // namespace marquent::cli
