#include "cli/session.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "cli/command.h"
#include "cli/output.h"
#include "host/tarsik/tarsik.h"
#include "platform/system/text.h"

namespace marquent::cli {
namespace {

constexpr auto kTimeToClose = std::chrono::seconds(5);

bool interrupted = false;

sigset_t StopSignals() {
    sigset_t signals;
    ::sigemptyset(&signals);
    ::sigaddset(&signals, SIGINT);
    ::sigaddset(&signals, SIGTERM);
    return signals;
}

// A reader that has gone away also ends the run as a stop signal does. Blocked, the signal never
// kills the process before its programs are closed and its scratch files removed: writes fail.
sigset_t WatchedSignals() {
    sigset_t signals = StopSignals();
    ::sigaddset(&signals, SIGPIPE);
    return signals;
}

}  // namespace

Session::Session() {
    const sigset_t signals = WatchedSignals();
    m_signals = Descriptor(::signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC));
    if (m_signals) {
        ::sigprocmask(SIG_BLOCK, &signals, nullptr);
        m_watch = DescriptorWatch(m_signals.Get(), [this] { OnSignal(); });
    }
    SetMessageBoxHandler([](const MessageBoxRequest& box) {
        ClearProgressLine();
        std::fflush(stdout);
        return PrintMessageBox(box);
    });
}

Session::~Session() {
    BroadcastShutdown();
    RunUntil([] { return RunningTasks().empty(); }, kTimeToClose);
    for (const HTASK task : RunningTasks())
        EndTask(task);
    RunPending();
}

void Session::OnSignal() {
    signalfd_siginfo signal{};
    if (::read(m_signals.Get(), &signal, sizeof signal) != sizeof signal)
        return;
    interrupted = true;
    BroadcastShutdown();
    const sigset_t signals = StopSignals();
    ::sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

SignalsEndProcess::SignalsEndProcess() {
    const sigset_t signals = StopSignals();
    ::sigprocmask(SIG_UNBLOCK, &signals, &m_previous);
}

SignalsEndProcess::~SignalsEndProcess() {
    ::sigprocmask(SIG_SETMASK, &m_previous, nullptr);
}

bool Interrupted() {
    return interrupted;
}

bool CheckSwitches(const std::vector<std::string>& switches) {
    const auto split = std::ranges::find_if(switches, [](const std::string& each) {
        return each.find_first_of(" \t\r\n") != std::string::npos;
    });
    // The rest of the switch may be a community.
    if (split != switches.end())
        PrintError("the value of " + EscapeControls(split->substr(0, 2)) + " holds a blank");
    return split == switches.end();
}

std::string WhyNotStarted(std::string_view program, const ExecResult& result, bool saidWhy) {
    if (result.status == ExecStatus::NotFound)
        return "there is no program " + EscapeControls(program);
    std::string why = EscapeControls(program) + " did not start";
    // A server refuses switches that it cannot use without saying why: point at its own.
    if (!saidWhy && FindCommand(program) != nullptr)
        why += "; 'marquent " + std::string(program) + " --help' lists its switches";
    return why;
}

ExecResult StartServer(std::string_view program, const std::vector<std::string>& switches) {
    if (!CheckSwitches(switches))
        return {ExecStatus::Declined, {}};
    // What a server says at its start, such as that its translator failed, comes in message boxes.
    bool saidWhy = false;
    MessageBoxHandler usual;
    usual = SetMessageBoxHandler([&](const MessageBoxRequest& box) {
        saidWhy = true;
        return usual ? usual(box) : PrintMessageBox(box);
    });
    const ExecResult result = WinExec(program, Join(switches, " "), SW_SHOWMINNOACTIVE);
    SetMessageBoxHandler(std::move(usual));
    if (!result)
        PrintError(WhyNotStarted(program, result, saidWhy));
    return result;
}

bool RunServerUntil(HTASK server, const Condition& done) {
    RunUntil([&] { return done() || !IsTaskRunning(server); });
    // What a server posted just before its end may still be in the queue.
    if (!done())
        RunPending();
    return done();
}

std::string SwitchValue(const std::vector<std::string>& switches, std::string_view name) {
    for (const std::string& each : switches) {
        if (each.starts_with(name))
            return each.substr(name.size());
    }
    return {};
}

}  // namespace marquent::cli
