// Templates and request blocks from object data.
//
// How the instance lies in the prefix depends on the kind of request:
//   Get, Set    a dotted text for each different instance among the objects
//   Walk        the whole instance as sub-identifiers, which suits every index
//   RangeWalk   a field for each part of the index, then one for each part's upper bound
#include <algorithm>
#include <set>

#include "host/objhelp/index.h"
#include "host/objhelp/reply.h"
#include "host/objhelp/template_builder.h"
#include "host/tarsik/tarsik.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

using objhelp::Instance;
using Objects = std::span<MibObjectRecord>;

constexpr WORD kInstanceTextWidth = 255;
constexpr WORD kWalkInstanceWidth = snmp::Oid::kMaxLength * sizeof(DWORD);
constexpr WORD kRowCountWidth = sizeof(DWORD);
constexpr size_t kWalkCapacity = 60000;
// Offsets in a template have 16 bits.
constexpr size_t kMaxArea = UINT16_MAX;

bool HasInstanceField(const MibObjectRecord& object) {
    return !object.Definition()->IsScalar() || !TextOf(object.instance).empty();
}

bool HaveSameInstance(const MibObjectRecord& a, const MibObjectRecord& b) {
    const auto samePart = [](const IndexPart& x, const IndexPart& y) {
        return x.shape == y.shape && x.source == y.source && x.number == y.number;
    };
    return TextOf(a.instance) == TextOf(b.instance) &&
           std::ranges::equal(a.Definition()->index, b.Definition()->index, samePart);
}

// Each of these returns the room that it has handed out.
size_t PlaceValues(Objects objects) {
    size_t size = 0;
    for (MibObjectRecord& object : objects) {
        object.valueOffset = static_cast<WORD>(size);
        size += object.length;
    }
    return size;
}

size_t PlaceInstanceTexts(Objects objects) {
    size_t size = 0;
    for (MibObjectRecord& object : objects) {
        if (!HasInstanceField(object))
            continue;
        const MibObjectRecord& first = *std::ranges::find_if(
            objects, [&](const MibObjectRecord& other) { return HaveSameInstance(object, other); });
        object.instanceOffset = &first == &object ? static_cast<WORD>(size) : first.instanceOffset;
        if (&first == &object)
            size += kInstanceTextWidth;
    }
    return size;
}

FieldPlace ValuePlace(const MibObjectRecord& object) {
    return {object.valueOffset, object.length};
}

TemplateBuilder DescribeSingleRow(Objects objects, RequestKind kind, size_t prefixSize,
                                  bool onlyWithValues) {
    TemplateBuilder builder(kind, static_cast<WORD>(prefixSize));
    for (const MibObjectRecord& object : objects) {
        const snmp::Oid& oid = object.Definition()->oid;
        if (onlyWithValues && !object.hasValue)
            continue;
        if (HasInstanceField(object)) {
            builder.Column(oid, object.Type(), ValuePlace(object))
                .Index(FieldType::Text, {object.instanceOffset, kInstanceTextWidth});
        } else {
            builder.Scalar(oid, object.Type(), ValuePlace(object));
        }
    }
    return builder;
}

// Empty if the translator cannot hold this index to a range.
std::vector<objhelp::BoundField> BoundFields(std::span<const IndexPart> index) {
    std::vector<objhelp::BoundField> fields;
    for (const IndexPart& part : index) {
        const std::optional<objhelp::BoundField> field = objhelp::BoundFieldOf(part);
        if (!field)
            return {};
        fields.push_back(*field);
    }
    return fields;
}

