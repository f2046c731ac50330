// The samples of one line, oldest first, in a block of fixed size.
#pragma once

#include <algorithm>

#include "host/tarsik/tarsik.h"

namespace marquent::trendpop {

inline constexpr int kMaxSamples = 600;

constexpr int SampleCount(WORD minutes, SHORT seconds) {
    return minutes * 60 / seconds;
}

// The shortest interval at which the samples of so many minutes are not too many.
constexpr SHORT ShortestInterval(WORD minutes) {
    return static_cast<SHORT>((minutes * 60 + kMaxSamples - 1) / kMaxSamples);
}

class History {
public:
    using Sample = Unaligned<float>;

    // Tests false if there is no memory.
    explicit History(int capacity)
        : m_block(hTrackAlloc(kSharedBlock, capacity * sizeof(Sample))), m_lock(m_block.Lock()) {}
    History(History&&) = default;
    History& operator=(History&& other) noexcept {
        m_lock = std::move(other.m_lock);
        m_block = std::move(other.m_block);
        m_count = other.m_count;
        return *this;
    }

    explicit operator bool() const { return static_cast<bool>(m_lock); }
    std::span<const Sample> Samples() const { return m_lock.Array<Sample>(0, m_count); }

    // A full history drops its oldest sample.
    void Append(float value) {
        const std::span<Sample> room = m_lock.Array<Sample>();
        if (m_count < room.size())
            ++m_count;
        else
            std::shift_left(room.begin(), room.end(), 1);
        room[m_count - 1] = value;
    }

private:
    OwnedBlock m_block;
    LockedBlock m_lock;
    size_t m_count = 0;
};

}  // namespace marquent::trendpop
