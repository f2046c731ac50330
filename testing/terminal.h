// For a test of what a program does on a terminal.
#pragma once

#include <string>

#include "platform/system/descriptor.h"

namespace marquent {

// While it lives, standard error is a terminal of its own.
class StandardErrorTerminal {
public:
    StandardErrorTerminal();
    ~StandardErrorTerminal();
    StandardErrorTerminal(const StandardErrorTerminal&) = delete;
    StandardErrorTerminal& operator=(const StandardErrorTerminal&) = delete;

    // What has been written to it since the last call.
    std::string Take();

private:
    Descriptor m_terminal;
    Descriptor m_line;
    Descriptor m_previous;
};

}  // namespace marquent
