#pragma once

#include <vector>

#include "host/codec/oid.h"
#include "host/objhelp/mib_template.h"
#include "platform/system/memory.h"
#include "translator/template_library.h"

namespace marquent::xltr {

constexpr bool Failed(XltrStatus status) {
    return status != XltrStatus::Ok;
}

// The status for a field that a template places outside its block.
inline constexpr XltrStatus kOutOfBounds = XltrStatus::LockFailed;

constexpr bool IsNumberWidth(size_t width) {
    return width == sizeof(BYTE) || width == sizeof(WORD) || width == sizeof(DWORD);
}

// One variable binding of a template.
struct TemplateObject {
    FieldDescriptor* field;
    std::span<FieldDescriptor> attached;  // its length, index and bound descriptors

    bool IsColumn() const { return field->kind == DescriptorKind::Column; }

    // Null if it has none.
    const FieldDescriptor* LengthField() const {
        const bool has = !attached.empty() && attached.front().kind == DescriptorKind::Length;
        return has ? &attached.front() : nullptr;
    }
};

// The request that is being worked on: its block, template and value area, locked and bounded.
class OpenRequest {
public:
    // Tests false unless the handle is of a block with a whole header.
    OpenRequest(HGLOBAL block, const TemplateLibrary& library);

    explicit operator bool() const { return m_header != nullptr; }
    HGLOBAL Handle() const { return m_blockLock.Handle(); }
    XLTRREQUEST& Header() const { return *m_header; }
    std::string_view Community() const;

    // Finds the template and the areas; what follows needs this to have succeeded.
    XltrStatus Resolve();

    // Lists the template's objects.
    XltrStatus FindObjects();

    // Gives a block that has no value area one. The block then has a new handle.
    XltrStatus ProvideValueArea();

    // Frees the data block, if there is one, and puts another in its place.
    void ReplaceDataBlock(OwnedBlock data);

    const MibTemplate& Template() const { return m_template; }
    RequestKind Kind() const { return m_template.Kind(); }
    size_t BindingCount() const { return ViewAs<TemplateHeader>(m_template.Data())->bindingCount; }
    bool HasInlineTemplate() const { return m_source == TemplateSource::Inline; }
    bool HasSharedTemplate() const { return m_source == TemplateSource::Library; }
    const std::vector<TemplateObject>& Objects() const { return m_objects; }
    std::span<const FieldDescriptor> SubFields() const { return m_subFields; }

    // A row of a walk's block that has no value for object `number`: counted in the object's own
    // descriptor, or for a library template marked in the block's header.
    void NoteHole(size_t number) const;
    void ClearHoles() const;

    Bytes TemplateBase() const { return m_templateBase; }
    Bytes DataArea() const { return SliceFrom(m_blockLock.Data(), m_header->DataOffset()); }
    Bytes Values() const { return m_values; }
    Bytes DataBlock() const { return m_dataLock.Data(); }

    // Appends the identifier that a descriptor points to.
    XltrStatus AppendOid(const FieldDescriptor& field, snmp::Oid& oid) const;

    // Unlocks everything, and gives the block's handle.
    HGLOBAL Close();

private:
    enum class TemplateSource { Library, Block, Inline };

    void Lock(HGLOBAL block);
    XltrStatus FindTemplate(Bytes& descriptors);

    const TemplateLibrary& m_library;
    LockedBlock m_blockLock;
    LockedBlock m_templateLock;
    LockedBlock m_dataLock;
    XLTRREQUEST* m_header = nullptr;
    TemplateSource m_source = TemplateSource::Library;
    MibTemplate m_template;
    Bytes m_templateBase;
    Bytes m_values;
    std::vector<TemplateObject> m_objects;
    std::span<FieldDescriptor> m_subFields;
};

// Appends the 16-bit sub-identifiers at the start of `bytes`. False if they are not all there.
bool AppendShortIds(ConstBytes bytes, size_t count, snmp::Oid& oid);

// Writes the low 16 bits of each sub-identifier; they must fit.
void WriteShortIds(const snmp::Oid& oid, Bytes bytes);

// The form with a count word in front.
bool AppendCountedOid(ConstBytes bytes, snmp::Oid& oid);
void WriteCountedOid(const snmp::Oid& oid, Bytes bytes);
inline size_t CountedOidSize(const snmp::Oid& oid) {
    return (oid.size() + 1) * sizeof(WORD);
}

}  // namespace marquent::xltr
