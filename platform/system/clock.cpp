/*
 * Answers every question about time from the virtual clock if one exists, and from the system
 * otherwise. The clock registers itself on construction and withdraws on destruction.
 */
#include "platform/system/clock.h"

#include <algorithm>

namespace marquent {
namespace {

VirtualClock* virtualClock = nullptr;

}  // namespace

Instant Now() {
    if (virtualClock)
        return virtualClock->Now();
    return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
}

Instant After(Duration delay) {
    const Instant now = Now();
    // Comparing with the time left before kNever avoids an overflow in the sum. A negative delay
    // counts as zero.
    return delay >= kNever - now ? kNever : now + std::max(delay, Duration::zero());
}

std::time_t WallTime() {
    return virtualClock ? virtualClock->WallTime() : std::time(nullptr);
}

std::tm LocalTime(std::time_t time) {
    std::tm fields{};
    ::localtime_r(&time, &fields);
    return fields;
}

std::string TimeText(std::time_t time) {
    const std::tm fields = LocalTime(time);
    char text[64];
    // The length comes from strftime, which returns 0 if the text does not fit.
    return {text, std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", &fields)};
}

// It always starts at the same tick count, so that runs repeat exactly.
VirtualClock::VirtualClock(std::time_t wallTime)
    : m_start(std::chrono::hours(1)), m_now(m_start), m_wallTimeAtStart(wallTime) {
    virtualClock = this;
}

VirtualClock::~VirtualClock() {
    virtualClock = nullptr;
}

VirtualClock* VirtualClock::Current() {
    return virtualClock;
}

std::time_t VirtualClock::WallTime() const {
    // Whole seconds only: 2.7 seconds after the start adds 2.
    return m_wallTimeAtStart + (m_now - m_start) / std::chrono::seconds(1);
}

void VirtualClock::AdvanceTo(Instant instant) {
    // An instant in the past leaves the clock where it is.
    m_now = std::max(m_now, instant);
}

}  // namespace marquent
