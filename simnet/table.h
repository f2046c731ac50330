#pragma once

#include <map>
#include <set>

#include "simnet/object.h"

namespace marquent::simnet {

struct Column {
    uint32_t number = 0;
    // The cell of a new row. It also gives the column's type, access and range.
    Object initial;
};

// The column through which a manager creates and deletes rows.
struct StatusColumn {
    static StatusColumn EntryStatus(uint32_t number);  // RFC 1757
    static StatusColumn RowStatus(uint32_t number);    // RFC 2579

    uint32_t number = 0;
    // The values that create a row, each with the status that the row then has. Where the two
    // differ the value is a command, which a row that exists refuses.
    std::map<int64_t, int32_t> creates;
    std::set<int64_t> deletes;
};

// The shape of a table. Its cells are ordinary objects, named entry.column.instance.
struct Table {
    const Column* FindColumn(uint32_t number) const;
    snmp::Oid Cell(uint32_t column, const snmp::Oid& instance) const;

    // The instance that the cells of the index columns make, and the way back; nothing if the
    // instance does not fit the index. A string carries its length unless its range fixes that.
    snmp::Oid InstanceOf(const std::map<uint32_t, Object>& cells) const;
    std::optional<std::map<uint32_t, Object>> IndexCellsOf(const snmp::Oid& instance) const;

    snmp::Oid entry;
    std::vector<Column> columns;
    std::vector<uint32_t> index;  // empty: rows state their instance
    std::optional<StatusColumn> status;
    bool autoCreate = false;  // a SET of any writable column creates its row
};

}  // namespace marquent::simnet
