// The host's part in a run: signals, and the start and end of server programs.
#pragma once

#include <csignal>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/descriptor.h"
#include "platform/system/event_loop.h"
#include "platform/system/module.h"

namespace marquent::cli {

// While it lives, SIGINT and SIGTERM broadcast the shutdown message; a second signal ends the
// process. So does SIGPIPE, which never ends it. Its end closes whatever programs still run.
// main() holds one around every command.
class Session {
public:
    Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

private:
    void OnSignal();

    Descriptor m_signals;
    DescriptorWatch m_watch;
};

// For a wait outside the message loop, such as a prompt: meanwhile the signals act as usual.
class SignalsEndProcess {
public:
    SignalsEndProcess();
    SignalsEndProcess(const SignalsEndProcess&) = delete;
    SignalsEndProcess& operator=(const SignalsEndProcess&) = delete;
    ~SignalsEndProcess();

private:
    sigset_t m_previous{};
};

// Whether a signal has asked the command to stop.
bool Interrupted();

// False, with an error printed, if a switch has a blank in it: a server would read it as two.
bool CheckSwitches(const std::vector<std::string>& switches);

// `saidWhy`: the program has given its own reason, in a message box.
std::string WhyNotStarted(std::string_view program, const ExecResult& result, bool saidWhy);

// Starts a server with the switches as its command line. If it does not start, an error has been
// printed.
ExecResult StartServer(std::string_view program, const std::vector<std::string>& switches);

// Runs the message loop until the condition holds (true), or else the server has ended.
bool RunServerUntil(HTASK server, const Condition& done);

// The value of a server's switch, such as "-n"; empty if it is not there.
std::string SwitchValue(const std::vector<std::string>& switches, std::string_view name);

}  // namespace marquent::cli
