/*
 * Keeps each global block as a byte vector in a handle table, with its lock count, task and place
 * of allocation. Calls that take a handle look it up first, and most report a bad one through
 * FindOrReport. Resizing and freeing also demand a lock count of 0, because either would
 * invalidate the bytes that GlobalLock gave out. Allocation and resizing share Resize, where the
 * size limits and the planned test failure apply.
 */
#include "platform/system/memory.h"

#include <algorithm>
#include <new>
#include <set>

#include "platform/system/handle_table.h"
#include "platform/system/internal.h"
#include "platform/system/module.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

struct Block {
    std::vector<BYTE> bytes;
    WORD flags = 0;
    int locks = 0;
    HTASK task{};
    const std::string* file = nullptr;
    int line = 0;
};

struct Heap {
    HandleTable<HGLOBAL, Block> blocks{kMemoryHandles};
    // A block can outlive the module that holds the name of its source file.
    std::set<std::string, std::less<>> fileNames;
    size_t allocationsUntilFailure = 0;
};

Heap& TheHeap() {
    return detail::Instance<Heap>();
}

// The set never drops a name and its nodes do not move, so the pointer in a block stays valid.
const std::string* KeepFileName(std::string_view name) {
    auto& names = TheHeap().fileNames;
    const auto known = names.find(name);
    return &*(known != names.end() ? known : names.emplace(name).first);
}

bool Resize(Block& block, size_t size) {
    size_t& countdown = TheHeap().allocationsUntilFailure;
    // Only growth counts, and a new block grows from 0. After FailAllocation(2) the first growth
    // lowers the count to 1 and goes on; the second reaches 0 and fails, and 0 also switches the
    // countdown off.
    if (size > block.bytes.size() && countdown != 0 && --countdown == 0)
        return false;
    if (size == 0 || size > kMaxBlockSize)
        return false;
    try {
        // New bytes are zero, and if this throws, the vector keeps its old contents.
        block.bytes.resize(size);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

Block* FindOrReport(HGLOBAL handle, const char* operation, SourcePosition where) {
    Block* block = TheHeap().blocks.Find(handle);
    if (!block)
        ReportFault(Format("%s of %#06x, which is no live block", operation, handle), where);
    return block;
}

// Gives null both for a dead handle and for a locked block, each with its own report.
Block* FindUnlockedOrReport(HGLOBAL handle, const char* operation, SourcePosition where) {
    Block* block = FindOrReport(handle, operation, where);
    if (!block || block->locks == 0)
        return block;
    ReportFault(
        Format("%s of the locked block from %s:%d", operation, block->file->c_str(), block->line),
        where);
    return nullptr;
}

}  // namespace

HGLOBAL GlobalAlloc(WORD flags, size_t size, SourcePosition where) {
    auto block = std::make_unique<Block>(
        Block{{}, flags, 0, GetCurrentTask(), KeepFileName(where.file), where.line});
    // If the size is refused or the table is full, the unique_ptr frees the record.
    return Resize(*block, size) ? TheHeap().blocks.Add(std::move(block)) : HGLOBAL{};
}

bool GlobalReAlloc(HGLOBAL block, size_t size, SourcePosition where) {
    Block* record = FindUnlockedOrReport(block, "resize", where);
    return record && Resize(*record, size);
}

bool GlobalFree(HGLOBAL block, SourcePosition where) {
    if (!block)
        return true;
    // Remove hands back the owner, which dies at the end of this statement and takes the bytes
    // with it.
    return FindUnlockedOrReport(block, "free", where) && TheHeap().blocks.Remove(block);
}

Bytes GlobalLock(HGLOBAL block, SourcePosition where) {
    Block* record = block ? FindOrReport(block, "lock", where) : nullptr;
    if (!record)
        return {};
    // Locks nest: two locks need two unlocks before the block can be resized or freed.
    ++record->locks;
    return record->bytes;
}

bool GlobalUnlock(HGLOBAL block, SourcePosition where) {
    // Unlike GlobalLock and GlobalFree, this reports the empty handle as well.
    Block* record = FindOrReport(block, "unlock", where);
    if (!record)
        return false;
    if (record->locks == 0) {
        ReportFault("unlock of a block that is not locked", where);
        return false;
    }
    --record->locks;
    return true;
}

size_t GlobalSize(HGLOBAL block) {
    const Block* record = TheHeap().blocks.Find(block);
    return record ? record->bytes.size() : 0;
}

int GlobalLockCount(HGLOBAL block) {
    const Block* record = TheHeap().blocks.Find(block);
    return record ? record->locks : 0;
}

OwnedBlock OwnedBlock::CopyOf(ConstBytes bytes, WORD flags, SourcePosition where) {
    // Empty input ends like a lack of memory: size 0 gets no block, and locking the empty handle
    // fails without a report.
    OwnedBlock copy(GlobalAlloc(flags, bytes.size(), where));
    if (const LockedBlock lock = copy.Lock(where))
        std::ranges::copy(bytes, lock.Data().begin());
    return copy;
}

std::vector<BlockInfo> ListBlocks(HTASK task) {
    std::vector<BlockInfo> list;
    for (const HGLOBAL handle : TheHeap().blocks.Handles()) {
        // Find cannot give null here, as nothing is removed during the loop.
        const Block& block = *TheHeap().blocks.Find(handle);
        if (!task || block.task == task) {
            list.push_back({handle, block.bytes.size(), block.flags, block.task,
                            Format("%s:%d", block.file->c_str(), block.line)});
        }
    }
    return list;
}

void FailAllocation(size_t n) {
    TheHeap().allocationsUntilFailure = n;
}

bool AllocationFailureIsPending() {
    return TheHeap().allocationsUntilFailure != 0;
}

}  // namespace marquent
