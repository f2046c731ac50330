#include "host/objhelp/reply.h"

#include <algorithm>

#include "host/objhelp/template_store.h"
#include "platform/system/text.h"

namespace marquent {

std::string_view MibRow::Name(size_t column) const {
    return column < size() ? TextOf(m_objects[column].name) : "";
}

MibValue MibRow::operator[](size_t column) const {
    if (column >= size())
        return {};
    const MibObjectRecord& object = m_objects[column];
    return {object, Slice(m_bytes, object.valueOffset, object.length).value_or(ConstBytes{})};
}

MibValue MibRow::operator[](std::string_view name) const {
    size_t column = 0;
    while (column < size() && Name(column) != name)
        ++column;
    return (*this)[column];
}

MibReplyView::MibReplyView(HGLOBAL block)
    : m_blockLock(block), m_header(m_blockLock.As<XLTRREQUEST>()) {
    if (!m_header)
        return;
    m_template = MibTemplate(LockTemplate());
    m_rowSize = iGetTemplateRowSize(m_template);
    const Bytes dataArea = SliceFrom(m_blockLock.Data(), m_header->DataOffset());
    m_prefix = dataArea.first(std::min(dataArea.size(), m_template.PrefixSize()));
    m_valueLock = LockedBlock(m_header->dataHandle);
    m_values = m_header->dataHandle ? m_valueLock.Data() : dataArea.subspan(m_prefix.size());
}

Bytes MibReplyView::LockTemplate() {
    // infopop keeps a copy of a block with the template's handle in the reference alone.
    const HGLOBAL handle = m_header->templateId == 0 && m_header->templateReference
                               ? HGLOBAL(m_header->templateReference)
                               : m_header->templateHandle;
    if (m_header->layout == BlockLayout::Trap && handle) {
        m_templateLock = LockedBlock(handle);
        return m_templateLock.Data();
    }
    if (m_header->templateId & kInlineTemplate)
        return SliceFrom(m_blockLock.Data(), m_header->DataOffset());
    m_sharedTemplate = true;
    return TemplateStore::Current().Find(m_header->templateId);
}

void MibReplyView::Unlock() {
    m_header = nullptr;
    m_template = {};
    m_prefix = m_values = {};
    m_valueLock.Unlock();
    m_templateLock.Unlock();
    m_blockLock.Unlock();
}

const XLTRREQUEST& MibReplyView::Header() const {
    static constexpr XLTRREQUEST kUnreadable{.status = XltrStatus::LockFailed};
    return m_header ? *m_header : kUnreadable;
}

bool MibReplyView::Succeeded() const {
    return Status() == XltrStatus::Ok || Status() == XltrStatus::BlockFull;
}

size_t MibReplyView::RowCount() const {
    if (!m_template || m_rowSize == 0)
        return 0;
    size_t rows = Status() == XltrStatus::Ok ? 1 : 0;
    if (IsWalk(m_template.Kind())) {
        const FieldDescriptor* count = m_template.RowCountField();
        const auto field = count ? Slice(m_prefix, count->offset, count->width) : std::nullopt;
        rows = field ? ReadLittleEndian(*field) : 0;
    }
    return std::min(rows, m_values.size() / m_rowSize);
}

std::vector<size_t> MibReplyView::ColumnsWithHoles() const {
    std::vector<size_t> columns;
    if (!m_template || !IsWalk(m_template.Kind()) || IsPackedWalk(m_template.Kind()))
        return columns;
    size_t number = 0;
    for (const FieldDescriptor& field : m_template.Descriptors()) {
        if (field.kind == DescriptorKind::Packed)
            break;
        if (!field.IsObject())
            continue;
        const bool lacking =
            m_sharedTemplate
                ? number < kMarkedHoleObjects && (m_header->sharedTemplateHoles >> number & 1U) != 0
                : field.stride > 0;
        if (lacking)
            columns.push_back(number);
        ++number;
    }
    return columns;
}

std::string MibReplyView::ObjectName(size_t number) const {
    if (number < m_template.Objects().size())
        return std::string(TextOf(m_template.Objects()[number].name));
    for (const FieldDescriptor& field : m_template.Descriptors()) {
        if (!field.IsObject() || number-- > 0)
            continue;
        const Bytes oid = SliceFrom(m_template.Data(), field.oidOffset);
        const auto count = ViewAs<Unaligned<WORD>>(oid);
        const auto ids = count ? ViewArray<Unaligned<WORD>>(oid, sizeof(WORD), *count)
                               : std::span<Unaligned<WORD>>{};
        std::vector<std::string> parts;
        for (const WORD id : ids)
            parts.push_back(std::to_string(id));
        return Join(parts, ".");
    }
    return "";
}

MibRow MibReplyView::Row(size_t row) const {
    if (row >= RowCount())
        return {};
    return {m_template.Objects(), m_values.subspan(row * m_rowSize, m_rowSize)};
}

std::vector<MibRow> MibReplyView::Rows() const {
    std::vector<MibRow> rows(RowCount());
    for (size_t row = 0; row < rows.size(); ++row)
        rows[row] = Row(row);
    return rows;
}

HGLOBAL MibReply::Release() {
    Unlock();
    return std::exchange(m_block, {});
}

HGLOBAL MibReply::TakeContinuation() {
    OwnedRequest block(Release());
    return bPrepareContinuation(block.Handle()) ? block.Release() : HGLOBAL{};
}

size_t iGetTemplateRowSize(const MibTemplate& serviceTemplate) {
    if (const FieldDescriptor* count = serviceTemplate.RowCountField())
        return count->rowSize;
    size_t size = 0;
    // A Set has descriptors only for the objects that were given a value.
    for (const MibObjectRecord& object : serviceTemplate.Objects())
        size = std::max<size_t>(size, object.valueOffset + object.length);
    for (const FieldDescriptor& field : serviceTemplate.Descriptors()) {
        if (field.IsObject() || field.kind == DescriptorKind::Length)
            size = std::max<size_t>(size, field.offset + field.width);
    }
    return size;
}

int iGetMIBReplyObject(const MibTemplate& serviceTemplate, size_t number,
                       MibObjectRecord*& object) {
    const std::span<MibObjectRecord> objects = serviceTemplate.Objects();
    object = number < objects.size() ? &objects[number] : nullptr;
    return object ? kMibOk : kMibNoMoreValues;
}

int iGetNextMIBReplyValue(ConstBytes block, const MibTemplate& serviceTemplate, size_t& number,
                          ConstBytes& field) {
    MibObjectRecord* object = nullptr;
    if (const int result = iGetMIBReplyObject(serviceTemplate, number, object))
        return result;
    ConstBytes rest =
        SliceFrom(block, kTrapDataOffset + serviceTemplate.PrefixSize() + object->valueOffset);
    ++number;
    return iNextMIBRowValue(rest, *object, field);
}

int iNextMIBRowValue(ConstBytes& row, const MibObjectRecord& object, ConstBytes& field) {
    if (row.size() < object.length)
        return kMibNoMoreValues;
    field = row.first(object.length);
    row = row.subspan(object.length);
    return kMibOk;
}

MibValue* lpConvertMIBValue(const MibObjectRecord& object, ConstBytes field) {
    auto value = std::make_unique<MibValue>(object, field);
    return *value ? value.release() : nullptr;
}

std::string vMIBValueToText(const MibValue& value) {
    return value.Text();
}

void vFreeMIBValue(MibValue* value) {
    delete value;
}

}  // namespace marquent