TemplateBuilder DescribeWalk(Objects objects, RequestKind kind, size_t rowSize) {
    const MibObject& first = *objects.front().Definition();
    std::vector<objhelp::BoundField> index;
    if (kind == RequestKind::RangeWalk)
        index = BoundFields(first.index);
    const bool bounded = !index.empty();
    if (!bounded)
        index = {{FieldType::Text, kWalkInstanceWidth}};

    WORD indexSize = 0;
    for (const objhelp::BoundField& field : index)
        indexSize += field.width;
    const WORD countOffset = bounded ? 2 * indexSize : indexSize;

    TemplateBuilder builder(bounded ? RequestKind::RangeWalk : RequestKind::Walk,
                            countOffset + kRowCountWidth);
    builder.RowCount({countOffset, kRowCountWidth}, static_cast<WORD>(rowSize));
    builder.Column(first.oid, objects.front().Type(), ValuePlace(objects.front()));
    WORD offset = 0;
    for (const objhelp::BoundField& field : index)
        builder.Index(field.type, {std::exchange(offset, offset + field.width), field.width});
    for (const objhelp::BoundField& field : std::span(index).first(bounded ? index.size() : 0))
        builder.UpperBound(field.type, {std::exchange(offset, offset + field.width), field.width});
    for (const MibObjectRecord& object : objects.subspan(1))
        builder.SameRow(object.Definition()->oid, object.Type(), ValuePlace(object));
    return builder;
}

bool AreAllDefined(Objects objects) {
    return !objects.empty() && std::ranges::all_of(objects, &MibObjectRecord::Definition);
}

bool CanBeWalkedTogether(Objects objects) {
    return std::ranges::all_of(objects, [&](const MibObjectRecord& object) {
        return object.Definition()->index.size() == objects.front().Definition()->index.size();
    });
}

// Gives the objects their places, and makes the descriptors and identifiers.
int Describe(Objects objects, RequestKind kind, std::vector<BYTE>& description) {
    if (!AreAllDefined(objects))
        return kMibUnknownObject;
    const size_t rowSize = PlaceValues(objects);
    if (kind == RequestKind::Get || kind == RequestKind::Set) {
        const size_t prefixSize = PlaceInstanceTexts(objects) + kRowCountWidth;
        if (prefixSize + rowSize > kMaxArea)
            return kMibTooLarge;
        description = DescribeSingleRow(objects, kind, prefixSize, false).Build();
    } else if (kind == RequestKind::Walk || kind == RequestKind::RangeWalk) {
        if (!CanBeWalkedTogether(objects))
            return kMibBadKind;
        if (rowSize >= kWalkCapacity)
            return kMibTooLarge;
        description = DescribeWalk(objects, kind, rowSize).Build();
    } else {
        return kMibBadKind;
    }
    return description.size() > kMaxArea ? kMibTooLarge : kMibOk;
}

void AttachObjectData(Bytes serviceTemplate, size_t offset) {
    ViewAs<TemplateHeader>(serviceTemplate)->unused = static_cast<WORD>(offset);
}

// The template was made with room for every object, so fewer always fit.
void DescribeObjectsWithValues(const MibTemplate& set) {
    const std::vector<BYTE> description =
        DescribeSingleRow(set.Objects(), RequestKind::Set, set.PrefixSize(), true).Build();
    std::ranges::copy(description, set.Data().begin());
    AttachObjectData(set.Data(), set.ObjectDataOffset());
}

int WriteInstanceTexts(const MibTemplate& layout, const Instance& instance, Bytes prefix) {
    for (const MibObjectRecord& object : layout.Objects()) {
        if (!HasInstanceField(object))
            continue;
        const std::optional<snmp::Oid> ids = objhelp::ObjectInstance(object, instance);
        const std::span<char> field =
            ViewArray<char>(prefix, object.instanceOffset, kInstanceTextWidth);
        if (!ids || !CopyText(field, ids->ToString()))
            return kMibBadInstance;
    }
    return kMibOk;
}

// A walk asks for what comes after its instance, so it starts just before the first row wanted.
snmp::Oid JustBefore(snmp::Oid ids) {
    if (!ids.empty() && ids[ids.size() - 1] != 0) {
        --ids[ids.size() - 1];
        return ids;
    }
    while (!ids.empty() && ids[ids.size() - 1] == 0)
        ids.Truncate(ids.size() - 1);
    return ids;
}

