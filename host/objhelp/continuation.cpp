// A full block holds the index of its last row. A plain walk goes on after that index, but a range
// walk takes it as its lower bound, which belongs to the range. Raising the bound to the next
// possible index, rather than skipping a row of the next answer, loses nothing even if the last row
// has vanished from the agent in between.
#include <algorithm>

#include "host/objhelp/reply.h"

namespace marquent {
namespace {

// One part of an index, as a digit of a number whose last digit changes fastest.
struct Digit {
    FieldType type;
    Bytes value;
    Bytes limit;  // empty if it has none
};

// Adds one to bytes that have the most significant first. False if they wrap round to zero.
bool IncrementBytes(Bytes bytes) {
    for (size_t i = bytes.size(); i-- > 0;) {
        if (++bytes[i] != 0)
            return true;
    }
    return false;
}

bool IsWithin(ConstBytes value, ConstBytes limit) {
    return limit.empty() || !std::ranges::lexicographical_compare(limit, value);
}

bool IsAddress(FieldType type) {
    return type == FieldType::Address || type == FieldType::OctetAddress;
}

// The bytes of an address without its kind.
Bytes AddressBytes(Bytes field) {
    const auto* address = ViewAs<NETADDRESS>(field);
    return address ? field.subspan(sizeof address->kind, address->Address().size()) : Bytes{};
}

// The length byte counts as the most significant, as it does in an identifier.
bool IncrementCounted(const Digit& digit) {
    BYTE& length = digit.value.front();
    const Bytes room = digit.value.subspan(1);
    if (length > room.size())
        return false;
    if (!IncrementBytes(room.first(length))) {
        if (length == room.size() || length == UINT8_MAX)
            return false;
        room[length++] = 0;
    }
    return IsWithin(digit.value.first(length + 1), digit.limit);
}

bool IncrementNumber(const Digit& digit) {
    WriteLittleEndian(digit.value, ReadLittleEndian(digit.value) + 1);
    const DWORD number = ReadLittleEndian(digit.value);
    return number != 0 && (digit.limit.empty() || number <= ReadLittleEndian(digit.limit));
}

// False if that takes the digit beyond its limit.
bool Increment(const Digit& digit) {
    if (digit.value.empty())
        return false;
    switch (digit.type) {
    case FieldType::Address:
    case FieldType::OctetAddress:
    case FieldType::Octets:
    case FieldType::Mac:
        return IncrementBytes(digit.value) && IsWithin(digit.value, digit.limit);
    case FieldType::CountedOctets:
    case FieldType::ImpliedOctets:
        return IncrementCounted(digit);
    default:
        return IncrementNumber(digit);
    }
}

std::vector<Digit> IndexDigits(const MibReplyView& reply) {
    std::vector<Digit> digits;
    size_t limits = 0;
    for (const FieldDescriptor& field : reply.Template().Descriptors()) {
        if (field.IsObject() && !digits.empty())
            break;
        Bytes bytes = Slice(reply.Prefix(), field.offset, field.width).value_or(Bytes{});
        if (IsAddress(field.type))
            bytes = AddressBytes(bytes);
        if (field.kind == DescriptorKind::Index)
            digits.push_back({field.type, bytes, {}});
        else if (field.kind == DescriptorKind::UpperBound && limits < digits.size())
            digits[limits++].limit = bytes;
    }
    return digits;
}

// False, and no change, if the last row was the last that the range can hold.
bool RaiseLowerBound(const MibReplyView& reply) {
    const std::vector<BYTE> before(reply.Prefix().begin(), reply.Prefix().end());
    const std::vector<Digit> digits = IndexDigits(reply);
    for (size_t i = digits.size(); i-- > 0;) {
        if (Increment(digits[i]))
            return true;
        std::ranges::fill(digits[i].value, 0);
    }
    std::ranges::copy(before, reply.Prefix().begin());
    return false;
}

}  // namespace

bool bPrepareContinuation(HGLOBAL block) {
    const MibReplyView reply(block);
    // A block without room for one row would come back full for ever.
    if (reply.Status() != XltrStatus::BlockFull || reply.RowCount() == 0)
        return false;
    if (IsRangeWalk(reply.Template().Kind()) && !RaiseLowerBound(reply))
        return false;

    if (const FieldDescriptor* count = reply.Template().RowCountField())
        WriteLittleEndian(reply.Prefix().subspan(count->offset, count->width), 0);
    LockedBlock(block).As<XLTRREQUEST>()->status = XltrStatus::Ok;
    return true;
}

}  // namespace marquent
