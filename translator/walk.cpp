// The steps of a table walk: one row from each answer, or one from each packed record in it.
#include <algorithm>
#include <vector>

#include "translator/index_fields.h"
#include "translator/value_fields.h"
#include "translator/work_area.h"

namespace marquent::xltr {
namespace {

using Ids = std::span<const uint32_t>;

// Nothing: the walk goes on. Ok: the table has ended.
using Outcome = std::optional<XltrStatus>;
constexpr Outcome kGoOn = std::nullopt;
constexpr XltrStatus kEndOfTable = XltrStatus::Ok;
constexpr XltrStatus kNoAdvance = XltrStatus::WrongInstance;

Outcome EndIfFailed(XltrStatus status) {
    return Failed(status) ? Outcome(status) : kGoOn;
}

Outcome EndIfBeyondRange(const OpenRequest& request, const TemplateObject& object) {
    if (!IsRangeWalk(request.Kind()) || !object.IsColumn())
        return kGoOn;
    const XltrStatus status = CheckRange(request, object);
    return status == XltrStatus::EmptyRange ? kEndOfTable : EndIfFailed(status);
}

class WalkStep {
public:
    WalkStep(OpenRequest& request, XLTRPENDING& slot, const snmp::Message& answer)
        : m_request(request),
          m_walk(*slot.walk),
          m_asked(slot.sent),
          m_answer(answer),
          m_area(request.Values().first(
              std::min<size_t>(request.Values().size(), request.Header().valueCapacity))) {}

    Outcome Take() {
        if (const Outcome end = IsPackedWalk(m_request.Kind()) ? TakeRecords() : TakeRow())
            return end;
        return m_walk.BytesUsed() + m_walk.rowSize < m_area.size() ? kGoOn : XltrStatus::BlockFull;
    }

private:
    // The cleared place of the next row; nothing if it does not fit.
    std::optional<Bytes> NextRow() const {
        const std::optional<Bytes> row = Slice(m_area, m_walk.BytesUsed(), m_walk.rowSize);
        if (row)
            std::ranges::fill(*row, 0);
        return row;
    }

    // Gives the instance of a binding that still lies in its object's column, and after what was
    // asked.
    Outcome Locate(size_t object, size_t binding, Ids& instance) {
        const snmp::Oid& name = m_answer.bindings[binding].name;
        m_column.Clear();
        if (const Outcome end =
                EndIfFailed(m_request.AppendOid(*m_request.Objects()[object].field, m_column)))
            return end;
        if (name <= m_asked.bindings[binding].name)
            return kNoAdvance;
        if (!name.StartsWith(m_column))
            return kEndOfTable;
        instance = name.Ids().subspan(m_column.size());
        return kGoOn;
    }

    // A row is the least instance that the bindings give within their columns. A binding that
    // gives a later row, or has left its column, leaves a hole in this one: its column's table has
    // no such cell, or the agent does not give that column at all. The table ends when every
    // binding has left its column.
    Outcome TakeRow() {
        const std::optional<Bytes> row = NextRow();
        if (!row)
            return XltrStatus::BlockFull;  // a value area smaller than one row holds none
        const size_t objects = m_request.Objects().size();
        std::vector<std::optional<Ids>> instances(objects);
        std::vector<size_t> bindings(objects);
        for (size_t i = 0, binding = 0; i < objects; ++i) {
            if (m_walk.HasEnded(i))
                continue;
            bindings[i] = binding++;
            if (const Outcome end = LocateInColumn(i, bindings[i], instances[i]))
                return end;
        }
        const auto first = std::ranges::min_element(instances, LeastInstance);
        if (first == instances.end() || !*first)
            return kEndOfTable;
        const size_t giver = bindings[static_cast<size_t>(first - instances.begin())];
        const Ids rowInstance = **first;

        for (const TemplateObject& object : m_request.Objects()) {
            if (!object.IsColumn())
                continue;
            if (const Outcome end = EndIfFailed(iDecodeIndex(m_request, object, rowInstance)))
                return end;
            if (const Outcome end = EndIfBeyondRange(m_request, object))
                return end;
        }
        for (size_t i = 0; i < objects; ++i) {
            if (const Outcome end = TakeCell(i, bindings[i], instances[i], rowInstance, *row))
                return end;
        }
        ++m_walk.rowCount;
        m_walk.answered = true;

        if (const Outcome end = EndIfFailed(BuildWalkStep(m_request, m_walk, m_asked)))
            return end;
        // If the index fields could not hold all of the instance, this row would come for ever.
        return m_asked.bindings[giver].name < m_answer.bindings[giver].name ? kNoAdvance : kGoOn;
    }

