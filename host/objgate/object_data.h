// Object data: a list of MIB objects in a tracked global block, from which objhelp makes requests.
#pragma once

#include "host/objgate/catalogue.h"
#include "host/xltr/service_template.h"
#include "platform/system/bytes.h"

namespace marquent {

// Texts end in a NUL.
struct [[gnu::packed]] MibObjectRecord {
    char instance[82];  // what followed "@", or empty
    char label[88];     // its label in a group; else its name
    char name[kMaxObjectName + 1];
    uint8_t valueType;  // see Type()
    // A reader may put a text here. It is shown after the value, or with the value in place of
    // "%s".
    char format[41];
    uint16_t length;  // of the value's field
    // Filled in by objhelp, in the copy that a template carries.
    uint16_t valueOffset;
    uint16_t instanceOffset;
    uint32_t hasValue;

    MibAccess access;
    MibSyntax syntax;
    char excludedChoices[40];  // separated by commas

    FieldType Type() const { return static_cast<FieldType>(valueType); }
    // Null only if the object has since been taken out of the catalogue.
    const MibObject* Definition() const { return Catalogue::Current().FindObject(name); }
    // The names of an enumeration that a user may choose from.
    std::vector<std::string> OfferedChoices() const;
};
static_assert(sizeof(MibObjectRecord) == 305);
static_assert(offsetof(MibObjectRecord, valueType) == 211 &&
              offsetof(MibObjectRecord, length) == 253 && offsetof(MibObjectRecord, access) == 263);

constexpr uint16_t kMibGroupReadOnly = 0x08;
constexpr uint16_t kMibGroupSetAsWhole = 0x10;

struct [[gnu::packed]] MibObjectDataHeader {
    char group[44];  // empty for objects that were asked for by name
    uint16_t count;
    uint16_t flags;
};
static_assert(sizeof(MibObjectDataHeader) == 48);

// A view of locked object data: the header, then the records. Empty if `bytes` cannot be that.
class MibObjectList {
public:
    MibObjectList() = default;
    explicit MibObjectList(Bytes bytes);

    uint16_t Flags() const { return m_flags; }
    std::span<MibObjectRecord> Records() const { return m_records; }

private:
    uint16_t m_flags = 0;
    std::span<MibObjectRecord> m_records;
};

// What the functions of objgate and objhelp return.
enum MibResult : int {
    kMibOk = 0,
    kMibNoMemory = 201,
    kMibBadHandle = 202,
    kMibUnknownObject = 203,
    kMibUnknownGroup = 204,
    kMibUnknownAgent = 205,
    kMibBadInstance = 206,
    kMibBadKind = 207,  // the kind of request does not suit the objects or the operation
    kMibTooLarge = 208,
    kMibBadValue = 209,
    kMibNoMoreValues = 210,
};

}  // namespace marquent
