#include "simnet/table.h"

#include <algorithm>

#include "simnet/error.h"

namespace marquent::simnet {

using snmp::Oid;
using snmp::Tag;
using snmp::Value;

namespace {

// How many sub-identifiers a value of this column takes in an instance, if that is always the same.
std::optional<size_t> FixedWidth(const Object& column) {
    if (column.value.IsNumeric())
        return 1;
    if (column.value.GetTag() == Tag::IpAddress)
        return sizeof(snmp::IpBytes);
    if (column.range.least == column.range.most)
        return static_cast<size_t>(column.range.least);
    return std::nullopt;
}

Oid ToIds(const Value& value) {
    if (value.IsNumeric())
        return {static_cast<uint32_t>(value.Number())};
    if (value.GetTag() == Tag::ObjectId)
        return value.ToOid();
    Oid ids;
    for (uint8_t byte : value.Bytes())
        ids.Append(byte);
    return ids;
}

std::optional<Value> FromIds(Tag tag, const Oid& ids) {
    if (tag == Tag::ObjectId)
        return ids.ToBer() ? std::optional(Value::ObjectId(ids)) : std::nullopt;
    if (tag == Tag::Integer || tag == Tag::Counter || tag == Tag::Gauge || tag == Tag::TimeTicks)
        return Value::Numeric(tag, ids[0]);
    Value value;
    if (std::ranges::any_of(ids, [](uint32_t id) { return id > UINT8_MAX; }) ||
        !value.AssignBer(tag, std::vector<uint8_t>(ids.begin(), ids.end())))
        return std::nullopt;
    return value;
}

}  // namespace

StatusColumn StatusColumn::EntryStatus(uint32_t number) {
    enum { kCreateRequest = 2, kUnderCreation = 3, kInvalid = 4 };
    return {number, {{kCreateRequest, kUnderCreation}}, {kInvalid}};
}

StatusColumn StatusColumn::RowStatus(uint32_t number) {
    enum { kActive = 1, kNotInService = 2, kCreateAndGo = 4, kCreateAndWait = 5, kDestroy = 6 };
    return {number, {{kCreateAndGo, kActive}, {kCreateAndWait, kNotInService}}, {kDestroy}};
}

const Column* Table::FindColumn(uint32_t number) const {
    const auto found = std::ranges::find(columns, number, &Column::number);
    return found == columns.end() ? nullptr : &*found;
}

Oid Table::Cell(uint32_t column, const Oid& instance) const {
    return entry + column + instance;
}

Oid Table::InstanceOf(const std::map<uint32_t, Object>& cells) const {
    Oid instance;
    for (uint32_t number : index) {
        const auto cell = cells.find(number);
        if (cell == cells.end())
            throw Error("the row lacks index column " + std::to_string(number));
        const Oid ids = ToIds(cell->second.value);
        if (!FixedWidth(FindColumn(number)->initial))
            instance.Append(static_cast<uint32_t>(ids.size()));
        instance.Append(ids);
    }
    return instance;
}

std::optional<std::map<uint32_t, Object>> Table::IndexCellsOf(const Oid& instance) const {
    std::map<uint32_t, Object> cells;
    Oid rest = instance;
    for (uint32_t number : index) {
        Object cell = FindColumn(number)->initial;
        std::optional<size_t> width = FixedWidth(cell);
        if (!width && !rest.empty()) {
            width = rest[0];
            rest = rest.After(1);
        }
        if (!width || *width > rest.size())
            return std::nullopt;
        const auto value = FromIds(cell.value.GetTag(), rest.First(*width));
        if (!value || !cell.range.Admits(*value))
            return std::nullopt;
        cell.Write(*value);
        cells.emplace(number, std::move(cell));
        rest = rest.After(*width);
    }
    if (instance.empty() || (!index.empty() && !rest.empty()))
        return std::nullopt;
    return cells;
}

}  // namespace marquent::simnet
