#include "host/seekkit/record_block.h"

#include <algorithm>

namespace marquent {
namespace {

OwnedBlock BlockOf(std::span<const DEVRECORD> records) {
    return OwnedBlock::CopyOf({reinterpret_cast<const BYTE*>(records.data()), records.size_bytes()},
                              kSharedBlock);
}

}  // namespace

RecordList vSplitRecordBlock(const RecordList& records, size_t accepted) {
    const std::span<const DiscoveryRecord> rest = SliceFrom(std::span(records), accepted);
    return {rest.begin(), rest.end()};
}

RecordBlock::RecordBlock(const RecordList& records) {
    std::vector<DEVRECORD> flat;
    for (const DiscoveryRecord& record : records) {
        DEVRECORD& copy = flat.emplace_back(record.fields);
        copy.subRecordCount =
            static_cast<WORD>(std::min<size_t>(record.subRecords.size(), UINT16_MAX));
        copy.subRecords = {};
        if (!record.subRecords.empty()) {
            copy.subRecords = m_subLists.emplace_back(BlockOf(record.subRecords)).Handle();
            if (!copy.subRecords)
                return;
        }
    }
    m_block = BlockOf(flat);
}

}  // namespace marquent
