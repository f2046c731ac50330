#include "host/objhelp/mib_template.h"

#include <algorithm>

namespace marquent {

MibTemplate::MibTemplate(Bytes bytes) {
    const auto* header = ViewAs<TemplateHeader>(bytes);
    if (!header || header->kind != DescriptorKind::Header)
        return;
    m_bytes = bytes;
    m_header = *header;
    const std::span<FieldDescriptor> rest = ViewArray<FieldDescriptor>(bytes, sizeof *header);
    m_descriptors = {rest.begin(), std::ranges::find_if(rest, [](const FieldDescriptor& field) {
                         return field.kind == DescriptorKind::End;
                     })};
    if (ObjectDataOffset() != 0)
        m_objects = MibObjectList(SliceFrom(bytes, ObjectDataOffset()));
}

const FieldDescriptor* MibTemplate::RowCountField() const {
    for (const FieldDescriptor& field : m_descriptors) {
        if (field.kind == DescriptorKind::RowCount)
            return &field;
    }
    return nullptr;
}

}  // namespace marquent
