/*
 * Starts a program with both output streams on one pipe and gathers what it writes through the
 * event loop. OnOutput closes the pipe at its end, and the waits take that as the sign that no
 * more will come. Finish reaps the child and clears its id, after which Signal and the destructor
 * leave it alone.
 */
#include "testing/peers/child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <system_error>

namespace marquent {
namespace {

constexpr int kCannotStart = 127;

[[noreturn]] void BecomeChild(std::vector<std::string>& command,
                              std::vector<std::string>& environment, int output) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The signal mask survives execvp, so a signal blocked in this process would stay blocked in
    // the program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The copies made by dup2 lack the close-on-exec flag, so they stay open in the program while
    // the original ends close.
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);

    // The daemons and `ip` lie where an ordinary user's path does not lead.
    const char* path = getenv("PATH");
    environment.push_back("PATH=" + std::string(path ? path : "/usr/bin") + ":/usr/sbin:/sbin");
    // putenv keeps the pointer and does not copy, so the vector must not change after this loop.
    for (std::string& entry : environment)
        putenv(entry.data());
    std::vector<char*> arguments;
    arguments.reserve(command.size() + 1);
    for (std::string& word : command)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    // Standard error already leads to the pipe, so the reason ends up in the child's output.
    std::perror(arguments[0]);
    _exit(kCannotStart);
}

Duration ToDuration(const timeval& time) {
    return std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec);
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> command, std::vector<std::string> environment) {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    m_pipe = Descriptor(ends[0]);
    // The parent's copy closes when the constructor returns. If it stayed open, the pipe would not
    // end with the child.
    const Descriptor childsEnd(ends[1]);
    m_id = fork();
    if (m_id < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (m_id == 0)
        BecomeChild(command, environment, childsEnd.Get());
    m_watch = DescriptorWatch(m_pipe.Get(), [this] { OnOutput(); });
}

ChildProcess::~ChildProcess() {
    if (m_id > 0) {
        Signal(SIGKILL);
        waitpid(m_id, nullptr, 0);
    }
}

bool ChildProcess::WaitForOutput(std::string_view text, Duration limit) {
    const auto seen = [&] { return m_output.find(text) != std::string::npos; };
    WaitForIo([&] { return seen() || !m_pipe; }, limit);
    // Looked up again because the wait also stops when the pipe closes or the time is up.
    return seen();
}

void ChildProcess::Signal(int signal) const {
    if (m_id > 0)
        kill(m_id, signal);
}

ProcessResult ChildProcess::Finish(Duration limit) {
    if (!WaitForIo([this] { return !m_pipe; }, limit))
        Signal(SIGKILL);
    int status = 0;
    rusage usage{};
    // The id is cleared as the child is reaped, since the system may then give the number to
    // another process, which the destructor must not kill.
    const bool reaped = m_id > 0 && wait4(std::exchange(m_id, 0), &status, 0, &usage) > 0;
    return {.status = reaped && WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            .output = m_output,
            .wallTime = Now() - m_start,
            .cpuTime = ToDuration(usage.ru_utime) + ToDuration(usage.ru_stime),
            .peakKilobytes = static_cast<size_t>(usage.ru_maxrss)};
}

void ChildProcess::OnOutput() {
    std::array<char, 16384> text;
    const ssize_t count = read(m_pipe.Get(), text.data(), text.size());
    if (count > 0) {
        m_output.append(text.data(), static_cast<size_t>(count));
    } else if (count == 0 || errno != EINTR) {
        // Reached at the end of the output or on a real error; an interrupted read leaves the
        // watch in place to try again.
        m_watch.Cancel();
        m_pipe.Close();
    }
}

std::vector<std::string> InNamespace(const std::string& name, std::vector<std::string> command) {
    if (!name.empty())
        command.insert(command.begin(), {"ip", "netns", "exec", name});
    return command;
}

}  // namespace marquent
