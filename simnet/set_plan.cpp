/*
 * Judges and carries out the bindings of one SET together. The constructor finds the view, table,
 * column and row of each binding, Check gives the status for one of them without changing
 * anything, and Apply creates rows, stores values and deletes rows. Whether a row exists is noted
 * once, before any change, and both Check and Apply go by that.
 */
#include "simnet/set_plan.h"

#include <algorithm>

namespace marquent::simnet {

using snmp::ErrorStatus;
using snmp::Value;

bool SetPlan::Write::IsStatus() const {
    return column && table->status && table->status->number == column->number;
}

bool SetPlan::Write::Deletes() const {
    return IsStatus() && table->status->deletes.contains(binding->value.Number());
}

// Without autoCreate, only a status value listed in `creates` makes a row. A deletion never does,
// even with autoCreate.
bool SetPlan::Write::Creates() const {
    if (!column || rowExists || Deletes())
        return false;
    return table->autoCreate ||
           (IsStatus() && table->status->creates.contains(binding->value.Number()));
}

bool SetPlan::Write::SameRow(const Write& other) const {
    return table == other.table && instance == other.instance;
}

// The plan keeps pointers to the bindings and the views, so these must outlive it. The front view
// wins if it has the object or a table for its name.
SetPlan::SetPlan(View& front, View& base, const std::vector<snmp::VarBind>& bindings) {
    for (const snmp::VarBind& binding : bindings) {
        const snmp::Oid& name = binding.name;
        Write write{&binding, front.Find(name) || front.FindTableOf(name) ? &front : &base};
        write.table = write.view->FindTableOf(name);
        if (write.table) {
            // The arc after the entry is the column and the rest is the instance: with entry
            // 1.3.6.1.2.1.2.2.1, the name 1.3.6.1.2.1.2.2.1.7.3 means column 7, instance 3.
            const size_t columnAt = write.table->entry.size();
            write.column = write.table->FindColumn(name[columnAt]);
            write.instance = name.After(columnAt + 1);
            write.rowExists = write.view->HasRow(*write.table, write.instance);
        }
        m_writes.push_back(std::move(write));
    }
}

ErrorStatus SetPlan::Check(size_t binding) const {
    const Write& write = m_writes[binding];
    const Object* rules = write.view->Find(write.binding->name);
    // A cell that is absent or read-only is judged by its column's initial object instead.
    if (write.column && (!rules || rules->access == Access::ReadOnly))
        rules = &write.column->initial;
    // Version 1 has no other answer for an object that cannot be written.
    if (!rules || rules->access == Access::ReadOnly)
        return ErrorStatus::NoSuchName;

    const Value& value = write.binding->value;
    if (value.GetTag() != rules->value.GetTag() || !rules->range.Admits(value))
        return ErrorStatus::BadValue;
    return write.column ? CheckRow(write) : ErrorStatus::NoError;
}

ErrorStatus SetPlan::CheckRow(const Write& write) const {
    const Table& table = *write.table;
    if (!write.rowExists) {
        if (!table.IndexCellsOf(write.instance))
            return ErrorStatus::NoSuchName;
        // Any binding of the request may create the row, whatever its position, so a column may
        // come before the status that creates it.
        const auto createsIt = [&](const Write& w) { return w.SameRow(write) && w.Creates(); };
        if (write.Deletes() || std::ranges::any_of(m_writes, createsIt))
            return ErrorStatus::NoError;
        return write.IsStatus() ? ErrorStatus::BadValue : ErrorStatus::NoSuchName;
    }
    if (write.IsStatus()) {
        const auto create = table.status->creates.find(write.binding->value.Number());
        // `creates` maps the written status to the stored one. With an entry 4 to 1, writing 4 to
        // an existing row is refused, while an entry 1 to 1 is a plain state and passes.
        if (create != table.status->creates.end() && create->first != create->second)
            return ErrorStatus::BadValue;
    }
    constexpr int32_t kValid = 1;
    // Reads the status as it is before the request; a new status in the same request does not
    // unlock the column.
    if (write.column->initial.access == Access::UntilValid && table.status &&
        write.view->Get(table.Cell(table.status->number, write.instance)) == Value::Integer(kValid))
        return ErrorStatus::BadValue;
    return ErrorStatus::NoError;
}

// Several bindings may each create the same row, so all creations come before the first store, or
// a later one would wipe stored values. Deletions come last and also remove what was just stored
// in the row.
void SetPlan::Apply() const {
    for (const Write& write : m_writes) {
        if (write.Creates())
            CreateRow(write);
    }
    for (const Write& write : m_writes)
        Store(write);
    for (const Write& write : m_writes) {
        if (write.Deletes())
            write.view->PutRow(*write.table, write.instance, {});
    }
}

// Relies on Check having accepted the instance, since value() throws without index cells. These go
// in first, and emplace does not replace them with the column's initial value.
void SetPlan::CreateRow(const Write& write) {
    auto cells = write.table->IndexCellsOf(write.instance).value();
    for (const Column& column : write.table->columns) {
        Object cell = column.initial;
        // Writing the value back restarts the clock of a moving cell, which then counts from the
        // row's creation.
        cell.Write(cell.value);
        cells.emplace(column.number, std::move(cell));
    }
    write.view->PutRow(*write.table, write.instance, std::move(cells));
}

void SetPlan::Store(const Write& write) {
    const Object* object = write.view->Find(write.binding->name);
    // The SET succeeds but the shown value stays.
    if (object && object->access == Access::WriteOnly)
        return;
    Value value = write.binding->value;
    if (write.IsStatus()) {
        const auto& creates = write.table->status->creates;
        if (const auto create = creates.find(value.Number()); create != creates.end())
            value = Value::Integer(create->second);
    }
    write.view->Set(write.binding->name, std::move(value));
}

}  // namespace marquent::simnet
