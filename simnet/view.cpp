#include "simnet/view.h"

#include <algorithm>

#include "simnet/error.h"

namespace marquent::simnet {

using snmp::Oid;
using snmp::Value;

namespace {

std::map<uint32_t, Object> CellsOf(const Table& table, const std::vector<Value>& values) {
    if (values.size() > table.columns.size())
        throw Error("more values than " + table.entry.ToString() + " has columns");
    std::map<uint32_t, Object> cells;
    for (size_t at = 0; at < table.columns.size(); ++at) {
        Object cell = table.columns[at].initial;
        cell.Write(at < values.size() ? values[at] : cell.value);
        cells.emplace(table.columns[at].number, std::move(cell));
    }
    return cells;
}

}  // namespace

void View::Add(const ObjectName& name, Object object) {
    m_objects.insert_or_assign(m_names.Resolve(name), std::move(object));
}

void View::Set(const ObjectName& name, Value value) {
    m_objects[m_names.Resolve(name)].Write(std::move(value));
}

void View::Remove(const ObjectName& name) {
    const Oid root = m_names.Resolve(name);
    auto at = m_objects.lower_bound(root);
    while (at != m_objects.end() && at->first.StartsWith(root))
        at = m_objects.erase(at);
}

std::optional<Value> View::Get(const ObjectName& name) const {
    const Object* object = Find(m_names.Resolve(name));
    return object ? std::optional(object->Read()) : std::nullopt;
}

std::vector<snmp::VarBind> View::Walk(const ObjectName& name) const {
    const Oid root = m_names.Resolve(name);
    std::vector<snmp::VarBind> found;
    for (auto at = m_objects.lower_bound(root); at != m_objects.end() && at->first.StartsWith(root);
         ++at)
        found.push_back({at->first, at->second.Read()});
    return found;
}

Table& View::DeclareTable(const ObjectName& entry) {
    const Oid oid = m_names.Resolve(entry);
    Table& table = m_tables[oid];
    table.entry = oid;
    return table;
}

void View::AddRow(const ObjectName& entry, const std::vector<Value>& values) {
    const Table& table = TableAt(entry);
    if (table.index.empty())
        throw Error(table.entry.ToString() + " has no index columns: give the row's instance");
    auto cells = CellsOf(table, values);
    const Oid instance = table.InstanceOf(cells);
    PutRow(table, instance, std::move(cells));
}

void View::AddRow(const ObjectName& entry, const Oid& instance, const std::vector<Value>& values) {
    const Table& table = TableAt(entry);
    PutRow(table, instance, CellsOf(table, values));
}

void View::RemoveRow(const ObjectName& entry, const Oid& instance) {
    PutRow(TableAt(entry), instance, {});
}

std::vector<Oid> View::Rows(const ObjectName& entry) const {
    const Oid& root = TableAt(entry).entry;
    std::set<Oid> instances;
    for (const snmp::VarBind& cell : Walk(root))
        instances.insert(cell.name.After(root.size() + 1));
    return {instances.begin(), instances.end()};
}

const Object* View::Find(const Oid& oid) const {
    const auto found = m_objects.find(oid);
    return found == m_objects.end() ? nullptr : &found->second;
}

const View::Entry* View::FindNext(const Oid& oid) const {
    const auto found = m_objects.upper_bound(oid);
    return found == m_objects.end() ? nullptr : &*found;
}

const Table* View::FindTableOf(const Oid& cell) const {
    auto found = m_tables.lower_bound(cell);
    if (found == m_tables.begin())
        return nullptr;
    --found;
    return cell.StartsWith(found->first) ? &found->second : nullptr;
}

bool View::HasRow(const Table& table, const Oid& instance) const {
    return std::ranges::any_of(table.columns, [&](const Column& column) {
        return m_objects.contains(table.Cell(column.number, instance));
    });
}

void View::PutRow(const Table& table, const Oid& instance, std::map<uint32_t, Object> cells) {
    for (const Column& column : table.columns) {
        Oid name = table.Cell(column.number, instance);
        if (const auto cell = cells.find(column.number); cell != cells.end())
            m_objects.insert_or_assign(std::move(name), std::move(cell->second));
        else
            m_objects.erase(name);
    }
}

const Table& View::TableAt(const ObjectName& entry) const {
    const Oid oid = m_names.Resolve(entry);
    const auto found = m_tables.find(oid);
    if (found == m_tables.end())
        throw Error("no table is declared at " + oid.ToString());
    return found->second;
}

}  // namespace marquent::simnet
