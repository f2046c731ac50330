#include "host/objhelp/template_builder.h"

#include "platform/system/bytes.h"

namespace marquent {
namespace {

void AppendWord(std::vector<BYTE>& bytes, size_t word) {
    bytes.push_back(static_cast<BYTE>(word));
    bytes.push_back(static_cast<BYTE>(word >> 8));
}

}  // namespace

TemplateBuilder::TemplateBuilder(RequestKind kind, uint16_t prefixSize)
    : m_header{.kind = DescriptorKind::Header, .requestKind = kind, .prefixSize = prefixSize} {}

TemplateBuilder& TemplateBuilder::RowCount(FieldPlace place, uint16_t rowSize, uint16_t stride) {
    return Add({.kind = DescriptorKind::RowCount,
                .offset = place.offset,
                .width = place.width,
                .rowSize = rowSize,
                .stride = stride});
}

TemplateBuilder& TemplateBuilder::Scalar(const snmp::Oid& oid, FieldType type, FieldPlace place) {
    return AddField(DescriptorKind::Scalar, type, place, oid);
}

TemplateBuilder& TemplateBuilder::Column(const snmp::Oid& oid, FieldType type, FieldPlace place) {
    return AddField(DescriptorKind::Column, type, place, oid);
}

TemplateBuilder& TemplateBuilder::SameRow(const snmp::Oid& oid, FieldType type, FieldPlace place) {
    return AddField(DescriptorKind::SameRow, type, place, oid);
}

TemplateBuilder& TemplateBuilder::Length(FieldPlace place) {
    return AddField(DescriptorKind::Length, FieldType::Unsigned, place);
}

TemplateBuilder& TemplateBuilder::Index(FieldType type, FieldPlace place) {
    return AddField(DescriptorKind::Index, type, place);
}

TemplateBuilder& TemplateBuilder::UpperBound(FieldType type, FieldPlace place) {
    return AddField(DescriptorKind::UpperBound, type, place);
}

TemplateBuilder& TemplateBuilder::ReadyInstance(const snmp::Oid& instance) {
    return AddField(DescriptorKind::Index, FieldType::Oid, {}, instance);
}

TemplateBuilder& TemplateBuilder::SubField(FieldType type, FieldPlace inRecord,
                                           std::optional<uint16_t> rowOffset, bool feedsIndex) {
    return Add({.kind = DescriptorKind::Packed,
                .oidOffset = feedsIndex,
                .type = type,
                .offset = rowOffset.value_or(0),
                .width = rowOffset ? inRecord.width : WORD{0},
                .rowSize = inRecord.offset,
                .stride = inRecord.width});
}

TemplateBuilder& TemplateBuilder::AddField(DescriptorKind kind, FieldType type, FieldPlace place,
                                           std::optional<snmp::Oid> oid) {
    return Add({.kind = kind, .type = type, .offset = place.offset, .width = place.width},
               std::move(oid));
}

TemplateBuilder& TemplateBuilder::Add(const FieldDescriptor& descriptor,
                                      std::optional<snmp::Oid> oid) {
    if (descriptor.IsObject())
        ++m_header.bindingCount;
    m_entries.push_back({descriptor, std::move(oid)});
    return *this;
}

std::vector<uint8_t> TemplateBuilder::Build() const {
    constexpr size_t kHeaderAndEnd = 2;
    std::vector<BYTE> bytes((m_entries.size() + kHeaderAndEnd) * sizeof(FieldDescriptor));
    *ViewAs<TemplateHeader>(Bytes(bytes)) = m_header;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        FieldDescriptor descriptor = m_entries[i].descriptor;
        if (const std::optional<snmp::Oid>& oid = m_entries[i].oid) {
            descriptor.oidOffset = static_cast<WORD>(bytes.size());
            AppendWord(bytes, oid->size());
            for (const uint32_t id : *oid)
                AppendWord(bytes, id);
        }
        ViewArray<FieldDescriptor>(Bytes(bytes))[i + 1] = descriptor;
    }
    return bytes;
}

}  // namespace marquent
