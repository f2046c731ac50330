// The answer to a single GetNext may be of any object and any type, so the template is rewritten to
// describe what came back.
#include "host/tarsik/tarsik.h"
#include "translator/work_area.h"

namespace marquent::xltr {
namespace {

using snmp::Tag;

constexpr size_t kSpareBytes = 100;
constexpr size_t kMaxStringLength = 1439;

struct StoredValue {
    FieldType type;
    size_t width;
    std::vector<BYTE> bytes;
};

StoredValue Number(FieldType type, const snmp::Value& value) {
    StoredValue stored{type, sizeof(DWORD), std::vector<BYTE>(sizeof(DWORD))};
    WriteLittleEndian(stored.bytes, static_cast<DWORD>(value.Number()));
    return stored;
}

// A length word, the bytes and a NUL.
StoredValue String(FieldType type, ConstBytes string) {
    std::vector<BYTE> bytes(sizeof(WORD) + string.size() + 1);
    WriteLittleEndian(Bytes(bytes).first(sizeof(WORD)), static_cast<DWORD>(string.size()));
    std::ranges::copy(string, bytes.begin() + sizeof(WORD));
    return {type, bytes.size(), std::move(bytes)};
}

StoredValue Identifier(const snmp::Oid& oid) {
    StoredValue stored{FieldType::Oid, sizeof(DWORD), std::vector<BYTE>(CountedOidSize(oid))};
    WriteCountedOid(oid, stored.bytes);
    return stored;
}

StoredValue Address(ConstBytes bytes) {
    const NETADDRESS address = NETADDRESS::FromBytes(bytes);
    return {FieldType::Address, bytes.size(), {BytesOf(address).begin(), BytesOf(address).end()}};
}

// A value of any other tag takes no room, and its descriptor says so.
StoredValue StoredFormOf(const snmp::Value& value, FieldType describedType) {
    switch (value.GetTag()) {
    case Tag::Integer:
        return Number(FieldType::Integer, value);
    case Tag::Counter:
        return Number(FieldType::Counter, value);
    case Tag::Gauge:
        return Number(FieldType::Gauge, value);
    case Tag::TimeTicks:
        return Number(FieldType::TimeTicks, value);
    case Tag::OctetString:
        return String(FieldType::Octets, value.Bytes());
    case Tag::Opaque:
        return String(FieldType::Opaque, value.Bytes());
    case Tag::ObjectId:
        return Identifier(value.ToOid());
    case Tag::IpAddress:
        return Address(value.Bytes());
    default:
        return {describedType, 0, {}};
    }
}

}  // namespace

XltrStatus StoreSelfDescribing(OpenRequest& request, const snmp::Message& answer) {
    const size_t firstName = request.Objects().front().field->oidOffset;
    size_t namesEnd = firstName;
    size_t size = kSpareBytes;
    std::vector<StoredValue> values;
    for (size_t i = 0; i < answer.bindings.size(); ++i) {
        const snmp::VarBind& binding = answer.bindings[i];
        if (binding.value.Bytes().size() > kMaxStringLength)
            return XltrStatus::ValueCut;
        values.push_back(StoredFormOf(binding.value, request.Objects()[i].field->type));
        size += values.back().bytes.size();
        namesEnd += CountedOidSize(binding.name);
    }
    if (namesEnd > std::min<size_t>(request.TemplateBase().size(), UINT16_MAX))
        return XltrStatus::OidTooLong;
    OwnedBlock data(hTrackAlloc(kSharedBlock, size));
    if (!data)
        return XltrStatus::NoMemory;

    size_t nameOffset = firstName;
    size_t valueOffset = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const snmp::Oid& name = answer.bindings[i].name;
        WriteCountedOid(name, request.TemplateBase().subspan(nameOffset));
        std::ranges::copy(values[i].bytes, data.Lock().Data().subspan(valueOffset).begin());
        FieldDescriptor& field = *request.Objects()[i].field;
        field.oidOffset = static_cast<WORD>(nameOffset);
        field.type = values[i].type;
        field.offset = static_cast<WORD>(valueOffset);
        field.width = static_cast<WORD>(values[i].width);
        nameOffset += CountedOidSize(name);
        valueOffset += values[i].bytes.size();
    }
    request.ReplaceDataBlock(std::move(data));
    return XltrStatus::Ok;
}

}  // namespace marquent::xltr
