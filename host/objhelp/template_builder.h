#pragma once

#include <vector>

#include "host/codec/oid.h"
#include "host/xltr/service_template.h"

namespace marquent {

// Where a field lies, and its size in bytes.
struct FieldPlace {
    uint16_t offset = 0;
    uint16_t width = 0;
};

// Lays out a service template: the descriptors in the order in which they are added, then the
// identifiers that they point to. It takes what it is given, so it can make faulty templates too.
//
//   TemplateBuilder(RequestKind::Walk, 8)
//       .RowCount({4, 4}, 8)
//       .Column(ifIndex, FieldType::Integer, {0, 4})
//       .Index(FieldType::Integer, {0, 4})
//       .SameRow(ifSpeed, FieldType::Gauge, {4, 4})
//       .Build();
class TemplateBuilder {
public:
    explicit TemplateBuilder(RequestKind kind, uint16_t prefixSize = 0);

    // Walks only, and first. `stride` is the size of a packed record.
    TemplateBuilder& RowCount(FieldPlace place, uint16_t rowSize, uint16_t stride = 0);

    // Each adds a variable binding. Only the low 16 bits of a sub-identifier are kept.
    TemplateBuilder& Scalar(const snmp::Oid& oid, FieldType type, FieldPlace place);
    TemplateBuilder& Column(const snmp::Oid& oid, FieldType type, FieldPlace place);
    TemplateBuilder& SameRow(const snmp::Oid& oid, FieldType type, FieldPlace place);

    // These belong to the binding before them: its length first, then every Index, then every
    // UpperBound.
    TemplateBuilder& Length(FieldPlace place);
    TemplateBuilder& Index(FieldType type, FieldPlace place);
    TemplateBuilder& UpperBound(FieldType type, FieldPlace place);
    // In place of Index, for a template that lies inside its block.
    TemplateBuilder& ReadyInstance(const snmp::Oid& instance);

    // Packed walks only, and last. Without `rowOffset` the field is not stored.
    TemplateBuilder& SubField(FieldType type, FieldPlace inRecord,
                              std::optional<uint16_t> rowOffset, bool feedsIndex);

    // Any descriptor at all; with `oid`, it is made to point to that.
    TemplateBuilder& Add(const FieldDescriptor& descriptor, std::optional<snmp::Oid> oid = {});

    std::vector<uint8_t> Build() const;

private:
    TemplateBuilder& AddField(DescriptorKind kind, FieldType type, FieldPlace place,
                              std::optional<snmp::Oid> oid = {});

    struct Entry {
        FieldDescriptor descriptor;
        std::optional<snmp::Oid> oid;
    };
    TemplateHeader m_header;
    std::vector<Entry> m_entries;
};

}  // namespace marquent
