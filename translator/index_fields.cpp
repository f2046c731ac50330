#include "translator/index_fields.h"

#include <algorithm>
#include <charconv>

#include "platform/system/text.h"

namespace marquent::xltr {
namespace {

using Ids = std::span<const uint32_t>;

constexpr size_t kMaxIndexText = 255;

enum class Shape { Number, FixedBytes, Text, Address, Mac, ShortIds, Counted, Implied, Unknown };

Shape ShapeOf(const FieldDescriptor& index) {
    switch (index.type) {
    case FieldType::Integer:
    case FieldType::Enumeration:
    case FieldType::Counter:
    case FieldType::TimeTicks:
        return Shape::Number;
    case FieldType::Octets:
        return Shape::FixedBytes;
    case FieldType::Text:
        return Shape::Text;
    case FieldType::Address:
    case FieldType::OctetAddress:
        return Shape::Address;
    case FieldType::Mac:
        return Shape::Mac;
    case FieldType::Oid:
        return Shape::ShortIds;
    case FieldType::CountedOctets:
        return Shape::Counted;
    case FieldType::ImpliedOctets:
        return Shape::Implied;
    default:
        return Shape::Unknown;
    }
}

// The bytes of a field that become sub-identifiers, one each. Nothing if it is too narrow.
std::optional<Bytes> BytesInUse(Shape shape, Bytes field) {
    if (shape == Shape::FixedBytes)
        return field;
    if (shape == Shape::Mac)
        return Slice(field, 0, sizeof(MacAddress));
    if (field.empty())
        return std::nullopt;
    if (shape == Shape::Counted)
        return Slice(field, 0, size_t{1} + field[0]);
    if (shape == Shape::Implied)
        return Slice(field, 1, field[0]);
    const bool isIpx = static_cast<NetAddrKind>(field[0]) == NetAddrKind::Ipx;
    return Slice(field, 1, isIpx ? kIpxAddressSize : kIpAddressSize);
}

// Decimal numbers with one character between them.
XltrStatus AppendTextIds(ConstBytes field, snmp::Oid& instance) {
    const std::string_view text = TextOf(AsChars(field));
    if (text.size() > kMaxIndexText)
        return XltrStatus::OidTooLong;
    const char* end = text.data() + text.size();
    for (const char* at = text.data(); at != end;) {
        uint32_t id = 0;
        const auto [next, error] = std::from_chars(at, end, id);
        if (error != std::errc{})
            return XltrStatus::BadValueType;
        instance.Append(id);
        at = next == end ? end : next + 1;
    }
    return XltrStatus::Ok;
}

XltrStatus AppendLongIds(ConstBytes field, size_t count, snmp::Oid& instance) {
    const auto ids = ViewArray<Unaligned<DWORD>>(field, 0, count);
    for (const DWORD id : ids)
        instance.Append(id);
    return ids.size() == count ? XltrStatus::Ok : XltrStatus::IndexTooNarrow;
}

XltrStatus AppendIndex(const OpenRequest& request, const FieldDescriptor& index,
                       snmp::Oid& instance) {
    const std::optional<Bytes> field = IndexField(request, index);
    if (!field)
        return kOutOfBounds;
    switch (const Shape shape = ShapeOf(index)) {
    case Shape::Unknown:
        return XltrStatus::UnknownIndexType;
    case Shape::Number:
        if (!IsNumberWidth(field->size()))
            return XltrStatus::BadValueType;
        instance.Append(ReadLittleEndian(*field));
        return XltrStatus::Ok;
    case Shape::Text:
        return request.Kind() == RequestKind::Walk ? AppendLongIds(*field, index.stride, instance)
                                                   : AppendTextIds(*field, instance);
    case Shape::ShortIds:
        AppendShortIds(*field, index.width, instance);
        return XltrStatus::Ok;
    default:
        const std::optional<Bytes> bytes = BytesInUse(shape, *field);
        if (!bytes)
            return XltrStatus::IndexTooNarrow;
        for (const BYTE byte : *bytes)
            instance.Append(byte);
        return XltrStatus::Ok;
    }
}

// Hands out the sub-identifiers of an answer's instance to one index field after another.
class IndexDecoder {
public:
    IndexDecoder(const OpenRequest& request, Ids instance, std::optional<NetAddrKind> trapTransport)
        : m_request(request), m_rest(instance), m_trapTransport(trapTransport) {}

