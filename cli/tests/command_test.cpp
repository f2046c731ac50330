// The command as a process: its options, its signals, and `run`.
#include <gmock/gmock.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

#include "platform/system/text.h"
#include "testing/peers/command.h"
#include "testing/platform_test.h"

namespace marquent {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs the built command as a child process in the real world instead of a simulated one. The
// member directory is initialised after the base class, whose PlatformDirectory it needs, and
// before the constructor body creates it.
class CommandTest : public PlatformTest {
protected:
    CommandTest() : PlatformTest(World::Real) { fs::create_directories(directory); }

    // Longer than a socket's address can be.
    const fs::path directory = PlatformDirectory() / std::string(120, 'd');

    std::vector<std::string> Courier(const std::string& name) const {
        return MarquentCommand({"--dir", directory, "run", "courier", name});
    }
};

// Status 2 stands for a command line that is refused, 1 for a program that could not be run, and 0
// for an answer that was asked for.
TEST_F(CommandTest, SaysWhatIsWrongWithItsArguments) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    } cases[] = {
        {{"--version"}, 0, "marquent 1."},
        {{"--help"}, 0, "  simulate "},
        {{"run", "--help"}, 0, "run PROGRAM"},
        {{}, 2, "no command given"},
        {{"--dir"}, 2, "needs a directory"},
        {{"--demo", "--dir", "x", "run"}, 2, "cannot go with it"},
        {{"--dir", "no-such-folder", "run"}, 2, "--dir names no folder: no-such-folder"},
        {{"--dir", "/dev/null", "run"}, 2, "--dir names no folder: /dev/null"},
        {{"--verbose", "run"}, 2, "unknown option --verbose"},
        {{"fly"}, 2, "unknown command fly"},
        {{"--dir", directory, "run"}, 2, "which program?"},
        {{"--dir", directory, "run", "courier", "-rtop secret"}, 2, "-r holds a blank"},
        {{"--dir", directory, "run", "/bin/true"}, 1, "there is no program"},
        {{"--dir", directory, "run", "courier", "decline"}, 1, "courier did not start"},
        {{"--dir", directory, "run", "hubscan"}, 1, "'marquent hubscan --help' lists its switches"},
    };
    for (const auto& c : cases) {
        const ProcessResult result = RunMarquent(c.arguments);
        EXPECT_EQ(result.status, c.status) << Join(c.arguments, " ");
        EXPECT_THAT(result.output, HasSubstr(c.says));
        // Checked for every row, though only the "-rtop secret" row can break it: the complaint
        // about -r must not repeat the value that was typed.
        EXPECT_THAT(result.output, Not(HasSubstr("secret")));
    }
}