    // Gives nothing for a binding that has left its column.
    Outcome LocateInColumn(size_t object, size_t binding, std::optional<Ids>& instance) {
        Ids found;
        const Outcome end = Locate(object, binding, found);
        if (end == kEndOfTable)
            return kGoOn;
        if (!end)
            instance = found;
        return end;
    }

    // Bindings that have left their columns come last.
    static bool LeastInstance(const std::optional<Ids>& a, const std::optional<Ids>& b) {
        if (!a || !b)
            return a.has_value() && !b.has_value();
        return std::ranges::lexicographical_compare(*a, *b);
    }

    Outcome TakeCell(size_t i, size_t binding, const std::optional<Ids>& instance, Ids rowInstance,
                     Bytes row) {
        const TemplateObject& object = m_request.Objects()[i];
        if (!instance || !std::ranges::equal(*instance, rowInstance)) {
            // The cell stays zero, and the column is marked as lacking rows.
            m_request.NoteHole(i);
            m_walk.lacking.resize(m_request.Objects().size());
            m_walk.lacking[i] = true;
            return kGoOn;
        }
        const snmp::Value& value = m_answer.bindings[binding].value;
        if (!HasTagFor(object.field->type, value))
            return XltrStatus::WrongTag;
        return EndIfFailed(StoreValue(object, value, row));
    }

    Outcome TakeRecords() {
        // An agent names a string of records as it likes, but must not give the same one twice.
        const snmp::Oid& name = m_answer.bindings.front().name;
        if (name == std::exchange(m_walk.lastPackedName, name))
            return kNoAdvance;
        for (size_t i = 0; i < m_answer.bindings.size(); ++i) {
            if (const Outcome end = TakeRecordsOf(i))
                return end;
        }
        const snmp::Oid askedBefore = m_asked.bindings.front().name;
        m_walk.answered = true;
        if (const Outcome end = EndIfFailed(BuildWalkStep(m_request, m_walk, m_asked)))
            return end;
        return m_asked.bindings.front().name <= askedBefore ? kNoAdvance : kGoOn;
    }

    Outcome TakeRecordsOf(size_t i) {
        const TemplateObject& object = m_request.Objects()[i];
        const snmp::Value& value = m_answer.bindings[i].value;
        Ids instance;
        if (const Outcome end = Locate(i, i, instance))
            return end;
        if (!HasTagFor(object.field->type, value))
            return kEndOfTable;
        if (value.GetTag() != snmp::Tag::OctetString)
            return XltrStatus::NotOctets;

        ConstBytes rest = value.Bytes();
        for (; rest.size() >= m_walk.stride; rest = rest.subspan(m_walk.stride)) {
            if (const Outcome end = TakeRecord(object, rest.first(m_walk.stride)))
                return end;
        }
        return rest.empty() ? kGoOn : XltrStatus::ValueCut;
    }

    // A record that does not fit leaves the index fields at the last one that did.
    Outcome TakeRecord(const TemplateObject& object, ConstBytes record) {
        const std::optional<Bytes> row = NextRow();
        if (!row)
            return XltrStatus::BlockFull;
        if (const Outcome end = EndIfFailed(FeedIndex(object, record)))
            return end;
        if (const Outcome end = EndIfBeyondRange(m_request, object))
            return end;
        for (const FieldDescriptor& subField : m_request.SubFields()) {
            if (subField.width == 0)
                continue;
            if (const Outcome end =
                    EndIfFailed(Unpack(subField, record, SliceFrom(*row, subField.offset))))
                return end;
        }
        ++m_walk.rowCount;
        return kGoOn;
    }

