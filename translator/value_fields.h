// Between the fields of a value area and the values of variable bindings.
#pragma once

#include "host/codec/value.h"
#include "translator/open_request.h"

namespace marquent::xltr {

// Whether a value has the tag that a field of this type asks for.
bool HasTagFor(FieldType type, const snmp::Value& value);

// Stores a value into an object's field in `row`: the value area, or one row of a walk.
XltrStatus StoreValue(const TemplateObject& object, const snmp::Value& value, Bytes row);

// The same into a field that is taken to be of another type than its descriptor says.
XltrStatus StoreValueAs(FieldType type, const TemplateObject& object, const snmp::Value& value,
                        Bytes row);

// Writes a row count or a length.
XltrStatus StoreCount(const FieldDescriptor& field, size_t count, Bytes area);

// The value that a Set or a trap sends for an object.
XltrStatus LoadValue(const OpenRequest& request, const TemplateObject& object, snmp::Value& value);

}  // namespace marquent::xltr
