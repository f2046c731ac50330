#pragma once

#include <memory>
#include <vector>

#include "platform/system/types.h"

namespace marquent {

// Owns objects and names them by 16-bit handles. Numbers are handed out round the whole range, so
// a stale handle stays invalid for as long as possible. An object keeps its address until removed.
template <class Handle, class T>
class HandleTable {
public:
    explicit HandleTable(HandleRange range) : m_range(range) {}

    // The empty handle when every number is in use.
    Handle Add(std::unique_ptr<T> object) {
        const size_t capacity = size_t{m_range.last} - m_range.first + 1;
        if (m_count == capacity)
            return Handle{};
        while (m_next < m_slots.size() && m_slots[m_next])
            m_next = (m_next + 1) % capacity;
        const size_t index = m_next;
        m_next = (m_next + 1) % capacity;
        if (index == m_slots.size())
            m_slots.emplace_back();
        m_slots[index] = std::move(object);
        ++m_count;
        return static_cast<Handle>(m_range.first + index);
    }

    T* Find(Handle handle) const {
        const size_t index = size_t{handle} - m_range.first;
        return index < m_slots.size() ? m_slots[index].get() : nullptr;
    }

    std::unique_ptr<T> Remove(Handle handle) {
        if (!Find(handle))
            return nullptr;
        --m_count;
        return std::move(m_slots[handle - m_range.first]);
    }

    // A copy, so that the table may change while the caller goes through it.
    std::vector<Handle> Handles() const {
        std::vector<Handle> handles;
        for (size_t index = 0; index < m_slots.size(); ++index) {
            if (m_slots[index])
                handles.push_back(static_cast<Handle>(m_range.first + index));
        }
        return handles;
    }

private:
    HandleRange m_range;
    std::vector<std::unique_ptr<T>> m_slots;
    size_t m_next = 0;
    size_t m_count = 0;
};

}  // namespace marquent
