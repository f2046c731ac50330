// Other programs, run beside a test or a benchmark. The waits here turn the event loop, so that a
// simulated network in this process keeps answering; they need the real clock.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/system/descriptor.h"
#include "platform/system/event_loop.h"

namespace marquent {

struct ProcessResult {
    int status = -1;     // its exit status; -1 if it was killed, 127 if it could not be started
    std::string output;  // standard output and standard error
    Duration wallTime{};
    Duration cpuTime{};
    size_t peakKilobytes = 0;  // never below what this process held when it started the child
};

// The child is killed at the end of the scope, and when this process dies.
class ChildProcess {
public:
    static constexpr Duration kPatience = std::chrono::seconds(120);

    // `environment` holds NAME=VALUE entries to add. Throws std::system_error.
    explicit ChildProcess(std::vector<std::string> command,
                          std::vector<std::string> environment = {});
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    const std::string& Output() const { return m_output; }
    // False if the child ends, or the time is up, before its output holds the text.
    bool WaitForOutput(std::string_view text, Duration limit = kPatience);
    void Signal(int signal) const;
    // Waits for the child's end, and kills it when the time is up. Call it once.
    ProcessResult Finish(Duration limit = kPatience);

private:
    void OnOutput();

    Instant m_start = Now();
    pid_t m_id = 0;
    Descriptor m_pipe;
    DescriptorWatch m_watch;
    std::string m_output;
};

// The command as run inside a namespace made by `ip netns add`; unchanged for an empty name.
std::vector<std::string> InNamespace(const std::string& name, std::vector<std::string> command);

}  // namespace marquent