TEST_F(CommandTest, ASecondRunStartsInsideTheFirstAndASignalClosesBoth) {
    {
        // This process is gone at the end of the block, yet its socket file must remain. The next
        // run has to cope with that leftover and still count itself as instance 1.
        ChildProcess killed(Courier("killed"));
        ASSERT_TRUE(killed.WaitForOutput("killed is instance 1"));
    }
    // The folder's name alone has 120 characters, while a Unix socket address on Linux has 108
    // bytes for the path, so this full path does not fit into one.
    const fs::path socket = directory / "marquent.sock";
    ASSERT_TRUE(fs::exists(socket));

    ChildProcess first(Courier("first"));
    ASSERT_TRUE(first.WaitForOutput("first is instance 1"));
    // Exactly 0600: no other user may connect to the running instance.
    EXPECT_EQ(fs::status(socket).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // A failed request must leave the first run untouched; the steps below depend on it still
    // being up.
    const ProcessResult missing = RunMarquent({"--dir", directory, "run", "nosuch"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.output, HasSubstr("there is no program nosuch"));

    ChildProcess second(Courier("second"));
    // The line is awaited in the output of first, not of second: that is what shows the program
    // running inside the first process.
    ASSERT_TRUE(first.WaitForOutput("second is instance 2"));
    // Only first gets the signal. The second command must then finish by itself with status 0, and
    // both programs report their end through first.
    first.Signal(SIGTERM);
    EXPECT_EQ(second.Finish().status, 0);
    const ProcessResult result = first.Finish();
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.output, HasSubstr("first has ended"));
    EXPECT_THAT(result.output, HasSubstr("second has ended"));
    EXPECT_FALSE(fs::exists(socket));
}

// The switch's requests go to a socket of this test, which never answers them.
TEST_F(CommandTest, ASignalEndsASwitchReadThatWaitsForAnAnswer) {
    const Descriptor agent(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    // Port 0 lets the kernel choose a free port. getsockname writes the choice back into address,
    // from where it goes into the INI file.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    ASSERT_EQ(::bind(agent.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t size = sizeof address;
    ASSERT_EQ(::getsockname(agent.Get(), reinterpret_cast<sockaddr*>(&address), &size), 0);
    WriteFile("TARSIK.INI",
              Format("[Marquent]\nSnmpPort=%d\nDefaultTimeOut=20\n", ntohs(address.sin_port)));

    for (const int signal : {SIGINT, SIGTERM}) {
        ChildProcess command(
            MarquentCommand({"--dir", PlatformDirectory(), "switch", "127.0.0.1"}));
        pollfd asked{.fd = agent.Get(), .events = POLLIN, .revents = 0};
        // Waiting for the request makes sure that the signal arrives while the command is waiting
        // for its answer and not while it is still starting.
        ASSERT_EQ(::poll(&asked, 1, 60'000), 1);
        char datagram[1500];
        // Takes the request out of the socket; left there, it would satisfy the poll of the
        // SIGTERM round before that command had asked anything.
        ASSERT_GT(::recv(agent.Get(), datagram, sizeof datagram, 0), 0);
        const Instant signalled = Now();
        command.Signal(signal);
        const ProcessResult result = command.Finish();
        EXPECT_EQ(result.status, 1);
        EXPECT_THAT(result.output,
                    HasSubstr("interrupted while reading the hardware of 127.0.0.1"));
        EXPECT_LT(Now() - signalled, std::chrono::seconds(2));
    }
}

// As behind `| head`: the reader has gone before the results come.
TEST_F(CommandTest, AReaderThatHasGoneEndsTheRunQuietlyAndLeavesNoScratchFiles) {
    int pipe[2];
    // With the reading end closed at once, every write to the other end fails. The descriptors are
    // not close-on-exec, so the shell inherits the writing end.
    ASSERT_EQ(::pipe(pipe), 0);
    ::close(pipe[0]);
    const fs::path scratch = PlatformDirectory() / "tmp";
    fs::create_directory(scratch);
    std::vector<std::string> command = MarquentCommand({"--demo", "switch"});
    // The last "sh" becomes $0, so "$@" is exactly the command. Because of exec the status is the
    // command's own, and since its stdout goes to the pipe, the empty output expected below means
    // that it did not complain either.
    command.insert(command.begin(), {"sh", "-c", Format("exec \"$@\" >&%d", pipe[1]), "sh"});
    const ProcessResult result = ChildProcess(command, {"TMPDIR=" + scratch.native()}).Finish();
    ::close(pipe[1]);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_TRUE(fs::is_empty(scratch));
}

TEST_F(CommandTest, AnIdleProgramOnlySleepsBetweenItsTimers) {
    const std::string trace = PlatformDirectory() / "calls";
    std::vector<std::string> command = Courier("tick");
    command.insert(command.begin(), {"strace", "-o", trace});
    // The leak checker cannot work under a tracer.
    const ProcessResult result = ChildProcess(command, {"ASAN_OPTIONS=detect_leaks=0"}).Finish();
    if (result.output.find("PTRACE") != std::string::npos)
        GTEST_SKIP() << "processes cannot be traced here";
    ASSERT_EQ(result.status, 0) << result.output;

    // The program writes a line at its second tick and another at its twelfth.
    const std::string calls = ReadFile(trace).value();
    // strace prints a newline as backslash and n, hence the doubled backslash. The slice runs from
    // the end of the line for tick 2 to the start of the line for tick 12, so neither write is in
    // it.
    const size_t from = calls.find('\n', calls.find("tick 2\\n"));
    const size_t to = calls.rfind('\n', calls.find("tick 12\\n"));
    size_t sleeps = 0;
    for (const std::string& call : SplitList(calls.substr(from, to - from), "\n")) {
        // Where the kernel offers no clock in user space, reading it shows too. The sanitizer maps
        // memory when it likes.
        sleeps += call.starts_with("ppoll(");
        EXPECT_THAT(call, ::testing::ContainsRegex("^(ppoll|clock_gettime|mmap)\\("));
    }
    // One sleep leads to each of the ticks 3 to 12, which makes 10. More would mean needless
    // wake-ups.
    EXPECT_EQ(sleeps, 10U);
}

}  // namespace
}  // namespace marquent
