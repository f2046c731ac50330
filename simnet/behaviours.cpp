#include "simnet/behaviours.h"

#include <memory>

namespace marquent::simnet {
namespace {

using snmp::Oid;
using snmp::Value;

Oid EntryOf(const Oid& column) {
    return column.First(column.size() - 1);
}

}  // namespace

void NumberNewRows(Device& device, const Oid& indexColumn) {
    const Oid entry = EntryOf(indexColumn);
    device.OnSet(entry, [=](const Device::Change& change) {
        View& view = change.view;
        if (!view.Get(indexColumn + 0))
            return;
        const uint32_t number = view.Rows(entry).back()[0] + 1;
        for (const snmp::VarBind& cell : view.Walk(entry)) {
            if (cell.name.After(indexColumn.size()) == Oid{0})
                view.Add(cell.name.First(indexColumn.size()) + number, *view.Find(cell.name));
        }
        view.RemoveRow(entry, {0});
        view.Set(indexColumn + number, Value::Integer(static_cast<int32_t>(number)));
    });
}

void RenumberAfterDeletions(Device& device, const Oid& entry) {
    device.OnSet(entry, [=](const Device::Change& change) {
        View& view = change.view;
        const Table* table = view.FindTableOf(change.name);
        if (!table || !table->status || change.name.size() <= entry.size() + 1 ||
            change.name[entry.size()] != table->status->number ||
            !table->status->deletes.contains(change.value.Number()))
            return;
        const Oid deleted = change.instance.After(1);
        const Oid run = deleted.First(deleted.size() - 1);
        uint32_t number = 0;
        for (const Oid& row : view.Rows(entry)) {
            if (row.size() != deleted.size() || !row.StartsWith(run) ||
                row.After(run.size()) == Oid{++number})
                continue;
            const Oid moved = run + number;
            for (const snmp::VarBind& cell : view.Walk(entry)) {
                if (cell.name.After(entry.size() + 1) == row)
                    view.Add(cell.name.First(entry.size() + 1) + moved, *view.Find(cell.name));
            }
            view.RemoveRow(entry, row);
            if (!table->index.empty())
                view.Set(table->Cell(table->index.back(), moved),
                         Value::Integer(static_cast<int32_t>(number)));
        }
    });
}

void CascadeDeletions(Device& device, const Oid& keyColumn, const Oid& otherColumn) {
    // The key of each row that a request touches, from before the request.
    const auto keys = std::make_shared<std::map<Oid, std::optional<Value>>>();
    const auto keyCell = [=](const Device::Change& change) {
        return keyColumn + change.instance.After(1);
    };
    device.CheckSet(EntryOf(keyColumn), [=](const Device::Change& change) {
        (*keys)[keyCell(change)] = change.view.Get(keyCell(change));
        return snmp::ErrorStatus::NoError;
    });
    device.OnSet(EntryOf(keyColumn), [=](const Device::Change& change) {
        const auto before = keys->extract(keyCell(change));
        if (!before || change.view.Get(before.key()))
            return;
        for (const snmp::VarBind& cell : change.view.Walk(otherColumn)) {
            if (cell.value == before.mapped())
                change.view.RemoveRow(EntryOf(otherColumn), cell.name.After(otherColumn.size()));
        }
    });
}

void CheckLogins(Device& device, const LoginRule& rule) {
    device.OnSet(rule.password, [=](const Device::Change& change) {
        change.view.Set(rule.state, Value::Integer(change.value == rule.expected ? rule.accepted
                                                                                 : rule.refused));
    });
}

}  // namespace marquent::simnet
