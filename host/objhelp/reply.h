// Typed reading of answered request blocks.
#pragma once

#include "host/objhelp/objhelp.h"
#include "platform/system/memory.h"

namespace marquent {

// One row of a block that objhelp made; valid as long as the reply that it came from. A column
// that is not there gives an empty value.
class MibRow {
public:
    MibRow() = default;
    MibRow(std::span<const MibObjectRecord> objects, ConstBytes bytes)
        : m_objects(objects), m_bytes(bytes) {}

    size_t size() const { return m_objects.size(); }
    std::string_view Name(size_t column) const;
    MibValue operator[](size_t column) const;
    MibValue operator[](std::string_view name) const;

private:
    std::span<const MibObjectRecord> m_objects;
    ConstBytes m_bytes;
};

// Keeps a block that is someone else's locked, with its template: objhelp's, one of taskshape's, or
// one in the block. If the block cannot be locked, it tests false and has no rows.
class MibReplyView {
public:
    explicit MibReplyView(HGLOBAL block);
    MibReplyView(const MibReplyView&) = delete;
    MibReplyView& operator=(const MibReplyView&) = delete;

    explicit operator bool() const { return m_header != nullptr; }
    // All zero, but for the status LockFailed, if the block cannot be locked.
    const XLTRREQUEST& Header() const;
    XltrStatus Status() const { return Header().status; }
    // The status is Ok or BlockFull.
    bool Succeeded() const;

    const MibTemplate& Template() const { return m_template; }
    Bytes Prefix() const { return m_prefix; }
    Bytes ValueArea() const { return m_values; }

    // The rows that a walk stored, whatever its status. Another request has one if it succeeded.
    size_t RowCount() const;
    MibRow Row(size_t row) const;
    std::vector<MibRow> Rows() const;
    // The objects, by number from 0, that some rows of a walk lack: the agent gave no value for
    // them there, and their fields are zero.
    std::vector<size_t> ColumnsWithHoles() const;
    // The name of an object, by number from 0: objhelp's, or else its identifier.
    std::string ObjectName(size_t number) const;
    // Of the first row, which is all that a Get has.
    MibValue Value(size_t column) const { return Row(0)[column]; }

    // The rows as they lie in the block; none unless a T is exactly as long as the template's row.
    template <Record T>
    std::span<const T> RowsAs() const {
        return ViewArray<T>(ConstBytes(m_values), 0, sizeof(T) == m_rowSize ? RowCount() : 0);
    }

protected:
    void Unlock();

private:
    Bytes LockTemplate();

    LockedBlock m_blockLock;
    LockedBlock m_templateLock;
    LockedBlock m_valueLock;
    const XLTRREQUEST* m_header = nullptr;
    MibTemplate m_template;
    Bytes m_prefix;
    Bytes m_values;
    size_t m_rowSize = 0;
    bool m_sharedTemplate = false;  // from the template library, not from the block
};

// The same for a block that has come back to its requester, which this frees.
class MibReply : public MibReplyView {
public:
    explicit MibReply(HGLOBAL block) : MibReplyView(block), m_block(block) {}
    ~MibReply() { vFreeMIBSvcHandle(Release()); }

    // Both leave the reply empty. The first hands the block on as it is. The second does so after
    // bPrepareContinuation if the walk has more rows, and else frees it and returns 0.
    [[nodiscard]] HGLOBAL Release();
    [[nodiscard]] HGLOBAL TakeContinuation();

private:
    HGLOBAL m_block;
};

// Call this once the rows of a walk have been read. True: the block was full, and when it is
// submitted again it brings the rows after its last one, and not that one again. False: the walk is
// over. Its rows and status are cleared when the result is true.
bool bPrepareContinuation(HGLOBAL block);

}  // namespace marquent
