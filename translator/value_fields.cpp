/*
 * Moves values between the fields of a request's memory and tagged SNMP values, one object at a
 * time. A store goes through StoreValueAs, which bounds and clears the field and then picks a
 * helper by field type; LoadValue makes the same kind of choice for a value to be sent. The
 * helpers keep no state: they work on the spans they are given and report by status. The stores do
 * not compare tags, so a caller asks HasTagFor first, as the table walk does.
 */
#include "translator/value_fields.h"

#include <algorithm>

#include "platform/system/text.h"

namespace marquent::xltr {
namespace {

using snmp::Tag;
using snmp::Value;

// Null for a type that no answer can fill.
Tag TagOf(FieldType type) {
    // Several field types share one tag, so the tag alone does not tell how the bytes are laid
    // out, and the stores and loads switch on the type again. NullAsOpaque has no case here and
    // gives Null, although LoadValue sends it as Opaque.
    switch (type) {
    case FieldType::Integer:
    case FieldType::Enumeration:
    case FieldType::Unsigned:
        return Tag::Integer;
    case FieldType::Octets:
    case FieldType::Text:
    case FieldType::Mac:
    case FieldType::OctetAddress:
    case FieldType::CountedOctets:
    case FieldType::CountedText:
    case FieldType::ImpliedOctets:
        return Tag::OctetString;
    case FieldType::Address:
        return Tag::IpAddress;
    case FieldType::Oid:
    case FieldType::CountedOid:
    case FieldType::CountedLongOid:
        return Tag::ObjectId;
    case FieldType::Counter:
        return Tag::Counter;
    case FieldType::Gauge:
        return Tag::Gauge;
    case FieldType::TimeTicks:
        return Tag::TimeTicks;
    case FieldType::Opaque:
        return Tag::Opaque;
    default:
        return Tag::Null;
    }
}

// Unsigned shares the INTEGER tag but is not signed here, so a one-byte field takes 200 as
// Unsigned and refuses it as Integer.
bool IsSigned(FieldType type) {
    return type == FieldType::Integer || type == FieldType::Enumeration;
}

// Shifts the field's top bit up to bit 31 and back down, which copies it into the bits above. For
// 0xFE in one byte the shift is 24, and 0xFE000000 comes back as -2. The width must be 1 to 4: a
// width of 0 would shift by 32 bits, which is undefined.
int32_t SignExtend(DWORD bits, size_t width) {
    const size_t unused = (sizeof(DWORD) - width) * 8;
    return static_cast<int32_t>(bits << unused) >> unused;
}

XltrStatus StoreNumber(FieldType type, const Value& value, Bytes field) {
    if (!IsNumberWidth(field.size()))
        return XltrStatus::BadWidth;
    const auto bits = static_cast<DWORD>(value.Number());
    WriteLittleEndian(field, bits);
    // Reading the field back shows whether the number survived its width. 300 in one byte comes
    // back as 44 and is refused; -1 in a signed byte comes back as 0xFF and matches once its sign
    // is extended. The shortened number stays in the field even when the status is
    // IntegerTooLarge.
    DWORD kept = ReadLittleEndian(field);
    if (IsSigned(type))
        kept = static_cast<DWORD>(SignExtend(kept, field.size()));
    return kept == bits ? XltrStatus::Ok : XltrStatus::IntegerTooLarge;
}

// Copies as much as fits, and returns how much that is.
size_t CopyCut(ConstBytes bytes, Bytes room) {
    const size_t length = std::min(bytes.size(), room.size());
    std::ranges::copy(bytes.first(length), room.begin());
    return length;
}

XltrStatus CutUnless(bool whole) {
    return whole ? XltrStatus::Ok : XltrStatus::ValueCut;
}

// The length stored is what was copied, not what the value had: ten octets in an eight-byte field
// leave a length of 8 and give ValueCut. Without a length field, the cut is not reported.
XltrStatus StoreRawBytes(const TemplateObject& object, ConstBytes bytes, Bytes field, Bytes row) {
    const size_t length = CopyCut(bytes, field);
    if (!object.LengthField())
        return XltrStatus::Ok;
    const XltrStatus status = StoreCount(*object.LengthField(), length, row);
    return Failed(status) ? status : CutUnless(length == bytes.size());
}

// Builds a whole NETADDRESS, kind included, and cuts it to the field. Octets that yield no kind
// still go in as an Empty address, and the status is then ValueCut.
XltrStatus StoreAddress(ConstBytes bytes, Bytes field) {
    const NETADDRESS address = NETADDRESS::FromBytes(bytes);
    CopyCut(BytesOf(address), field);
    return CutUnless(address.kind != NetAddrKind::Empty && bytes.size() < field.size());
}

// The CountedField at the start gives first the room behind it, then the length in use. A
// terminator counts in the room but not in the length: with 20 bytes of room and a terminator of
// 1, at most 19 are copied. The terminator is not written here; it is the zero that StoreValueAs
// left when it cleared the field.
XltrStatus StoreCounted(ConstBytes bytes, Bytes field, size_t terminatorSize) {
    // Has to come first, as both the subspan and the subtraction of the terminator need this much.
    if (field.size() < sizeof(CountedField) + terminatorSize)
        return XltrStatus::BadValueType;
    const Bytes room = field.subspan(sizeof(CountedField));
    const size_t length = CopyCut(bytes, room.first(room.size() - terminatorSize));
    *ViewAs<CountedField>(field) = {static_cast<WORD>(room.size()), static_cast<WORD>(length)};
    return CutUnless(length == bytes.size());
}

// The capacity leaves out the first `reserved` bytes, and must have room for one more than the ids.
template <class Id>
XltrStatus StoreCountedOid(const snmp::Oid& oid, Bytes field, size_t reserved) {
    // Five ids of a CountedLongOid need the header and 28 bytes: 4 reserved and 24 for six ids,
    // although the ids start right behind the header and fill only 20. The check also keeps the
    // subtraction below from wrapping.
    if (field.size() < reserved + (oid.size() + 1) * sizeof(Id))
        return XltrStatus::OidTooLong;
    *ViewAs<CountedField>(field) = {static_cast<WORD>(field.size() - reserved),
                                    static_cast<WORD>(oid.size())};
    std::ranges::transform(oid, ViewArray<Unaligned<Id>>(field, sizeof(CountedField)).begin(),
                           [](uint32_t id) { return Unaligned<Id>{static_cast<Id>(id)}; });
    return XltrStatus::Ok;
}

// An identifier is stored whole or not at all, since a shortened one would name something else.
XltrStatus StoreOid(FieldType type, const snmp::Oid& oid, Bytes field) {
    if (type == FieldType::CountedOid)
        return StoreCountedOid<WORD>(oid, field, sizeof(CountedField));
    if (type == FieldType::CountedLongOid)
        return StoreCountedOid<DWORD>(oid, field, sizeof(CountedField) + sizeof(DWORD));
    if (field.size() < CountedOidSize(oid))
        return XltrStatus::OidTooLong;
    WriteCountedOid(oid, field);
    return XltrStatus::Ok;
}

XltrStatus LoadNumber(FieldType type, ConstBytes field, Value& value) {
    if (!IsNumberWidth(field.size()))
        return XltrStatus::BadValueType;
    const DWORD bits = ReadLittleEndian(field);
    // An INTEGER travels signed from a field of any width, whatever the field's type says of it.
    const bool integer = TagOf(type) == Tag::Integer;
    // A one-byte 200 therefore goes out as -56, even from an Unsigned field; a Counter, Gauge or
    // TimeTicks field sends it as 200.
    value = integer ? Value::Integer(SignExtend(bits, field.size()))
                    : Value::Numeric(TagOf(type), bits);
    return XltrStatus::Ok;
}

XltrStatus LoadAddress(Bytes field, Value& value) {
    NETADDRESS address;
    CopyCut(field, BytesOf(address));
    const bool known = address.kind == NetAddrKind::Ip || address.kind == NetAddrKind::Ipx;
    // The kind takes up part of the field too, so an address as large as the whole field cannot
    // have come out of it.
    if (!known || address.Address().size() >= field.size())
        return XltrStatus::BadAddress;
    // An IPX address has no tag of its own and travels as octets, which is why HasTagFor lets an
    // Address field take an octet string.
    value = address.kind == NetAddrKind::Ip ? Value::IpAddress(address.Ip().bytes)
                                            : Value::Octets(address.Address());
    return XltrStatus::Ok;
}

template <class Id>
XltrStatus LoadOid(ConstBytes field, Value& value) {
    const CountedField* counted = ViewAs<CountedField>(field);
    if (!counted)
        return XltrStatus::BadValueType;
    snmp::Oid oid;
    for (const Id id : ViewArray<Unaligned<Id>>(field, sizeof(CountedField), counted->length))
        oid.Append(id);
    // The count comes from the field itself. If fewer ids were gathered than it claims, the
    // identifier is refused rather than sent as a shorter name.
    if (oid.size() != counted->length)
        return XltrStatus::OidTooLong;
    value = Value::ObjectId(oid);
    return XltrStatus::Ok;
}

// As a Get stores it: a count word, then the sub-identifiers.
XltrStatus LoadPlainOid(ConstBytes field, Value& value) {
    snmp::Oid oid;
    if (!AppendCountedOid(field, oid))
        return XltrStatus::OidTooLong;
    value = Value::ObjectId(oid);
    return XltrStatus::Ok;
}

// `make` decides the tag of the result. A length beyond the field is cut, not refused: 50 with 20
// bytes of room gives 20 octets.
XltrStatus LoadCounted(ConstBytes field, Value (*make)(ConstBytes), Value& value) {
    const CountedField* counted = ViewAs<CountedField>(field);
    if (!counted)
        return XltrStatus::BadValueType;
    const ConstBytes room = field.subspan(sizeof(CountedField));
    value = make(room.first(std::min<size_t>(counted->length, room.size())));
    return XltrStatus::Ok;
}

XltrStatus LoadLength(const FieldDescriptor& lengthField, ConstBytes area, size_t& length) {
    // If the descriptor's width is no number width, nothing is read from the area, and the width
    // itself serves as the length.
    length = lengthField.width;
    if (!IsNumberWidth(lengthField.width))
        return XltrStatus::Ok;
    const std::optional<ConstBytes> field = Slice(area, lengthField.offset, lengthField.width);
    if (!field)
        return kOutOfBounds;
    length = ReadLittleEndian(*field);
    // This limit of 32767 is for four-byte lengths alone; LoadRawBytes still compares a length of
    // any width with the field.
    const bool tooLarge = field->size() == sizeof(DWORD) && length > INT16_MAX;
    return tooLarge ? XltrStatus::LengthTooLarge : XltrStatus::Ok;
}

XltrStatus LoadRawBytes(const OpenRequest& request, const TemplateObject& object, ConstBytes field,
                        Value& value) {
    const FieldType type = object.field->type;
    size_t length = field.size();
    // The kind at the front of the field is not sent. The request's target gives the length,
    // unless the object has a length field, which then replaces it.
    if (type == FieldType::OctetAddress) {
        field = SliceFrom(field, sizeof(NetAddrKind));
        length = request.Header().target.Address().size();
    }
    if (object.LengthField()) {
        if (const XltrStatus status = LoadLength(*object.LengthField(), request.Values(), length);
            Failed(status))
            return status;
    } else if (type == FieldType::Text) {
        // Text that has a length field does not come here: it goes out as octets of just that
        // length, with no NUL added.
        value = Value::Text(std::string(TextOf(AsChars(field))) + '\0');
        return XltrStatus::Ok;
    }
    if (length > field.size())
        return XltrStatus::OctetsBindFailed;
    value = Value::Octets(field.first(length));
    return XltrStatus::Ok;
}

}  // namespace

bool HasTagFor(FieldType type, const Value& value) {
    return value.GetTag() == TagOf(type) ||
           (type == FieldType::Address && value.GetTag() == Tag::OctetString);
}

XltrStatus StoreValue(const TemplateObject& object, const Value& value, Bytes row) {
    return StoreValueAs(object.field->type, object, value, row);
}

// The place and width still come from the object's descriptor; `type` decides only how the bytes
// are laid out. A type without a case gives BadValueType after the field has been cleared.
XltrStatus StoreValueAs(FieldType type, const TemplateObject& object, const Value& value,
                        Bytes row) {
    const std::optional<Bytes> field = Slice(row, object.field->offset, object.field->width);
    if (!field)
        return kOutOfBounds;
    // A block that is submitted again still holds its earlier rows.
    std::ranges::fill(*field, 0);

    const ConstBytes bytes = value.Bytes();
    switch (type) {
    case FieldType::Integer:
    case FieldType::Enumeration:
    case FieldType::Counter:
    case FieldType::Gauge:
    case FieldType::TimeTicks:
    case FieldType::Unsigned:
        return StoreNumber(type, value, *field);
    case FieldType::Octets:
    case FieldType::Mac:
    case FieldType::OctetAddress:
        return StoreRawBytes(object, bytes, *field, row);
    case FieldType::Text:
        return CutUnless(CopyText(ViewArray<char>(*field), value.Text()));
    case FieldType::Address:
        return StoreAddress(bytes, *field);
    case FieldType::Opaque:
    case FieldType::CountedOctets:
    case FieldType::ImpliedOctets:
        return StoreCounted(bytes, *field, 0);
    case FieldType::CountedText:
        return StoreCounted(bytes, *field, sizeof(char));
    case FieldType::Oid:
    case FieldType::CountedOid:
    case FieldType::CountedLongOid:
        return StoreOid(type, value.ToOid(), *field);
    default:
        return XltrStatus::BadValueType;
    }
}

// `area` must be the span that the descriptor's offset counts from: StoreRawBytes passes the row,
// and the walk passes the request's data area for its row count.
XltrStatus StoreCount(const FieldDescriptor& field, size_t count, Bytes area) {
    if (!IsNumberWidth(field.width))
        return XltrStatus::BadCountWidth;
    const std::optional<Bytes> bytes = Slice(area, field.offset, field.width);
    if (!bytes)
        return kOutOfBounds;
    // In one byte, 256 would be stored as 0 and read as no rows or an empty value.
    if (bytes->size() == sizeof(BYTE) && count > UINT8_MAX)
        return XltrStatus::CountTooLarge;
    WriteLittleEndian(*bytes, static_cast<DWORD>(count));
    return XltrStatus::Ok;
}

XltrStatus LoadValue(const OpenRequest& request, const TemplateObject& object, Value& value) {
    // Exactly 1 is asked for; another non-zero value is refused as well.
    if (request.Header().hasData != 1)
        return XltrStatus::SetWithoutData;
    const FieldDescriptor& descriptor = *object.field;
    const std::optional<Bytes> field = Slice(request.Values(), descriptor.offset, descriptor.width);
    if (!field)
        return kOutOfBounds;

    switch (descriptor.type) {
    case FieldType::Integer:
    case FieldType::Enumeration:
    case FieldType::Unsigned:
    case FieldType::Counter:
    case FieldType::Gauge:
    case FieldType::TimeTicks:
        return LoadNumber(descriptor.type, *field, value);
    case FieldType::Address:
        return LoadAddress(*field, value);
    case FieldType::Oid:
        return LoadPlainOid(*field, value);
    case FieldType::CountedOid:
        return LoadOid<WORD>(*field, value);
    case FieldType::CountedLongOid:
        return LoadOid<DWORD>(*field, value);
    case FieldType::NullAsOpaque:
    case FieldType::Opaque:
        return LoadCounted(*field, Value::Opaque, value);
    // The stored length alone decides how much is sent, so CountedText gets no terminator added.
    case FieldType::CountedOctets:
    case FieldType::CountedText:
    case FieldType::ImpliedOctets:
        return LoadCounted(*field, Value::Octets, value);
    case FieldType::Octets:
    case FieldType::Text:
    case FieldType::Mac:
    case FieldType::OctetAddress:
        return LoadRawBytes(request, object, *field, value);
    default:
        return XltrStatus::BadValueType;
    }
}

}  // namespace marquent::xltr