    XltrStatus FeedIndex(const TemplateObject& object, ConstBytes record) const {
        auto index = object.attached.begin();
        for (const FieldDescriptor& subField : m_request.SubFields()) {
            if (subField.oidOffset == 0)
                continue;
            index = std::find_if(index, object.attached.end(), [](const FieldDescriptor& field) {
                return field.kind == DescriptorKind::Index;
            });
            const std::optional<Bytes> field =
                index != object.attached.end() ? IndexField(m_request, *index++) : std::nullopt;
            if (!field)
                return kOutOfBounds;
            std::ranges::fill(*field, 0);
            if (const XltrStatus status = Unpack(subField, record, *field); Failed(status))
                return status;
        }
        return XltrStatus::Ok;
    }

    // Copies one sub-field of a record to the start of `room`.
    static XltrStatus Unpack(const FieldDescriptor& subField, ConstBytes record, Bytes room) {
        const std::optional<ConstBytes> bytes = Slice(record, subField.rowSize, subField.stride);
        const bool isAddress = subField.type == FieldType::PackedAddress;
        if (!bytes || room.size() < bytes->size() + (isAddress ? sizeof(NetAddrKind) : 0))
            return kOutOfBounds;
        if (subField.type == FieldType::PackedBytes) {
            std::ranges::copy(*bytes, room.begin());
        } else if (subField.type == FieldType::PackedInteger) {
            if (bytes->empty() || bytes->size() > sizeof(DWORD))
                return XltrStatus::BadWidth;
            std::ranges::reverse_copy(*bytes, room.begin());
        } else if (isAddress) {
            const NETADDRESS address = NETADDRESS::FromBytes(*bytes);
            if (address.kind == NetAddrKind::Empty)
                return XltrStatus::BadRequestKind;
            std::ranges::copy(BytesOf(address).first(sizeof address.kind + bytes->size()),
                              room.begin());
        } else {
            return XltrStatus::UnknownIndexType;
        }
        return XltrStatus::Ok;
    }

    OpenRequest& m_request;
    WalkContinuation& m_walk;
    snmp::Message& m_asked;
    const snmp::Message& m_answer;
    Bytes m_area;
    snmp::Oid m_column;
};

}  // namespace

std::optional<XltrStatus> TakeEndOfView(OpenRequest& request, XLTRPENDING& slot,
                                        size_t errorIndex) {
    WalkContinuation& walk = *slot.walk;
    if (const XltrStatus status = request.FindObjects(); Failed(status))
        return status;
    walk.ended.resize(request.Objects().size());
    walk.endedAt.resize(walk.ended.size());
    // The error index counts the bindings that were sent, from 1.
    for (size_t i = 0, binding = 1; i < walk.ended.size(); ++i) {
        if (walk.ended[i])
            continue;
        if (binding++ == errorIndex) {
            walk.ended[i] = true;
            walk.endedAt[i] = static_cast<BYTE>(std::min<size_t>(errorIndex, UINT8_MAX));
            break;
        }
    }
    if (std::ranges::count(walk.ended, true) == static_cast<ptrdiff_t>(walk.ended.size()))
        return walk.rowCount > 0 ? XltrStatus::Ok : XltrStatus::NoSuchName;
    const XltrStatus status = BuildWalkStep(request, walk, slot.sent);
    return Failed(status) ? std::optional(status) : std::nullopt;
}

std::optional<XltrStatus> TakeWalkAnswer(OpenRequest& request, XLTRPENDING& slot,
                                         const snmp::Message& answer) {
    return WalkStep(request, slot, answer).Take();
}

XltrStatus iWriteRowCount(OpenRequest& request, const WalkContinuation& walk) {
    const FieldDescriptor* field = request.Template().RowCountField();
    return field ? StoreCount(*field, walk.rowCount, request.DataArea()) : XltrStatus::NoRowCount;
}

}  // namespace marquent::xltr
