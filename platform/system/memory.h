// Global memory: blocks that modules hand to each other by handle.
//
// Every use is checked. A stale handle, an unlock without a lock, and freeing or resizing a locked
// block are refused and reported with the caller's file and line.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/system/bytes.h"
#include "platform/system/diagnostics.h"

namespace marquent {

// Every block is movable and zero-filled, and any task can use it; the flags record the intent.
inline constexpr WORD GMEM_MOVEABLE = 0x0002;
inline constexpr WORD GMEM_ZEROINIT = 0x0040;
inline constexpr WORD GMEM_DDESHARE = 0x2000;
inline constexpr WORD GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr WORD kSharedBlock = GHND | GMEM_DDESHARE;

inline constexpr size_t kMaxBlockSize = size_t{256} << 20;

// The empty handle when there is no memory, or the size is 0 or above kMaxBlockSize.
HGLOBAL GlobalAlloc(WORD flags, size_t size, SourcePosition where = SourcePosition::Here());

// Resizes an unlocked block under its handle; new bytes are zero. False leaves it as it was.
bool GlobalReAlloc(HGLOBAL block, size_t size, SourcePosition where = SourcePosition::Here());

// Freeing the empty handle does nothing and succeeds.
bool GlobalFree(HGLOBAL block, SourcePosition where = SourcePosition::Here());

// The block's bytes, valid until the matching unlock; empty on failure. The empty handle fails
// without a report.
Bytes GlobalLock(HGLOBAL block, SourcePosition where = SourcePosition::Here());
bool GlobalUnlock(HGLOBAL block, SourcePosition where = SourcePosition::Here());

// These two give 0 for anything but a live block and report nothing, so they can test a handle
// that came from outside.
size_t GlobalSize(HGLOBAL block);
int GlobalLockCount(HGLOBAL block);

// A lock for a scope. It tests false, and all its views are empty, if the block cannot be locked.
class LockedBlock {
public:
    LockedBlock() = default;
    explicit LockedBlock(HGLOBAL block, SourcePosition where = SourcePosition::Here())
        : m_bytes(GlobalLock(block, where)),
          m_block(m_bytes.empty() ? HGLOBAL{} : block),
          m_where(where) {}
    LockedBlock(LockedBlock&& other) noexcept { Swap(other); }
    LockedBlock& operator=(LockedBlock&& other) noexcept {
        LockedBlock(std::move(other)).Swap(*this);
        return *this;
    }
    ~LockedBlock() { Unlock(); }

    explicit operator bool() const { return m_block != 0; }
    HGLOBAL Handle() const { return m_block; }
    Bytes Data() const { return m_bytes; }

    template <Record T>
    T* As(size_t offset = 0) const {
        return ViewAs<T>(m_bytes, offset);
    }
    template <Record T>
    std::span<T> Array(size_t offset = 0, size_t limit = SIZE_MAX) const {
        return ViewArray<T>(m_bytes, offset, limit);
    }

    void Unlock() {
        if (m_block)
            GlobalUnlock(std::exchange(m_block, {}), m_where);
        m_bytes = {};
    }

private:
    void Swap(LockedBlock& other) {
        std::swap(m_bytes, other.m_bytes);
        std::swap(m_block, other.m_block);
        std::swap(m_where, other.m_where);
    }

    Bytes m_bytes;
    HGLOBAL m_block{};
    SourcePosition m_where{};
};

// Owns a block and frees it, unless Release hands it on. Declare it before any lock of it.
class OwnedBlock {
public:
    OwnedBlock() = default;
    explicit OwnedBlock(HGLOBAL block) : m_block(block) {}
    OwnedBlock(OwnedBlock&& other) noexcept : m_block(other.Release()) {}
    OwnedBlock& operator=(OwnedBlock&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    ~OwnedBlock() { Reset(); }

    // A new block that holds a copy of the bytes; tests false if there is no memory.
    static OwnedBlock CopyOf(ConstBytes bytes, WORD flags = GHND,
                             SourcePosition where = SourcePosition::Here());

    explicit operator bool() const { return m_block != 0; }
    HGLOBAL Handle() const { return m_block; }
    LockedBlock Lock(SourcePosition where = SourcePosition::Here()) const {
        return LockedBlock(m_block, where);
    }

    [[nodiscard]] HGLOBAL Release() { return std::exchange(m_block, {}); }
    void Reset(HGLOBAL block = {}) { GlobalFree(std::exchange(m_block, block)); }

private:
    HGLOBAL m_block{};
};

struct BlockInfo {
    HGLOBAL handle;
    size_t size;
    WORD flags;
    HTASK task;          // the task that allocated it
    std::string origin;  // "file:line" of the allocation
};

// The live blocks of one task, which may have ended, or else of all.
std::vector<BlockInfo> ListBlocks(HTASK task = {});

// For tests: the n-th allocation or growth from now fails, once. 0 cancels that.
void FailAllocation(size_t n);
bool AllocationFailureIsPending();

}  // namespace marquent
