// Time. Everything that waits or stamps asks here, so that tests can run on a virtual clock.
#pragma once

#include <chrono>
#include <ctime>
#include <string>

#include "platform/system/types.h"

namespace marquent {

using Duration = std::chrono::microseconds;

// Time since an arbitrary start; it never goes back.
using Instant = std::chrono::time_point<std::chrono::steady_clock, Duration>;

inline constexpr Duration kForever = Duration::max();
inline constexpr Instant kNever = Instant::max();

Instant Now();

// Now() + delay; kNever for kForever.
Instant After(Duration delay);

// Seconds since 1970.
std::time_t WallTime();
std::tm LocalTime(std::time_t time);

// Local time as "Sat Dec 26 17:12:17 2026", without a line end.
std::string TimeText(std::time_t time);

// While this lives, time stands still except that the event loop, when it has nothing to do,
// jumps to whatever is due next.
class VirtualClock {
public:
    explicit VirtualClock(std::time_t wallTime);
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;
    ~VirtualClock();

    // Null when time is real.
    static VirtualClock* Current();

    Instant Now() const { return m_now; }
    std::time_t WallTime() const;
    void AdvanceTo(Instant instant);

private:
    Instant m_start;
    Instant m_now;
    std::time_t m_wallTimeAtStart;
};

}  // namespace marquent
