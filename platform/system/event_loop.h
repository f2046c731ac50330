// What lies below window messages: calls that are due at a time or when a descriptor is readable,
// and the one place where the process sleeps.
//
// A callback runs as the task that set it up. It may destroy the object that it was given to.
#pragma once

#include <poll.h>

#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "platform/system/clock.h"

namespace marquent {

using Condition = std::function<bool()>;

// Calls a function once, after a delay, unless it is cancelled or destroyed first. Calls that are
// due at the same time run in the order in which they were made.
class ScheduledCall {
public:
    ScheduledCall() = default;
    ScheduledCall(Duration delay, std::function<void()> call);
    ScheduledCall(ScheduledCall&& other) noexcept : m_key(std::exchange(other.m_key, {})) {}
    ScheduledCall& operator=(ScheduledCall&& other) noexcept {
        Cancel();
        m_key = std::exchange(other.m_key, {});
        return *this;
    }
    ~ScheduledCall() { Cancel(); }

    bool IsPending() const;
    void Cancel();

private:
    std::pair<Instant, std::uint64_t> m_key{};
};

// Calls a function at every turn of the loop at which the descriptor is readable or has hung up.
// The function must read, or end the watch, or the loop will not sleep.
class DescriptorWatch {
public:
    DescriptorWatch() = default;
    DescriptorWatch(int fd, std::function<void()> onReadable);
    DescriptorWatch(DescriptorWatch&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}
    DescriptorWatch& operator=(DescriptorWatch&& other) noexcept {
        Cancel();
        m_id = std::exchange(other.m_id, 0);
        return *this;
    }
    ~DescriptorWatch() { Cancel(); }

    void Cancel();

private:
    std::uint64_t m_id = 0;
};

// One turn: sleeps until the deadline, a scheduled call or a descriptor is due, and runs the
// callbacks that are. Returns false, at once, if nothing could ever end the sleep.
bool WaitForEvents(Instant deadline);

// Takes turns until the condition holds (true) or the time is up (false). No window message is
// delivered meanwhile: this is the wait of a blocking call.
bool WaitForIo(const Condition& done, Duration limit);

// Sleeps as poll(2) does, and sets each revents; the limit may be kForever. It may return early.
using Sleeper = std::function<void(std::span<pollfd> descriptors, Duration limit)>;

// Lets the display do the sleeping, so that its own events are served. Empty restores poll. On a
// virtual clock it is called with a limit of zero. It may be entered again from within itself.
void SetSleeper(Sleeper sleeper);

}  // namespace marquent
