/*
 * Runs callbacks when their time comes or their descriptor becomes readable. Each turn finds the
 * earliest due time, sleeps until then or until a descriptor wakes it, serves the descriptors, and
 * then runs the calls that are due. On a virtual clock the sleep is replaced by a jump in time.
 * Calls and watches live in tables under ids, and their owners hold just the key, so callbacks may
 * add or cancel entries while a turn is running.
 */
#include "platform/system/event_loop.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/system/internal.h"
#include "platform/system/module.h"

namespace marquent {
namespace {

struct Call {
    std::function<void()> function;
    HTASK task;
};

struct Watch {
    int fd;
    std::shared_ptr<const Call> call;  // shared, so that it can end its own watch
};

struct Loop {
    // Ordered by time and then by id, so calls for the same instant run in the order they were
    // made.
    std::map<std::pair<Instant, std::uint64_t>, Call> calls;
    std::map<std::uint64_t, Watch> watches;
    // Ids start at 1, which leaves 0 to mean that an owner holds nothing.
    std::uint64_t lastId = 0;
    // Goes up when something happens during a turn, so that a virtual clock knows not to jump yet.
    std::uint64_t activity = 0;
    Sleeper sleeper;
};

Loop& TheLoop() {
    return detail::Instance<Loop>();
}

void Run(const Call& call) {
    const detail::TaskScope scope(call.task);
    call.function();
}

Instant NextCallDue() {
    const auto& calls = TheLoop().calls;
    return calls.empty() ? kNever : calls.begin()->first.first;
}

// Calls that these make for the same instant wait for the next turn.
void RunDueCalls() {
    Loop& loop = TheLoop();
    // A call made from here on has a higher id, so even if it is due at this very instant it sorts
    // after last.
    const std::pair last(Now(), loop.lastId);
    while (!loop.calls.empty() && loop.calls.begin()->first <= last)
        Run(loop.calls.extract(loop.calls.begin()).mapped());
}

void Sleep(std::span<pollfd> descriptors, Duration limit) {
    // Works on a copy, so the sleeper may be replaced while it runs.
    if (const Sleeper sleeper = TheLoop().sleeper) {
        sleeper(descriptors, limit);
    } else if (!descriptors.empty() || limit > Duration::zero()) {
        // A limit of 2,500,000 microseconds becomes 2 seconds and 500,000,000 nanoseconds.
        const timespec time{limit / std::chrono::seconds(1),
                            std::chrono::nanoseconds(limit % std::chrono::seconds(1)).count()};
        ::ppoll(descriptors.data(), descriptors.size(), limit == kForever ? nullptr : &time,
                nullptr);
    }
}

void ServeDescriptors(Duration limit) {
    Loop& loop = TheLoop();
    std::vector<pollfd> descriptors;
    std::vector<std::uint64_t> ids;
    descriptors.reserve(loop.watches.size());
    ids.reserve(loop.watches.size());
    for (const auto& [id, watch] : loop.watches) {
        descriptors.push_back({watch.fd, POLLIN, 0});
        ids.push_back(id);
    }

    Sleep(descriptors, limit);

    for (size_t i = 0; i < ids.size(); ++i) {
        // The watch is looked up again because an earlier callback in this loop may have ended it.
        const auto watch = descriptors[i].revents ? loop.watches.find(ids[i]) : loop.watches.end();
        if (watch != loop.watches.end()) {
            ++loop.activity;
            // The extra reference keeps the function alive if it cancels its own watch.
            Run(*std::shared_ptr(watch->second.call));
        }
    }
}

}  // namespace

void detail::NoteActivity() {
    ++TheLoop().activity;
}

ScheduledCall::ScheduledCall(Duration delay, std::function<void()> call)
    : m_key(After(delay), ++TheLoop().lastId) {
    TheLoop().calls.emplace(m_key, Call{std::move(call), GetCurrentTask()});
}

bool ScheduledCall::IsPending() const {
    return TheLoop().calls.contains(m_key);
}

void ScheduledCall::Cancel() {
    // The function is destroyed only once it is out of the table, since it may own other calls.
    if (m_key.second != 0)
        TheLoop().calls.extract(std::exchange(m_key, {}));
}

DescriptorWatch::DescriptorWatch(int fd, std::function<void()> onReadable)
    : m_id(++TheLoop().lastId) {
    TheLoop().watches.emplace(
        m_id, Watch{fd, std::make_shared<Call>(Call{std::move(onReadable), GetCurrentTask()})});
}

void DescriptorWatch::Cancel() {
    if (m_id != 0)
        TheLoop().watches.extract(std::exchange(m_id, 0));
}

bool WaitForEvents(Instant deadline) {
    Loop& loop = TheLoop();
    const Instant due = std::min(deadline, NextCallDue());
    if (due == kNever) {
        // With no deadline, call, watch or sleeper, nothing could end the sleep.
        if (loop.watches.empty() && !loop.sleeper)
            return false;
        ServeDescriptors(kForever);
    } else if (VirtualClock* clock = VirtualClock::Current()) {
        const std::uint64_t activity = loop.activity;
        ServeDescriptors(Duration::zero());
        // Time moves only after an idle turn. The due time is read again, since a sleeper may have
        // scheduled an earlier call meanwhile.
        if (loop.activity == activity)
            clock->AdvanceTo(std::min(due, NextCallDue()));
    } else {
        // The due time may already have passed, and a negative limit must not reach the sleep.
        ServeDescriptors(std::max(due - Now(), Duration::zero()));
    }
    RunDueCalls();
    return true;
}

bool WaitForIo(const Condition& done, Duration limit) {
    const Instant deadline = After(limit);
    // Testing first means that a condition which already holds costs no turn. Otherwise even a
    // limit of zero takes one.
    if (done())
        return true;
    while (WaitForEvents(deadline)) {
        if (done())
            return true;
        // Tested after the condition, so success in the last turn still counts.
        if (Now() >= deadline)
            break;
    }
    return false;
}

void SetSleeper(Sleeper sleeper) {
    TheLoop().sleeper = std::move(sleeper);
}

}  // namespace marquent