    XltrStatus Decode(FieldDescriptor& index, std::span<const FieldDescriptor> later) {
        const std::optional<Bytes> field = IndexField(m_request, index);
        if (!field)
            return kOutOfBounds;
        const bool notInTraps =
            index.type == FieldType::OctetAddress || index.type == FieldType::Enumeration;
        switch (m_trapTransport && notInTraps ? Shape::Unknown : ShapeOf(index)) {
        case Shape::Number:
            return TakeNumber(*field);
        case Shape::FixedBytes:
            return TakeBytes(*field, XltrStatus::NotOctets);
        case Shape::Text:
            return TakeLongIds(*field, Spare(later), index);
        case Shape::Address:
            if (m_trapTransport && !field->empty())
                field->front() = static_cast<BYTE>(*m_trapTransport);
            return TakeBytes(BytesInUse(Shape::Address, *field), XltrStatus::BadAddress);
        case Shape::Mac:
            return TakeBytes(BytesInUse(Shape::Mac, *field), XltrStatus::BadAddress);
        case Shape::ShortIds:
            return TakeShortIds(*field);
        case Shape::Counted:
            return TakeCounted(*field);
        case Shape::Implied:
            return m_trapTransport ? TakeBytes(*field, XltrStatus::NotOctets)
                                   : TakeImplied(*field, Spare(later));
        default:
            return XltrStatus::UnknownIndexType;
        }
    }

private:
    std::optional<Ids> Take(size_t count) {
        const std::optional<Ids> ids = Slice(m_rest, 0, count);
        if (ids)
            m_rest = m_rest.subspan(count);
        return ids;
    }

    // How many sub-identifiers are left once the later index fields have had theirs.
    size_t Spare(std::span<const FieldDescriptor> later) const {
        size_t needed = 0;
        for (const FieldDescriptor& index : later) {
            const Shape shape = ShapeOf(index);
            if (index.kind != DescriptorKind::Index || shape == Shape::Text)
                continue;
            if (shape == Shape::Address || shape == Shape::Mac) {
                const Bytes field = IndexField(m_request, index).value_or(Bytes{});
                needed += BytesInUse(shape, field).value_or(Bytes{}).size();
            } else {
                needed += shape == Shape::Number ? 1 : index.width;
            }
        }
        return m_rest.size() - std::min(needed, m_rest.size());
    }

    XltrStatus TakeNumber(Bytes field) {
        const std::optional<Ids> id = Take(1);
        if (!id)
            return XltrStatus::IndexBeyondOid;
        if (!IsNumberWidth(field.size()))
            return XltrStatus::BadWidth;
        if (field.size() == sizeof(BYTE) && id->front() > UINT8_MAX)
            return XltrStatus::IntegerTooLarge;
        WriteLittleEndian(field, id->front());
        return XltrStatus::Ok;
    }

    XltrStatus TakeBytes(std::optional<Bytes> bytes, XltrStatus notAByte) {
        if (!bytes)
            return XltrStatus::IndexTooNarrow;
        const std::optional<Ids> ids = Take(bytes->size());
        if (!ids)
            return XltrStatus::IndexBeyondOid;
        if (std::ranges::any_of(*ids, [](uint32_t id) { return id > UINT8_MAX; }))
            return notAByte;
        std::ranges::copy(*ids, bytes->begin());
        return XltrStatus::Ok;
    }

    XltrStatus TakeCounted(Bytes field) {
        if (m_rest.empty())
            return XltrStatus::IndexBeyondOid;
        if (m_rest.front() > UINT8_MAX)
            return XltrStatus::NotOctets;
        return TakeBytes(Slice(field, 0, size_t{1} + m_rest.front()), XltrStatus::NotOctets);
    }

    // The length byte is written too, so that the next step asks for what follows this row.
    XltrStatus TakeImplied(Bytes field, size_t count) {
        const XltrStatus status = TakeBytes(Slice(field, 1, count), XltrStatus::NotOctets);
        if (!Failed(status))
            field[0] = static_cast<BYTE>(count);
        return status;
    }

    XltrStatus TakeShortIds(Bytes field) {
        const std::optional<Ids> ids = Take(field.size() / sizeof(WORD));
        if (!ids)
            return XltrStatus::IndexBeyondOid;
        if (std::ranges::any_of(*ids, [](uint32_t id) { return id > UINT16_MAX; }))
            return XltrStatus::OidTooLong;
        WriteShortIds(snmp::Oid(*ids), field);
        return XltrStatus::Ok;
    }

    XltrStatus TakeLongIds(Bytes field, size_t count, FieldDescriptor& index) {
        const auto room = ViewArray<Unaligned<DWORD>>(field, 0, count);
        if (room.size() < count)
            return XltrStatus::IndexTooNarrow;
        std::copy_n(m_rest.begin(), count, room.begin());
        m_rest = m_rest.subspan(count);
        index.stride = static_cast<WORD>(count);
        return XltrStatus::Ok;
    }

