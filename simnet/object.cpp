/*
 * Holds one object's value and works out moving numbers on demand: Write stores a start value and
 * its time, and Read adds the growth since then without changing the object.
 */
#include "simnet/object.h"

#include <cmath>
#include <numbers>

namespace marquent::simnet {
namespace {

// A clock that runs now faster and now slower, but never backwards.
Milliseconds Swing(Milliseconds elapsed, uint32_t seed) {
    // Below 1, so the clock's speed stays between 0.3 and 1.7 and never turns negative.
    constexpr double kDepth = 0.7;
    constexpr uint32_t kShortestPeriod = 23;
    constexpr uint32_t kPeriodSpread = 37;
    // The seed picks a period of 23 to 59 seconds: 100 % 37 is 26, giving 49.
    const double period = 1000.0 * (kShortestPeriod + seed % kPeriodSpread);
    const double radian = period / (2 * std::numbers::pi);
    const double ahead = kDepth * radian * std::sin(static_cast<double>(elapsed.count()) / radian);
    return elapsed + Milliseconds(std::llround(ahead));
}

}  // namespace

bool Range::Admits(const snmp::Value& value) const {
    const int64_t measure = value.IsNumeric() ? value.Number() : std::ssize(value.Bytes());
    return measure >= least && measure <= most;
}

Object Object::Moving(snmp::Value start, Movement movement) {
    Object object;
    // Set before Write, which notes the time only for a moving object.
    object.movement = movement;
    object.Write(std::move(start));
    return object;
}

snmp::Value Object::Read() const {
    if (movement.perSecond == 0 || !value.IsNumeric())
        return value;
    auto elapsed = std::chrono::duration_cast<Milliseconds>(Now() - since);
    if (movement.uneven)
        elapsed = Swing(elapsed, movement.perSecond);
    // Multiplied in 64 bits, then cut to 32: 4294967000 plus 1500 reads as 1204.
    const uint64_t growth = static_cast<uint64_t>(elapsed.count()) * movement.perSecond / 1000;
    return snmp::Value::Numeric(
        value.GetTag(), static_cast<uint32_t>(static_cast<uint64_t>(value.Number()) + growth));
}

void Object::Write(snmp::Value newValue) {
    value = std::move(newValue);
    if (movement.perSecond != 0)
        since = Now();
}

}  // namespace marquent::simnet
