#include "platform/graphics/beep.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/system/descriptor.h"
#include "platform/system/message_box.h"
#include "testing/terminal.h"

namespace marquent {
namespace {

// Without a screen, the bell rings only where somebody may hear it: a log keeps no bells.
TEST(MessageBeep, RingsTheTerminalsBellWithoutAScreenAndNothingElse) {
    {
        StandardErrorTerminal terminal;
        MessageBeep(0);
        MessageBeep(MB_ICONSTOP);
        EXPECT_EQ(terminal.Take(), "\a\a");
    }
    std::array<int, 2> pipe{};
    ASSERT_EQ(::pipe2(pipe.data(), O_NONBLOCK), 0);
    const Descriptor reader(pipe[0]), writer(pipe[1]), previous(::dup(STDERR_FILENO));
    ::dup2(writer.Get(), STDERR_FILENO);
    MessageBeep(0);
    ::dup2(previous.Get(), STDERR_FILENO);
    char byte = 0;
    EXPECT_EQ(::read(reader.Get(), &byte, 1), -1);
}

}  // namespace
}  // namespace marquent
