#pragma once

#include "host/objgate/object_data.h"

namespace marquent {

// A view of a service template. One that objhelp made carries a copy of its object data after the
// identifiers. Bytes that do not start with a header give an empty view.
class MibTemplate {
public:
    MibTemplate() = default;
    explicit MibTemplate(Bytes bytes);

    explicit operator bool() const { return !m_bytes.empty(); }
    Bytes Data() const { return m_bytes; }
    RequestKind Kind() const { return m_header.requestKind; }
    size_t PrefixSize() const { return m_header.prefixSize; }

    // Between the header and the end.
    std::span<FieldDescriptor> Descriptors() const { return m_descriptors; }
    const FieldDescriptor* RowCountField() const;

    // Empty unless objhelp made the template.
    std::span<MibObjectRecord> Objects() const { return m_objects.Records(); }
    WORD GroupFlags() const { return m_objects.Flags(); }

    // objhelp notes where the object data starts in a word of the header that the translator leaves
    // alone; 0 if there is none.
    size_t ObjectDataOffset() const { return m_header.unused; }

private:
    Bytes m_bytes;
    TemplateHeader m_header{};
    std::span<FieldDescriptor> m_descriptors;
    MibObjectList m_objects;
};

}  // namespace marquent
