// Service templates: which MIB objects a request touches, and where each value lies in its block.
//
// A template is an array of descriptors that ends with one of kind End. Object identifiers lie
// elsewhere in the same memory, as a count word and 16-bit sub-identifiers, at offsets from the
// template's base.
#pragma once

#include "platform/system/types.h"

namespace marquent {

enum class DescriptorKind : WORD {
    End = 0,
    Header = 1,
    Scalar = 2,       // the instance is 0
    Column = 3,       // the instance comes from the Index descriptors that follow
    SameRow = 5,      // the instance of the last Column
    Index = 7,        // a field of the instance prefix
    Length = 8,       // the length of the value before it
    RowCount = 10,    // right after the header of a walk
    UpperBound = 11,  // of a range walk, after the Index descriptors
    Packed = 12,      // this and all after it are fields of a packed record
};

enum class RequestKind : WORD {
    Get = 1,
    GetNext = 2,
    Set = 3,
    Walk = 4,
    RangeWalk = 5,
    PackedWalk = 6,
    PackedRangeWalk = 7,
    SendTrap = 8,
};

constexpr bool IsWalk(RequestKind kind) {
    return kind >= RequestKind::Walk && kind <= RequestKind::PackedRangeWalk;
}
constexpr bool IsRangeWalk(RequestKind kind) {
    return kind == RequestKind::RangeWalk || kind == RequestKind::PackedRangeWalk;
}
constexpr bool IsPackedWalk(RequestKind kind) {
    return kind == RequestKind::PackedWalk || kind == RequestKind::PackedRangeWalk;
}

// How a value lies in its field. A counted field begins with a CountedField.
enum class FieldType : WORD {
    Integer = 1,
    Octets = 3,
    Text = 4,     // NUL-terminated
    Address = 5,  // a NETADDRESS
    Mac = 6,
    Enumeration = 7,  // as Integer
    Oid = 8,          // a count word and 16-bit sub-identifiers
    Counter = 9,
    Gauge = 10,
    TimeTicks = 11,
    Unsigned = 12,        // an INTEGER that is not negative
    OctetAddress = 13,    // a network address that travels as an octet string
    NullAsOpaque = 14,    // counted; only in a Set
    Opaque = 15,          // counted
    CountedOctets = 16,   // as an index: a length byte and the bytes, both sent
    CountedText = 17,     // counted, and NUL-terminated
    CountedOid = 18,      // counted, 16-bit sub-identifiers
    CountedLongOid = 19,  // counted, 32-bit sub-identifiers
    ImpliedOctets = 20,   // as CountedOctets, but an index's length is not sent
    PackedBytes = 32,
    PackedInteger = 33,  // big-endian in the record
    PackedAddress = 34,
};

struct [[gnu::packed]] CountedField {
    WORD capacity;
    WORD length;  // bytes, or sub-identifiers
};

struct [[gnu::packed]] FieldDescriptor {
    DescriptorKind kind;
    WORD oidOffset;  // Packed: non-zero if the field feeds the index
    FieldType type;
    WORD offset;   // of an index or the row count in the data area; else in the value area or row
    WORD width;    // bytes; an Oid index: sub-identifiers; Packed: non-zero if it is stored
    WORD rowSize;  // RowCount: bytes in a row; Packed: its offset in the record
    WORD stride;   // RowCount: bytes in a packed record; Packed: its length; a Text index: the
                  // number of sub-identifiers that it holds, kept by the translator; an object of a
                  // walk that is not packed: the rows of the block that the agent did not give it
                  // a value for, kept by the translator

    bool IsObject() const {
        return kind == DescriptorKind::Scalar || kind == DescriptorKind::Column ||
               kind == DescriptorKind::SameRow;
    }
};
static_assert(sizeof(FieldDescriptor) == 14);

// The first descriptor.
struct [[gnu::packed]] TemplateHeader {
    DescriptorKind kind;
    WORD unused;
    RequestKind requestKind;
    WORD prefixSize;
    WORD bindingCount;
    WORD reserved[2];
};
static_assert(sizeof(TemplateHeader) == sizeof(FieldDescriptor));

}  // namespace marquent
