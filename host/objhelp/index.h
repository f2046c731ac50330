// How an instance descriptor becomes the index of a table. Private to objhelp.
#pragma once

#include "host/objgate/instance.h"
#include "host/objgate/object_data.h"

namespace marquent::objhelp {

// What an instance handle holds: the descriptor, and the name that it pointed to.
struct [[gnu::packed]] Instance {
    MibInstance descriptor;
    char name[MibInstance::kMaxName + 1] = {};
};

// The instance in a handle, or `absent` for 0. Nothing if the handle is of something else.
std::optional<Instance> ReadInstance(HGLOBAL instance, const MibInstance& absent = {});

// The sub-identifiers of the row that `instance` names.
snmp::Oid RowInstance(std::span<const IndexPart> index, const Instance& instance);

// The same for an object of a Get or Set, which may have an instance text of its own. Nothing if
// that text is malformed.
std::optional<snmp::Oid> ObjectInstance(const MibObjectRecord& object, const Instance& instance);

// The field that a range walk keeps a part in. Nothing for a part that the translator cannot
// compare.
struct BoundField {
    FieldType type;
    WORD width;
};
std::optional<BoundField> BoundFieldOf(const IndexPart& part);

void WriteLowerBound(const IndexPart& part, const Instance& instance, Bytes field);
void WriteUpperBound(const IndexPart& part, bool isFirstPart, const Instance& instance,
                     Bytes field);

}  // namespace marquent::objhelp
