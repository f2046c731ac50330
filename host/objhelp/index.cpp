#include "host/objhelp/index.h"

#include <algorithm>

#include "host/objhelp/objhelp.h"
#include "platform/system/memory.h"
#include "platform/system/text.h"

namespace marquent::objhelp {
namespace {

constexpr BYTE kAllBits = 0xFF;
constexpr WORD kCountedBoundWidth = 1 + UINT8_MAX;

// The descriptor's field for a source; empty if there is none.
ConstBytes FieldOf(IndexSource source, const Instance& instance) {
    const MibInstance& descriptor = instance.descriptor;
    const auto number = [&](size_t offset) {
        return BytesOf(descriptor).subspan(offset, sizeof(int32_t));
    };
    switch (source) {
    case IndexSource::None:
    case IndexSource::Constant:
        return {};
    case IndexSource::Index:
        return number(offsetof(MibInstance, lIndex));
    case IndexSource::SubIndex:
        return number(offsetof(MibInstance, lSubIndex));
    case IndexSource::SrcIndex:
        return number(offsetof(MibInstance, lSrcIndex));
    case IndexSource::Slot:
        return BytesOf(descriptor.bySlot);
    case IndexSource::Port:
        return BytesOf(descriptor.byPort);
    case IndexSource::Attach:
        return BytesOf(descriptor.byAttach);
    case IndexSource::Component:
        return BytesOf(descriptor.byComponent);
    case IndexSource::Group:
        return BytesOf(descriptor.byGroup);
    case IndexSource::Fpu:
        return BytesOf(descriptor.byFPU);
    case IndexSource::Cluster:
        return BytesOf(descriptor.byCluster);
    case IndexSource::Segment:
        return BytesOf(descriptor.bySegment);
    case IndexSource::Interface:
        return BytesOf(descriptor.byInterface);
    case IndexSource::Mac:
        return descriptor.abyMacAddr.bytes;
    case IndexSource::Address:
        return descriptor.stAddr.Address();
    case IndexSource::Name:
        return BytesOfText(TextOf(instance.name));
    }
    return {};
}

DWORD NumberOf(const IndexPart& part, const Instance& instance) {
    return part.source == IndexSource::Constant ? part.number
                                                : ReadLittleEndian(FieldOf(part.source, instance));
}

bool AllBytesAre(ConstBytes bytes, BYTE value) {
    return std::ranges::all_of(bytes, [&](BYTE byte) { return byte == value; });
}

snmp::Oid PartInstance(const IndexPart& part, const Instance& instance) {
    if (part.shape == IndexShape::Number)
        return {NumberOf(part, instance)};
    const ConstBytes bytes = FieldOf(part.source, instance);
    std::vector<uint32_t> ids(bytes.begin(), bytes.end());
    if (part.shape == IndexShape::IpAddress)
        ids.resize(kIpAddressSize);
    else if (part.shape == IndexShape::FixedBytes)
        ids.resize(part.number);
    else if (part.shape != IndexShape::ImpliedBytes)
        ids.insert(ids.begin(), static_cast<uint32_t>(bytes.size()));
    return snmp::Oid(ids);
}

void WriteBound(const IndexPart& part, const Instance& instance, Bytes field) {
    std::ranges::fill(field, 0);
    if (part.shape == IndexShape::Number) {
        WriteLittleEndian(field, NumberOf(part, instance));
        return;
    }
    if (part.shape == IndexShape::IpAddress) {
        *ViewAs<NETADDRESS>(field) = {NetAddrKind::Ip};
        field = field.subspan(sizeof(NetAddrKind));
    }
    // Every sub-identifier of these shapes is a byte, in the order of the field.
    const snmp::Oid ids = PartInstance(part, instance);
    std::copy_n(ids.begin(), std::min(ids.size(), field.size()), field.begin());
}

bool UsesName(const MibObjectRecord& record) {
    const MibObject* object = record.Definition();
    return object && std::ranges::any_of(object->index, [](const IndexPart& part) {
               return part.source == IndexSource::Name;
           });
}

}  // namespace

std::optional<Instance> ReadInstance(HGLOBAL instance, const MibInstance& absent) {
    if (!instance)
        return Instance{absent};
    const LockedBlock lock(instance);
    if (lock.Data().size() != sizeof(Instance))
        return std::nullopt;
    return *lock.As<Instance>();
}

snmp::Oid RowInstance(std::span<const IndexPart> index, const Instance& instance) {
    snmp::Oid ids;
    for (const IndexPart& part : index)
        ids.Append(PartInstance(part, instance));
    return ids;
}

std::optional<snmp::Oid> ObjectInstance(const MibObjectRecord& object, const Instance& instance) {
    const MibObject* definition = object.Definition();
    if (!definition)
        return std::nullopt;
    const std::string_view own = TextOf(object.instance);
    if (own.empty())
        return definition->IsScalar() ? snmp::Oid{0} : RowInstance(definition->index, instance);

    snmp::Oid ids;
    const std::vector<std::string_view> pieces = Split(own, '.');
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::optional<int64_t> number = ParseInteger(pieces[i]);
        if (pieces[i] == "*" && i < definition->index.size())
            ids.Append(PartInstance(definition->index[i], instance));
        else if (number && *number >= 0 && *number <= UINT32_MAX)
            ids.Append(static_cast<uint32_t>(*number));
        else
            return std::nullopt;
    }
    return ids;
}

