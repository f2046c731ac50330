// The steps of a table walk: one row from each answer, or one from each packed record in it.
#include <algorithm>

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

    // Gives the instance of a binding that still lies in its column, and after what was asked.
    Outcome Locate(size_t i, Ids& instance) {
        const snmp::Oid& name = m_answer.bindings[i].name;
        m_column.Clear();
        if (const Outcome end =
                EndIfFailed(m_request.AppendOid(*m_request.Objects()[i].field, m_column)))
            return end;
        if (name <= m_asked.bindings[i].name)
            return kNoAdvance;
        if (!name.StartsWith(m_column))
            return kEndOfTable;
        instance = name.Ids().subspan(m_column.size());
        return kGoOn;
    }

    Outcome TakeRow() {
        const std::optional<Bytes> row = NextRow();
        if (!row)
            return kOutOfBounds;
        for (size_t i = 0; i < m_answer.bindings.size(); ++i) {
            if (const Outcome end = TakeCell(i, *row))
                return end;
        }
        ++m_walk.rowCount;

        if (const Outcome end = EndIfFailed(BuildWalkStep(m_request, m_asked)))
            return end;
        // If the index fields could not hold all of the instance, this row would come for ever.
        return m_asked.bindings.front().name < m_answer.bindings.front().name ? kNoAdvance : kGoOn;
    }

    Outcome TakeCell(size_t i, Bytes row) {
        const TemplateObject& object = m_request.Objects()[i];
        const snmp::Value& value = m_answer.bindings[i].value;
        Ids instance;
        if (const Outcome end = Locate(i, instance))
            return end;
        if (!HasTagFor(object.field->type, value))
            return XltrStatus::WrongTag;

        if (object.IsColumn()) {
            m_rowInstance = instance;
            if (const Outcome end = EndIfFailed(iDecodeIndex(m_request, object, instance)))
                return end;
            if (const Outcome end = EndIfBeyondRange(m_request, object))
                return end;
        } else if (m_rowInstance && !std::ranges::equal(instance, *m_rowInstance)) {
            // The table has a hole here, and the value is another row's. The cell stays zero.
            return kGoOn;
        }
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
        if (const Outcome end = EndIfFailed(BuildWalkStep(m_request, m_asked)))
            return end;
        return m_asked.bindings.front().name <= askedBefore ? kNoAdvance : kGoOn;
    }

    Outcome TakeRecordsOf(size_t i) {
        const TemplateObject& object = m_request.Objects()[i];
        const snmp::Value& value = m_answer.bindings[i].value;
        Ids instance;
        if (const Outcome end = Locate(i, instance))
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
    std::optional<Ids> m_rowInstance;
};

}  // namespace

std::optional<XltrStatus> TakeWalkAnswer(OpenRequest& request, XLTRPENDING& slot,
                                         const snmp::Message& answer) {
    return WalkStep(request, slot, answer).Take();
}

XltrStatus iWriteRowCount(OpenRequest& request, const WalkContinuation& walk) {
    const FieldDescriptor* field = request.Template().RowCountField();
    return field ? StoreCount(*field, walk.rowCount, request.DataArea()) : XltrStatus::NoRowCount;
}

}  // namespace marquent::xltr
