#pragma once

#include <map>

#include "host/codec/message.h"
#include "simnet/names.h"
#include "simnet/table.h"

namespace marquent::simnet {

// A set of objects and tables. A device is one, and may have more that lie over its own and are
// chosen by the community. The calls here act on this view alone and check no access.
class View {
public:
    explicit View(const Names& names) : m_names(names) {}
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Adds an object, or replaces it with its access, range and movement.
    void Add(const ObjectName& name, Object object);
    // Changes only the value of an object; one that is missing is added, read-only.
    void Set(const ObjectName& name, snmp::Value value);
    // Removes an object, or all that lie below a name.
    void Remove(const ObjectName& name);

    std::optional<snmp::Value> Get(const ObjectName& name) const;
    // All the objects at or below a name, in order.
    std::vector<snmp::VarBind> Walk(const ObjectName& name) const;

    // The table with this entry, new and empty if there was none.
    Table& DeclareTable(const ObjectName& entry);
    // Adds or replaces a row of a declared table, with values in the order of its columns; those
    // left off take their defaults. The first form needs a table with index columns.
    void AddRow(const ObjectName& entry, const std::vector<snmp::Value>& values);
    void AddRow(const ObjectName& entry, const snmp::Oid& instance,
                const std::vector<snmp::Value>& values);
    void RemoveRow(const ObjectName& entry, const snmp::Oid& instance);
    // The instances of a declared table's rows, in order.
    std::vector<snmp::Oid> Rows(const ObjectName& entry) const;

    // What the agent works with. Null where there is none.
    using Entry = std::pair<const snmp::Oid, Object>;
    const Object* Find(const snmp::Oid& oid) const;
    const Entry* FindNext(const snmp::Oid& oid) const;
    const Table* FindTableOf(const snmp::Oid& cell) const;
    bool HasRow(const Table& table, const snmp::Oid& instance) const;
    // Replaces the row by exactly these cells, keyed by column.
    void PutRow(const Table& table, const snmp::Oid& instance, std::map<uint32_t, Object> cells);

protected:
    const Names& GetNames() const { return m_names; }

private:
    const Table& TableAt(const ObjectName& entry) const;

    const Names& m_names;
    std::map<snmp::Oid, Object> m_objects;
    std::map<snmp::Oid, Table> m_tables;
};

}  // namespace marquent::simnet