std::optional<BoundField> BoundFieldOf(const IndexPart& part) {
    switch (part.shape) {
    case IndexShape::Number:
        return BoundField{FieldType::Integer, sizeof(DWORD)};
    case IndexShape::IpAddress:
        return BoundField{FieldType::Address, sizeof(NETADDRESS)};
    case IndexShape::FixedBytes:
        return BoundField{FieldType::Octets, static_cast<WORD>(part.number)};
    case IndexShape::CountedBytes:
        return BoundField{FieldType::CountedOctets, kCountedBoundWidth};
    default:
        return std::nullopt;
    }
}

void WriteLowerBound(const IndexPart& part, const Instance& instance, Bytes field) {
    // A string that was left zero must not shut out shorter ones.
    if (part.shape == IndexShape::CountedBytes && AllBytesAre(FieldOf(part.source, instance), 0))
        std::ranges::fill(field, 0);
    else
        WriteBound(part, instance, field);
}

void WriteUpperBound(const IndexPart& part, bool isFirstPart, const Instance& instance,
                     Bytes field) {
    const ConstBytes given = FieldOf(part.source, instance);
    if (!AllBytesAre(given, kAllBits) && (isFirstPart || !AllBytesAre(given, 0))) {
        WriteBound(part, instance, field);
        return;
    }
    std::ranges::fill(field, kAllBits);
    if (part.shape == IndexShape::IpAddress)
        *ViewAs<NETADDRESS>(field) = NETADDRESS::FromIp(Ipv4Address::FromNumber(UINT32_MAX));
}

}  // namespace marquent::objhelp

namespace marquent {

int iFormatMIBInstHandle(HGLOBAL objectData, const MibInstance& descriptor, HGLOBAL& instance) {
    instance = {};
    const LockedBlock objects(objectData);
    if (!objects)
        return kMibBadHandle;

    objhelp::Instance contents{descriptor};
    const bool hasName =
        descriptor.lpName && !objhelp::AllBytesAre(BytesOf(descriptor.lpName), objhelp::kAllBits);
    if (hasName &&
        std::ranges::any_of(MibObjectList(objects.Data()).Records(), objhelp::UsesName)) {
        const std::span<const char> name = descriptor.lpName.Array();
        if (name.empty() || !CopyText(contents.name, TextOf(name)))
            return kMibBadInstance;
    }
    instance = OwnedBlock::CopyOf(BytesOf(contents), kSharedBlock).Release();
    return instance ? kMibOk : kMibNoMemory;
}

int iFormatMIBInstHandleEx(HGLOBAL objectData, const MibInstance& descriptor, HGLOBAL& instance) {
    if (const int result = iFormatMIBInstHandle(objectData, descriptor, instance))
        return result;
    OwnedBlock made(std::exchange(instance, {}));
    const std::optional<objhelp::Instance> contents = objhelp::ReadInstance(made.Handle());
    const LockedBlock objects(objectData);
    for (const MibObjectRecord& object : MibObjectList(objects.Data()).Records()) {
        if (!contents || !objhelp::ObjectInstance(object, *contents))
            return kMibBadInstance;
    }
    instance = made.Release();
    return kMibOk;
}

int iFormatMIBIndexHandle(HGLOBAL objectData, WORD index, HGLOBAL& instance) {
    return iFormatMIBInstHandle(objectData, MibInstance::AtIndex(index), instance);
}

MibIndexRole iGetMIBObjectSyntax(std::string_view name) {
    const MibObject* object = Catalogue::Current().FindObject(name);
    if (!object)
        return MibIndexRole::None;
    const auto part = std::ranges::find(object->index, name, &IndexPart::column);
    switch (part == object->index.end() ? IndexSource::None : part->source) {
    case IndexSource::Index:
        return MibIndexRole::Index;
    case IndexSource::Slot:
        return MibIndexRole::Slot;
    case IndexSource::Port:
        return MibIndexRole::Port;
    case IndexSource::Mac:
        return MibIndexRole::Mac;
    default:
        return MibIndexRole::None;
    }
}

}  // namespace marquent
