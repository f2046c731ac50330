// Arrays that grow by a step of the user's choosing.
#pragma once

#include <algorithm>
#include <span>
#include <stdexcept>
#include <vector>

#include "hubscan/collections/stored_form.h"

namespace marquent::hubscan {

// New elements are zero or empty. An array of pointers does not own what they point to. An index or
// a count that does not fit the array throws std::out_of_range.
template <class T, Archived kArchived>
class CFarArray final : public CObject {
public:
    static constexpr int kKeepStep = -1;

    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }

    int GetSize() const { return m_size; }
    int GetUpperBound() const { return m_size - 1; }
    int GetAllocatedSize() const { return static_cast<int>(m_block.size()); }
    std::span<const T> Elements() const { return std::span(m_block).first(m_size); }

    // The block grows by the step, or further if that is too little. Only size 0 releases it.
    void SetSize(int size, int step = kKeepStep) {
        Require(size >= 0);
        if (step != kKeepStep)
            m_step = step;
        for (int i = size; i < m_size; ++i)
            m_block[i] = T{};
        m_size = std::min(m_size, size);
        if (size == 0)
            Reallocate(0);
        else if (size > GetAllocatedSize())
            Reallocate(m_block.empty() ? size : std::max(size, GetAllocatedSize() + m_step));
        m_size = size;
    }

    void FreeExtra() {
        if (GetAllocatedSize() != m_size)
            Reallocate(m_size);
    }

    void RemoveAll() { SetSize(0, kResetStep); }

    // An array of objects gives null for an index outside it.
    T GetAt(int index) const {
        if (kHoldsObjects && !Has(index))
            return T{};
        Require(Has(index));
        return m_block[index];
    }

    void SetAt(int index, T value) {
        Require(Has(index));
        m_block[index] = std::move(value);
    }

    void SetAtGrow(int index, T value) {
        if (index >= m_size)
            SetSize(index + 1);
        SetAt(index, std::move(value));
    }

    // Returns the new element's index.
    int Add(T value) {
        SetAtGrow(m_size, std::move(value));
        return GetUpperBound();
    }

    void InsertAt(int index, T value, int count = 1) {
        std::fill_n(OpenGap(index, count), count, value);
    }

    void InsertAt(int index, const CFarArray& other) {
        // `other` may be this very array.
        std::vector<T> copies(other.Elements().begin(), other.Elements().end());
        if (!copies.empty())
            std::ranges::move(copies, OpenGap(index, other.GetSize()));
    }

    void RemoveAt(int index, int count = 1) {
        Require(index >= 0 && count >= 0 && count <= m_size - index);
        std::rotate(At(index), At(index + count), At(m_size));
        for (; count > 0; --count)
            m_block[--m_size] = T{};
    }

    void Serialize([[maybe_unused]] CArchive& archive) override {
        if constexpr (kArchived == Archived::Yes) {
            const int count = SerializeCount(archive, m_size);
            if (archive.IsLoading())
                SetSize(count, kResetStep);
            for (int i = 0; i < m_size; ++i)
                SerializeElement(archive, m_block[i]);
        }
    }

private:
    static constexpr bool kHoldsObjects = std::is_same_v<T, CObject*>;
    static constexpr int kResetStep = kHoldsObjects ? 5 : kKeepStep;

    static void Require(bool inRange) {
        if (!inRange)
            throw std::out_of_range("outside the array");
    }

    bool Has(int index) const { return index >= 0 && index < m_size; }
    auto At(int index) { return m_block.begin() + index; }

    void Reallocate(int allocatedSize) {
        std::vector<T> block(allocatedSize);
        std::move(At(0), At(m_size), block.begin());
        m_block = std::move(block);
    }

    auto OpenGap(int index, int count) {
        Require(index >= 0 && count >= 0);
        const int end = std::max(index, m_size);
        SetSize(end + count);
        std::rotate(At(index), At(end), At(m_size));
        return At(index);
    }

    std::vector<T> m_block;  // all that is allocated; zero or empty from m_size on
    int m_size = 0;
    int m_step = 0;
};

using CFarByteArray = CFarArray<BYTE, Archived::Yes>;
using CFarWordArray = CFarArray<WORD, Archived::Yes>;
using CFarUIntArray = CFarArray<WORD, Archived::No>;
using CFarDWordArray = CFarArray<DWORD, Archived::Yes>;
using CFarPtrArray = CFarArray<void*, Archived::No>;
using CFarObArray = CFarArray<CObject*, Archived::Yes>;
using CFarStringArray = CFarArray<CFarString, Archived::Yes>;

// clang-format off
template <> const CRuntimeClass CFarByteArray::kClass;
template <> const CRuntimeClass CFarWordArray::kClass;
template <> const CRuntimeClass CFarUIntArray::kClass;
template <> const CRuntimeClass CFarDWordArray::kClass;
template <> const CRuntimeClass CFarPtrArray::kClass;
template <> const CRuntimeClass CFarObArray::kClass;
template <> const CRuntimeClass CFarStringArray::kClass;
// clang-format on

}  // namespace marquent::hubscan