int WriteWalkStart(const MibTemplate& layout, const Instance& instance, Bytes prefix) {
    const snmp::Oid start =
        JustBefore(objhelp::RowInstance(layout.Objects().front().Definition()->index, instance));
    for (FieldDescriptor& field : layout.Descriptors()) {
        if (field.kind != DescriptorKind::Index)
            continue;
        const auto ids =
            ViewArray<Unaligned<DWORD>>(prefix, field.offset, field.width / sizeof(DWORD));
        if (start.size() > ids.size())
            return kMibBadInstance;
        std::copy(start.begin(), start.end(), ids.begin());
        field.stride = static_cast<WORD>(start.size());
    }
    return kMibOk;
}

int WriteBounds(const MibTemplate& layout, const Instance& lower, const Instance& upper,
                Bytes prefix) {
    const std::vector<IndexPart>& index = layout.Objects().front().Definition()->index;
    size_t written = 0;
    for (const FieldDescriptor& field : layout.Descriptors()) {
        if (field.kind != DescriptorKind::Index && field.kind != DescriptorKind::UpperBound)
            continue;
        const std::optional<Bytes> bytes = Slice(prefix, field.offset, field.width);
        if (!bytes || index.empty())
            return kMibBadHandle;
        const size_t part = written++ % index.size();
        if (field.kind == DescriptorKind::Index)
            objhelp::WriteLowerBound(index[part], lower, *bytes);
        else
            objhelp::WriteUpperBound(index[part], part == 0, upper, *bytes);
    }
    return kMibOk;
}

int WriteInstance(const MibTemplate& layout, HGLOBAL lowerHandle, HGLOBAL upperHandle,
                  Bytes prefix) {
    const std::optional<Instance> lower = objhelp::ReadInstance(lowerHandle);
    const std::optional<Instance> upper =
        objhelp::ReadInstance(upperHandle, MibInstance::Highest());
    if (!lower || !upper || !AreAllDefined(layout.Objects()))
        return kMibBadHandle;
    switch (layout.Kind()) {
    case RequestKind::Walk:
        return WriteWalkStart(layout, *lower, prefix);
    case RequestKind::RangeWalk:
        return WriteBounds(layout, *lower, *upper, prefix);
    default:
        return WriteInstanceTexts(layout, *lower, prefix);
    }
}

XLTRREQUEST MakeHeader(const MibAddressing& addressing) {
    constexpr size_t kMillisecondsPerSecond = 1000;
    return {.layout = BlockLayout::Trap,
            .requester = addressing.requester,
            .tag = addressing.tag,
            .userWord1 = addressing.userWord1,
            .userWord2 = addressing.userWord2,
            .submitFlag = 1,
            .transport = XltrTransport::Network,
            .timeOut = static_cast<WORD>(
                std::min<size_t>(addressing.timeOut * kMillisecondsPerSecond, UINT16_MAX)),
            .hasData = 1,
            .target = addressing.target};
}

void AttachTemplate(XLTRREQUEST& header, HGLOBAL serviceTemplate) {
    header.templateHandle = serviceTemplate;
    header.templateReference = serviceTemplate;
}

// A received trap has the same layout, but a template id, and its template is not its own.
HGLOBAL OwnTemplateOf(const XLTRREQUEST& header) {
    const bool madeHere = header.layout == BlockLayout::Trap && header.templateId == 0;
    return madeHere ? HGLOBAL(header.templateReference) : HGLOBAL{};
}

// The templates that blocks made here have taken over. A requester may build a block of the same
// layout with a handle of its own in the reference, which is not ours to free; so only these are.
std::set<HGLOBAL>& TemplatesTakenOver() {
    static std::set<HGLOBAL> templates;
    return templates;
}

HGLOBAL TakeOver(HGLOBAL block, HGLOBAL serviceTemplate) {
    if (block)
        TemplatesTakenOver().insert(serviceTemplate);
    return block;
}

