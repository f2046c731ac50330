// Lists of device records: as discovery keeps them, and as blocks for its client.
#pragma once

#include <vector>

#include "host/seekkit/dev_record.h"
#include "platform/system/memory.h"

namespace marquent {

// A record with its sub-list. The count and the handle among its fields are not used.
struct DiscoveryRecord {
    DEVRECORD fields;
    std::vector<DEVRECORD> subRecords;
};
using RecordList = std::vector<DiscoveryRecord>;

// The records that a client did not take, each with its own sub-list.
RecordList vSplitRecordBlock(const RecordList& records, size_t accepted);

// A copy of a list in shareable blocks, for a scope. Tests false if there was no memory for it.
class RecordBlock {
public:
    explicit RecordBlock(const RecordList& records);

    explicit operator bool() const { return static_cast<bool>(m_block); }
    HGLOBAL Handle() const { return m_block.Handle(); }

private:
    OwnedBlock m_block;
    std::vector<OwnedBlock> m_subLists;
};

}  // namespace marquent