    const OpenRequest& m_request;
    Ids m_rest;
    std::optional<NetAddrKind> m_trapTransport;
};

bool BytesAbove(ConstBytes lower, ConstBytes upper, size_t length) {
    length = std::min({length, lower.size(), upper.size()});
    return std::ranges::lexicographical_compare(upper.first(length), lower.first(length));
}

// An address field whose kind has not been set counts as IP from then on.
std::optional<NETADDRESS> BoundAddress(Bytes field) {
    if (!field.empty() && static_cast<NetAddrKind>(field[0]) != NetAddrKind::Ipx)
        field[0] = static_cast<BYTE>(NetAddrKind::Ip);
    const std::optional<Bytes> bytes = BytesInUse(Shape::Address, field);
    return bytes ? std::optional(NETADDRESS::FromBytes(*bytes)) : std::nullopt;
}

XltrStatus CompareWithBound(Shape shape, Bytes lower, Bytes upper) {
    const auto verdict = [](bool above) { return above ? XltrStatus::EmptyRange : XltrStatus::Ok; };
    switch (shape) {
    case Shape::Number:
        if (!IsNumberWidth(lower.size()) || !IsNumberWidth(upper.size()))
            return XltrStatus::BadValueType;
        return verdict(ReadLittleEndian(lower) > ReadLittleEndian(upper));
    case Shape::FixedBytes:
    case Shape::Mac:
        return verdict(BytesAbove(lower, upper, lower.size()));
    case Shape::Counted:
    case Shape::Implied:
        return verdict(!lower.empty() && BytesAbove(lower, upper, size_t{1} + lower[0]));
    case Shape::Address: {
        const std::optional<NETADDRESS> from = BoundAddress(lower);
        const std::optional<NETADDRESS> to = BoundAddress(upper);
        return from && to ? verdict(iCompareNetAddr(*from, *to) > 0) : XltrStatus::IndexTooNarrow;
    }
    default:
        return XltrStatus::WrongTag;
    }
}

}  // namespace

std::optional<Bytes> IndexField(const OpenRequest& request, const FieldDescriptor& index) {
    const size_t unit = index.type == FieldType::Oid ? sizeof(WORD) : sizeof(BYTE);
    return Slice(request.DataArea(), index.offset, index.width * unit);
}

XltrStatus BuildInstance(const OpenRequest& request, const TemplateObject& column,
                         snmp::Oid& instance) {
    instance.Clear();
    for (const FieldDescriptor& field : column.attached) {
        const bool isIndex = field.kind == DescriptorKind::Index;
        XltrStatus status = XltrStatus::Ok;
        if (request.HasInlineTemplate() && (isIndex || field.kind == DescriptorKind::UpperBound)) {
            instance.Clear();
            status = request.AppendOid(field, instance);
        } else if (isIndex) {
            status = AppendIndex(request, field, instance);
        }
        if (Failed(status))
            return status;
        if (instance.size() > snmp::Oid::kMaxLength)
            return XltrStatus::OidTooLong;
    }
    return XltrStatus::Ok;
}

XltrStatus iDecodeIndex(const OpenRequest& request, const TemplateObject& column, Ids instance,
                        std::optional<NetAddrKind> trapTransport) {
    IndexDecoder decoder(request, instance, trapTransport);
    for (size_t i = 0; i < column.attached.size(); ++i) {
        if (column.attached[i].kind != DescriptorKind::Index)
            continue;
        const XltrStatus status =
            decoder.Decode(column.attached[i], column.attached.subspan(i + 1));
        if (Failed(status))
            return status;
    }
    return XltrStatus::Ok;
}

XltrStatus CheckRange(const OpenRequest& request, const TemplateObject& column) {
    const auto end = column.attached.end();
    auto bound = column.attached.begin();
    for (const FieldDescriptor& index : column.attached) {
        if (index.kind != DescriptorKind::Index)
            continue;
        bound = std::find_if(bound, end, [](const FieldDescriptor& field) {
            return field.kind == DescriptorKind::UpperBound;
        });
        if (bound == end)
            break;
        const std::optional<Bytes> lower = IndexField(request, index);
        const std::optional<Bytes> upper = IndexField(request, *bound++);
        const XltrStatus status =
            lower && upper ? CompareWithBound(ShapeOf(index), *lower, *upper) : kOutOfBounds;
        if (Failed(status))
            return status;
    }
    return XltrStatus::Ok;
}

}  // namespace marquent::xltr
