#include "translator/open_request.h"

#include <algorithm>

#include "host/tarsik/tarsik.h"
#include "platform/system/text.h"

namespace marquent::xltr {
namespace {

// A handle in a request may be anything, and a wrong one is answered with a status.
LockedBlock LockIfLive(HGLOBAL block) {
    return GlobalSize(block) != 0 ? LockedBlock(block) : LockedBlock();
}

}  // namespace

OpenRequest::OpenRequest(HGLOBAL block, const TemplateLibrary& library) : m_library(library) {
    Lock(block);
}

void OpenRequest::Lock(HGLOBAL block) {
    m_blockLock = LockIfLive(block);
    m_header = m_blockLock.As<XLTRREQUEST>();
}

std::string_view OpenRequest::Community() const {
    constexpr size_t kOffset = offsetof(XLTRREQUEST, community);
    return TextOf(m_blockLock.Array<char>(kOffset, m_header->DataOffset() - kOffset));
}

void OpenRequest::NoteHole(size_t number) const {
    if (HasSharedTemplate()) {
        if (number < kMarkedHoleObjects)
            m_header->sharedTemplateHoles |= static_cast<WORD>(1U << number);
        return;
    }
    FieldDescriptor& field = *m_objects.at(number).field;
    field.stride = static_cast<WORD>(std::min<size_t>(field.stride + 1, UINT16_MAX));
}

void OpenRequest::ClearHoles() const {
    m_header->sharedTemplateHoles = 0;
    if (HasSharedTemplate())
        return;
    for (const TemplateObject& object : m_objects)
        object.field->stride = 0;
}

XltrStatus OpenRequest::FindTemplate(Bytes& descriptors) {
    if (m_header->layout == BlockLayout::Trap && m_header->templateHandle) {
        m_source = TemplateSource::Block;
        m_templateLock = LockIfLive(m_header->templateHandle);
        descriptors = m_templateBase = m_templateLock.Data();
        return m_templateLock ? XltrStatus::Ok : XltrStatus::NoTemplate;
    }
    if (m_header->templateId & kInlineTemplate) {
        m_source = TemplateSource::Inline;
        descriptors = m_templateBase = DataArea();
        return XltrStatus::Ok;
    }
    m_source = TemplateSource::Library;
    return m_library.Find(m_header->templateId, descriptors, m_templateBase);
}

XltrStatus OpenRequest::Resolve() {
    Bytes descriptors;
    if (const XltrStatus status = FindTemplate(descriptors); Failed(status))
        return status;
    m_template = MibTemplate(descriptors);
    if (!m_template)
        return XltrStatus::NoTemplateHeader;
    if (m_header->layout == BlockLayout::Trap)
        m_header->prefixSize = static_cast<WORD>(m_template.PrefixSize());
    if (m_blockLock.Data().size() < m_header->DataOffset() + m_template.PrefixSize())
        return kOutOfBounds;

    m_dataLock = LockIfLive(m_header->dataHandle);
    if (m_header->dataHandle && !m_dataLock)
        return XltrStatus::LockFailed;
    // The data block of a trap to send holds its trap record and not its values.
    const bool separate = m_dataLock && Kind() != RequestKind::SendTrap;
    m_values = separate ? m_dataLock.Data() : DataArea().subspan(m_template.PrefixSize());
    return XltrStatus::Ok;
}

XltrStatus OpenRequest::FindObjects() {
    std::span<FieldDescriptor> rest = m_template.Descriptors();
    if (IsWalk(Kind()) && !rest.empty() && rest.front().kind == DescriptorKind::RowCount)
        rest = rest.subspan(1);

    const auto endsObject = [](const FieldDescriptor& field) {
        return field.IsObject() || field.kind == DescriptorKind::Packed;
    };
    m_objects.clear();
    m_objects.reserve(rest.size());
    while (!rest.empty() && rest.front().IsObject()) {
        const auto end = std::find_if(rest.begin() + 1, rest.end(), endsObject);
        m_objects.push_back({&rest.front(), {rest.begin() + 1, end}});
        rest = {end, rest.end()};
    }
    m_subFields = rest;
    const bool wellFormed =
        rest.empty() || (IsPackedWalk(Kind()) && rest.front().kind == DescriptorKind::Packed);
    return wellFormed ? XltrStatus::Ok : XltrStatus::NotAnObject;
}

XltrStatus OpenRequest::ProvideValueArea() {
    if (m_header->hasData)
        return XltrStatus::Ok;
    const size_t kept = m_header->DataOffset() + m_template.PrefixSize();
    const HGLOBAL grown = hTrackAlloc(kSharedBlock, kept + m_header->valueCapacity);
    if (!grown)
        return XltrStatus::NoMemory;
    m_header->hasData = 1;
    std::ranges::copy(m_blockLock.Data().first(kept), LockedBlock(grown).Data().begin());
    vTrackFree(Close());

    Lock(grown);
    const XltrStatus status = Resolve();
    return Failed(status) ? status : FindObjects();
}

void OpenRequest::ReplaceDataBlock(OwnedBlock data) {
    m_values = {};
    m_dataLock.Unlock();
    vTrackFree(m_header->dataHandle);
    m_header->dataHandle = data.Release();
}

XltrStatus OpenRequest::AppendOid(const FieldDescriptor& field, snmp::Oid& oid) const {
    if (!AppendCountedOid(SliceFrom(m_templateBase, field.oidOffset), oid))
        return kOutOfBounds;
    return oid.size() <= snmp::Oid::kMaxLength ? XltrStatus::Ok : XltrStatus::OidTooLong;
}

HGLOBAL OpenRequest::Close() {
    const HGLOBAL block = Handle();
    m_objects.clear();
    m_subFields = {};
    m_template = {};
    m_templateBase = m_values = {};
    m_header = nullptr;
    m_dataLock.Unlock();
    m_templateLock.Unlock();
    m_blockLock.Unlock();
    return block;
}

bool AppendShortIds(ConstBytes bytes, size_t count, snmp::Oid& oid) {
    const auto ids = ViewArray<Unaligned<WORD>>(bytes, 0, count);
    for (const WORD id : ids)
        oid.Append(id);
    return ids.size() == count;
}

void WriteShortIds(const snmp::Oid& oid, Bytes bytes) {
    const auto ids = ViewArray<Unaligned<WORD>>(bytes, 0, oid.size());
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = static_cast<WORD>(oid[i]);
}

bool AppendCountedOid(ConstBytes bytes, snmp::Oid& oid) {
    const auto* count = ViewAs<Unaligned<WORD>>(bytes);
    return count && AppendShortIds(bytes.subspan(sizeof(WORD)), *count, oid);
}

void WriteCountedOid(const snmp::Oid& oid, Bytes bytes) {
    WriteLittleEndian(bytes.first(sizeof(WORD)), static_cast<DWORD>(oid.size()));
    WriteShortIds(oid, bytes.subspan(sizeof(WORD)));
}

}  // namespace marquent::xltr
