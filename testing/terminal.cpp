/*
 * Puts one end of a new pseudo-terminal, m_line, in the place of standard error, and lets Take
 * read from the other end, m_terminal, what was written. The old standard error is duplicated
 * first, so that the destructor can put it back.
 */
#include "testing/terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

namespace marquent {

StandardErrorTerminal::StandardErrorTerminal()
    : m_terminal(::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK)), m_previous(::dup(STDERR_FILENO)) {
    EXPECT_TRUE(m_terminal && ::grantpt(m_terminal.Get()) == 0 &&
                ::unlockpt(m_terminal.Get()) == 0);
    m_line = Descriptor(::open(::ptsname(m_terminal.Get()), O_RDWR | O_NOCTTY));
    // What is written arrives as it was, without a carriage return before each line end.
    termios settings{};
    ::tcgetattr(m_line.Get(), &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(m_line.Get(), TCSANOW, &settings);
    // What is still buffered belongs to the old standard error and must go out before the swap.
    std::fflush(stderr);
    EXPECT_EQ(::dup2(m_line.Get(), STDERR_FILENO), STDERR_FILENO);
}

StandardErrorTerminal::~StandardErrorTerminal() {
    std::fflush(stderr);
    ::dup2(m_previous.Get(), STDERR_FILENO);
}

std::string StandardErrorTerminal::Take() {
    std::string text;
    std::array<char, 256> buffer{};
    // The terminal was opened with O_NONBLOCK, so read fails once it is drained and ends the loop
    // instead of waiting.
    for (ssize_t size; (size = ::read(m_terminal.Get(), buffer.data(), buffer.size())) > 0;)
        text.append(buffer.data(), static_cast<size_t>(size));
    return text;
}

}  // namespace marquent
