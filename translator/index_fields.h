// Between the index fields of an instance prefix and the sub-identifiers of an instance.
#pragma once

#include "translator/open_request.h"

namespace marquent::xltr {

// The instance of a Column object, from its index fields.
XltrStatus BuildInstance(const OpenRequest& request, const TemplateObject& column,
                         snmp::Oid& instance);

// Writes the instance of an answer into a Column object's index fields. For a received trap,
// `trapTransport` is the kind of address that it came from.
XltrStatus iDecodeIndex(const OpenRequest& request, const TemplateObject& column,
                        std::span<const uint32_t> instance,
                        std::optional<NetAddrKind> trapTransport = {});

// EmptyRange if an index field lies above its upper bound.
XltrStatus CheckRange(const OpenRequest& request, const TemplateObject& column);

// The bytes of an index or bound field; nothing if they lie outside the block.
std::optional<Bytes> IndexField(const OpenRequest& request, const FieldDescriptor& index);

}  // namespace marquent::xltr