int MakeBlock(HGLOBAL serviceTemplate, HGLOBAL instance, const MibAddressing& addressing,
              OwnedBlock& block) {
    const LockedBlock templateLock(serviceTemplate);
    const MibTemplate layout(templateLock.Data());
    if (!layout)
        return kMibBadHandle;

    XLTRREQUEST header = MakeHeader(addressing);
    if (!CopyText(header.community, addressing.community))
        return kMibTooLarge;
    AttachTemplate(header, serviceTemplate);
    header.prefixSize = static_cast<WORD>(layout.PrefixSize());
    header.valueCapacity =
        static_cast<WORD>(IsWalk(layout.Kind()) ? kWalkCapacity : iGetTemplateRowSize(layout));

    block.Reset(
        hTrackAlloc(kSharedBlock, sizeof header + header.prefixSize + header.valueCapacity));
    const LockedBlock lock = block.Lock();
    if (!lock)
        return kMibNoMemory;
    *lock.As<XLTRREQUEST>() = header;
    const int result =
        WriteInstance(layout, instance, {}, lock.Data().subspan(sizeof header, header.prefixSize));
    if (result == kMibOk && layout.Kind() == RequestKind::Set)
        DescribeObjectsWithValues(layout);
    return result;
}

}  // namespace

HGLOBAL hFormatMIBServiceTemplate(int& error, HGLOBAL objectData, RequestKind kind) {
    const LockedBlock source(objectData);
    std::vector<BYTE> objects(source.Data().begin(), source.Data().end());
    std::vector<BYTE> bytes;
    error = source ? Describe(MibObjectList(objects).Records(), kind, bytes) : kMibBadHandle;
    if (error)
        return {};
    AttachObjectData(bytes, bytes.size());
    bytes.insert(bytes.end(), objects.begin(), objects.end());
    const HGLOBAL serviceTemplate = OwnedBlock::CopyOf(bytes, kSharedBlock).Release();
    error = serviceTemplate ? kMibOk : kMibNoMemory;
    return serviceTemplate;
}

HGLOBAL hFormatMIBSvcHandle(int& error, HGLOBAL objectData, HGLOBAL serviceTemplate,
                            HGLOBAL instance, const MibAddressing& addressing) {
    OwnedBlock block;
    error = MakeBlock(serviceTemplate, instance, addressing, block);
    if (error)
        return {};
    vFreeMIBObjectData(objectData);
    return TakeOver(block.Release(), serviceTemplate);
}

int iSetMIBSvcRange(HGLOBAL block, HGLOBAL upper, HGLOBAL lower) {
    const MibReplyView request(block);
    return WriteInstance(request.Template(), lower, upper, request.Prefix());
}

int iSetMIBSvcValue(HGLOBAL block, size_t number, std::string_view text) {
    const MibReplyView request(block);
    const MibTemplate& layout = request.Template();
    if (!AreAllDefined(layout.Objects()))
        return kMibBadHandle;
    if (layout.Kind() != RequestKind::Set)
        return kMibBadKind;
    MibObjectRecord* object = nullptr;
    if (const int result = iGetMIBReplyObject(layout, number, object))
        return result;

    const auto field = Slice(request.ValueArea(), object->valueOffset, object->length);
    if (!field || !StoreMibValue(*object, text, *field))
        return kMibBadValue;
    object->hasValue = true;
    DescribeObjectsWithValues(layout);
    return kMibOk;
}

void vFreeMIBSvcHandle(HGLOBAL block) {
    LockedBlock lock(block);
    if (!lock)
        return;
    if (const auto* header = lock.As<XLTRREQUEST>()) {
        if (const HGLOBAL serviceTemplate = OwnTemplateOf(*header);
            TemplatesTakenOver().erase(serviceTemplate) != 0)
            vTrackFree(serviceTemplate);
        vTrackFree(header->dataHandle);
    }
    lock.Unlock();
    vTrackFree(block);
}

HGLOBAL hCopyMIBSvcHandle(HGLOBAL block) {
    const LockedBlock original(block);
    const auto* header = original.As<XLTRREQUEST>();
    if (!header)
        return {};
    OwnedBlock serviceTemplate(hCopyMIBTemplate(OwnTemplateOf(*header)));
    OwnedBlock copy = OwnedBlock::CopyOf(original.Data(), kSharedBlock);
    if (!serviceTemplate || !copy)
        return {};
    const HGLOBAL copiedTemplate = serviceTemplate.Release();
    AttachTemplate(*copy.Lock().As<XLTRREQUEST>(), copiedTemplate);
    return TakeOver(copy.Release(), copiedTemplate);
}

}  // namespace marquent
