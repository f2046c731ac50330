/*
 * Queues messages, calls and timer ticks for windows and delivers them one at a time, as the task
 * the window belongs to. PostMessage and PostCall add to the single queue in PostOffice; Pump, the
 * loop behind RunUntil, RunFor and WaitForMessage, alternates a round of deliveries with a wait
 * for events. A handler may start such a wait itself, so the queue, the timers and the windows can
 * change during a delivery, and an entry leaves the queue before it is run. A task inside
 * WaitForMessage has its entries held back while those of other tasks go on.
 */
#include "platform/system/message.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

#include "platform/system/internal.h"
#include "platform/system/text.h"
#include "platform/system/window_table.h"

namespace marquent {
namespace {

constexpr size_t kFirstRegisteredMessage = 0xC000;

struct QueuedMessage {
    MSG message;
    HTASK task;
    Discard discard;
    std::function<void()> call;  // in place of the message
};
using Queue = std::deque<QueuedMessage>;

struct Timer {
    Duration period;
    Instant due;
    ScheduledCall tick;
    // True from the posting of a WM_TIMER until it leaves the queue; ticks in between post
    // nothing.
    bool messageWaits = false;
};
using TimerKey = std::pair<HWND, WORD>;

struct PostOffice {
    Queue queue;
    std::vector<HTASK> heldTasks;  // those inside WaitForMessage
    std::map<TimerKey, Timer> timers;
    std::unordered_map<std::string, WORD> registered;
};

PostOffice& Office() {
    return detail::Instance<PostOffice>();
}

template <class Predicate>
Queue::iterator FindQueued(Predicate matches) {
    return std::ranges::find_if(Office().queue, matches);
}

template <class Predicate>
std::optional<MSG> TakeFirst(Predicate matches) {
    PostOffice& office = Office();
    const auto found = FindQueued(matches);
    if (found == office.queue.end())
        return std::nullopt;
    const MSG message = found->message;
    office.queue.erase(found);
    // Once its WM_TIMER is out of the queue the timer may post again, even while the handler for
    // this one still runs.
    if (message.message == WM_TIMER) {
        if (const auto timer = office.timers.find({message.hwnd, message.wParam});
            timer != office.timers.end())
            timer->second.messageWaits = false;
    }
    return message;
}

bool IsDeliverable(const QueuedMessage& queued) {
    const std::vector<HTASK>& held = Office().heldTasks;
    return std::ranges::find(held, queued.task) == held.end();
}

bool HasDeliverable() {
    return FindQueued(IsDeliverable) != Office().queue.end();
}

bool DeliverNext() {
    const auto next = FindQueued(IsDeliverable);
    if (next == Office().queue.end())
        return false;
    if (!next->call) {
        DispatchMessage(*TakeFirst(IsDeliverable));
        return true;
    }
    // Moved out and erased first, since the call may post or wait, which would make the iterator
    // invalid.
    const QueuedMessage queued = std::move(*next);
    Office().queue.erase(next);
    const detail::TaskScope scope(queued.task);
    queued.call();
    return true;
}

// Delivers no more messages than wait now, so that a window that keeps posting to itself cannot
// starve the sockets and the timers.
void DeliverRound(const Condition& stop) {
    detail::ReapModules();
    // With three entries waiting, each of which posts another, three are delivered and three
    // remain for the next round.
    for (size_t budget = Office().queue.size(); budget > 0 && !stop(); --budget) {
        if (!DeliverNext())
            return;
        detail::ReapModules();
    }
}

// Unless the condition holds first, this polls for events at least once, even with a limit of
// zero. While messages can be delivered, the wait is given the present time instead of the
// deadline.
void Pump(const Condition& done, Duration limit) {
    const Instant deadline = After(limit);
    const Condition stop = [&] { return done() || detail::IsTaskEnding(GetCurrentTask()); };
    for (bool polled = false;; polled = true) {
        DeliverRound(stop);
        if (stop())
            return;
        const bool busy = HasDeliverable();
        const Instant now = Now();
        if (polled && (busy ? now > deadline : now >= deadline))
            return;
        if (!WaitForEvents(busy ? now : deadline))
            return;
    }
}

void ScheduleTick(const TimerKey& key, Timer& timer) {
    // Ticks keep their rhythm, but those that were slept through are not made up for.
    const Instant now = Now();
    // With a period of 100, a tick due at 1100 that runs at 1130 makes the next one due at 1200;
    // if it runs only at 1250, the next is due at 1350.
    timer.due = timer.due + timer.period > now ? timer.due + timer.period : now + timer.period;
    timer.tick = ScheduledCall(timer.due - now, [key, &timer] {
        if (!std::exchange(timer.messageWaits, true))
            PostMessage(key.first, WM_TIMER, key.second);
        ScheduleTick(key, timer);
    });
}

}  // namespace

void detail::DiscardMessagesOf(HWND window) {
    PostOffice& office = Office();
    // Keys sort by window and then by id, so this range is exactly the window's timers.
    office.timers.erase(office.timers.lower_bound({window, 0}),
                        office.timers.upper_bound({window, UINT16_MAX}));

    const auto isForWindow = [&](const QueuedMessage& q) { return q.message.hwnd == window; };
    // The discards run after the queue is settled, on copies, so they do not depend on its
    // iterators. Entries from PostCall carry the window too and are dropped without being run.
    std::vector<QueuedMessage> orphans;
    std::ranges::copy_if(office.queue, std::back_inserter(orphans), isForWindow);
    std::erase_if(office.queue, isForWindow);
    for (const QueuedMessage& orphan : orphans) {
        if (orphan.discard)
            orphan.discard(orphan.message.lParam);
    }
}

WORD RegisterWindowMessage(std::string_view name) {
    auto& registered = Office().registered;
    const std::string key = ToLower(name);
    if (const auto known = registered.find(key); known != registered.end())
        return known->second;
    // The number is 0xC000 plus the count of names so far, so an entry must not be removed or
    // numbers would repeat. The last is 0xFFFF, which leaves room for 16384 names.
    const size_t number = kFirstRegisteredMessage + registered.size();
    if (name.empty() || number > UINT16_MAX)
        return 0;
    return registered[key] = static_cast<WORD>(number);
}

LRESULT SendMessage(HWND window, WORD message, WPARAM wParam, LPARAM lParam) {
    if (window == HWND_BROADCAST) {
        for (const HWND each : TopLevelWindows())
            SendMessage(each, message, wParam, lParam);
        return 0;
    }
    const detail::Window* record = detail::LookUpWindow(window);
    if (!record)
        return 0;
    const detail::TaskScope scope(record->task);
    // Shared ownership keeps the procedure alive if it destroys its own window; the record must
    // not be used after the call.
    const std::shared_ptr<const WindowProc> procedure = record->procedure;
    return (*procedure)(window, message, wParam, lParam);
}

bool PostMessage(HWND window, WORD message, WPARAM wParam, LPARAM lParam, Discard discard) {
    if (window == HWND_BROADCAST) {
        for (const HWND each : TopLevelWindows())
            PostMessage(each, message, wParam, lParam);
        return true;
    }
    if (!IsWindow(window))
        return false;
    Office().queue.push_back({{window, message, wParam, lParam}, GetWindowTask(window), discard});
    detail::NoteActivity();
    return true;
}

void PostCall(HWND window, std::function<void()> call) {
    if (!IsWindow(window))
        return;
    Office().queue.push_back({{window}, GetWindowTask(window), nullptr, std::move(call)});
    detail::NoteActivity();
}

std::optional<MSG> TakeMessage(HWND window, WORD message) {
    return TakeFirst([&](const QueuedMessage& queued) {
        return queued.message.hwnd == window && queued.message.message == message;
    });
}

LRESULT DispatchMessage(const MSG& message) {
    return SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
}

bool RunUntil(const Condition& done, Duration limit) {
    bool held = false;
    // Remembers the first success, so the result stays true even if the condition would be false
    // when asked again.
    Pump([&] { return held = held || done(); }, limit);
    return held;
}

void RunFor(Duration time) {
    Pump([] { return false; }, time);
}

void RunPending() {
    do {
        DeliverRound([] { return false; });
        WaitForEvents(Now());
    } while (HasDeliverable());
    detail::ReapModules();
}

std::optional<MSG> WaitForMessage(HWND window, const Condition& done, Duration limit) {
    const auto isForWindow = [&](const QueuedMessage& q) {
        // A queued call cannot be returned as an MSG, so it stays in the queue for later.
        return q.message.hwnd == window && !q.call;
    };
    // A list and not a flag, because waits nest: when an inner one pops its entry, the outer entry
    // still holds the task.
    Office().heldTasks.push_back(GetCurrentTask());
    Pump(
        [&] {
            return FindQueued(isForWindow) != Office().queue.end() || !IsWindow(window) || done();
        },
        limit);
    Office().heldTasks.pop_back();
    return TakeFirst(isForWindow);
}

bool SetTimer(HWND window, WORD id, Duration period) {
    if (!IsWindow(window))
        return false;
    KillTimer(window, id);
    const TimerKey key(window, id);
    Timer& timer = Office().timers[key];
    timer.period = std::max<Duration>(period, std::chrono::milliseconds(1));
    timer.due = Now();
    ScheduleTick(key, timer);
    return true;
}

bool KillTimer(HWND window, WORD id) {
    const auto timer = Office().timers.extract({window, id});
    // The timer leaves the map first, so TakeFirst finds no timer to update for the message it
    // withdraws.
    if (timer && timer.mapped().messageWaits) {
        TakeFirst([&](const QueuedMessage& queued) {
            const MSG& message = queued.message;
            return message.hwnd == window && message.message == WM_TIMER && message.wParam == id;
        });
    }
    return !timer.empty();
}

size_t RunningTimerCount() {
    return Office().timers.size();
}

}  // namespace marquent
