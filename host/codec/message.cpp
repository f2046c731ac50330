#include "host/codec/message.h"

#include <memory>
#include <ostream>

#include "host/codec/ber.h"

namespace marquent::snmp {
namespace {

constexpr int32_t kVersion1 = 0;
constexpr size_t kMaxDatagram = 65507;

constexpr uint8_t Wire(Tag tag) {
    return static_cast<uint8_t>(tag);
}

void PutNumber(ber::Writer& out, Tag tag, int64_t number) {
    const size_t mark = out.Size();
    out.PutNumberContents(number);
    out.Wrap(Wire(tag), mark);
}

void PutBytes(ber::Writer& out, Tag tag, std::span<const uint8_t> bytes) {
    const size_t mark = out.Size();
    out.PutBytes(bytes);
    out.Wrap(Wire(tag), mark);
}

void PutOid(ber::Writer& out, const Oid& oid) {
    const size_t mark = out.Size();
    out.PutOidContents(oid);
    out.Wrap(Wire(Tag::ObjectId), mark);
}

void PutValue(ber::Writer& out, const Value& value) {
    if (value.IsNumeric())
        PutNumber(out, value.GetTag(), value.Number());
    else if (value.GetTag() == Tag::ObjectId && value.Bytes().empty())
        out.Fail();
    else
        PutBytes(out, value.GetTag(), value.Bytes());
}

void PutBindings(ber::Writer& out, const std::vector<VarBind>& bindings) {
    const size_t list = out.Size();
    for (size_t i = bindings.size(); i-- > 0;) {
        const VarBind& binding = bindings[i];
        const size_t mark = out.Size();
        PutValue(out, binding.value);
        PutOid(out, binding.name);
        out.Wrap(ber::kSequence, mark);
    }
    out.Wrap(ber::kSequence, list);
}

void PutTrapHeader(ber::Writer& out, const TrapHeader& trap) {
    PutNumber(out, Tag::TimeTicks, trap.timeStamp);
    PutNumber(out, Tag::Integer, trap.specific);
    PutNumber(out, Tag::Integer, trap.generic);
    PutBytes(out, Tag::IpAddress, trap.agentAddress);
    PutOid(out, trap.enterprise);
}

void PutRequestHeader(ber::Writer& out, const Message& message) {
    PutNumber(out, Tag::Integer, message.errorIndex);
    PutNumber(out, Tag::Integer, static_cast<int32_t>(message.errorStatus));
    PutNumber(out, Tag::Integer, static_cast<int32_t>(message.requestId));
}

bool TakeValue(ber::Reader& in, Value& value) {
    const auto element = in.Next();
    return element && value.AssignBer(static_cast<Tag>(element->tag), element->contents);
}

// Into any 32-bit field.
template <typename Field>
bool TakeNumber(ber::Reader& in, Tag tag, Field& field) {
    Value value;
    if (!TakeValue(in, value) || value.GetTag() != tag)
        return false;
    field = static_cast<Field>(static_cast<int32_t>(value.Number()));
    return true;
}

bool TakeOid(ber::Reader& in, Oid& oid) {
    const auto contents = in.Next(Wire(Tag::ObjectId));
    return contents && oid.AssignBer(*contents);
}

bool TakeBindings(ber::Reader& in, std::vector<VarBind>& bindings) {
    const auto contents = in.Next(ber::kSequence);
    if (!contents)
        return false;
    size_t count = 0;
    for (ber::Reader list(*contents); !list.AtEnd(); ++count) {
        const auto pair = list.Next(ber::kSequence);
        if (!pair)
            return false;
        VarBind& binding = count < bindings.size() ? bindings[count] : bindings.emplace_back();
        ber::Reader fields(*pair);
        if (!TakeOid(fields, binding.name) || !TakeValue(fields, binding.value) || !fields.AtEnd())
            return false;
    }
    bindings.resize(count);
    return true;
}

bool TakeTrapHeader(ber::Reader& in, TrapHeader& trap) {
    Value agent;
    if (!TakeOid(in, trap.enterprise) || !TakeValue(in, agent) || agent.GetTag() != Tag::IpAddress)
        return false;
    trap.agentAddress = agent.ToIpAddress();
    return TakeNumber(in, Tag::Integer, trap.generic) &&
           TakeNumber(in, Tag::Integer, trap.specific) &&
           TakeNumber(in, Tag::TimeTicks, trap.timeStamp);
}

bool TakePduHeader(ber::Reader& in, Message& message) {
    switch (message.type) {
    case PduType::GetRequest:
    case PduType::GetNextRequest:
    case PduType::GetResponse:
    case PduType::SetRequest:
        message.trap = {};
        return TakeNumber(in, Tag::Integer, message.requestId) &&
               TakeNumber(in, Tag::Integer, message.errorStatus) &&
               TakeNumber(in, Tag::Integer, message.errorIndex);
    case PduType::Trap:
        message.requestId = 0;
        message.errorStatus = ErrorStatus::NoError;
        message.errorIndex = 0;
        return TakeTrapHeader(in, message.trap);
    }
    return false;
}

bool TakePdu(ber::Reader& in, Message& message) {
    const auto pdu = in.Next();
    if (!pdu)
        return false;
    message.type = static_cast<PduType>(pdu->tag);
    ber::Reader fields(pdu->contents);
    return TakePduHeader(fields, message) && TakeBindings(fields, message.bindings) &&
           fields.AtEnd();
}

}  // namespace

std::span<const uint8_t> Encode(const Message& message, std::span<uint8_t> buffer) {
    ber::Writer out(buffer);
    PutBindings(out, message.bindings);
    if (message.type == PduType::Trap)
        PutTrapHeader(out, message.trap);
    else
        PutRequestHeader(out, message);
    out.Wrap(static_cast<uint8_t>(message.type), 0);
    PutBytes(out, Tag::OctetString, AsBytes(message.community));
    PutNumber(out, Tag::Integer, kVersion1);
    out.Wrap(ber::kSequence, 0);
    return out.Failed() ? std::span<const uint8_t>() : out.Written();
}

std::vector<uint8_t> Encode(const Message& message) {
    const auto buffer = std::make_unique_for_overwrite<uint8_t[]>(kMaxDatagram);
    const auto encoded = Encode(message, {buffer.get(), kMaxDatagram});
    return {encoded.begin(), encoded.end()};
}

bool Decode(std::span<const uint8_t> datagram, Message& message) {
    ber::Reader whole(datagram);
    const auto contents = whole.Next(ber::kSequence);
    if (!contents || !whole.AtEnd())
        return false;

    ber::Reader fields(*contents);
    int32_t version = 0;
    if (!TakeNumber(fields, Tag::Integer, version) || version != kVersion1)
        return false;
    const auto community = fields.Next(Wire(Tag::OctetString));
    if (!community)
        return false;
    message.community = AsText(*community);
    return TakePdu(fields, message) && fields.AtEnd();
}

std::optional<Message> Decode(std::span<const uint8_t> datagram) {
    Message message;
    if (!Decode(datagram, message))
        return std::nullopt;
    return message;
}

std::optional<Message> DecodeStart(std::span<const uint8_t> start) {
    ber::Reader whole(start);
    const auto contents = whole.Next(true);
    if (!contents || contents->tag != ber::kSequence)
        return std::nullopt;
    ber::Reader fields(contents->contents);
    int32_t version = 0;
    if (!TakeNumber(fields, Tag::Integer, version) || version != kVersion1)
        return std::nullopt;
    const auto community = fields.Next(Wire(Tag::OctetString));
    const auto pdu = fields.Next(true);
    if (!community || !pdu)
        return std::nullopt;
    Message message{static_cast<PduType>(pdu->tag), std::string(AsText(*community))};
    ber::Reader pduFields(pdu->contents);
    if (message.type != PduType::Trap && !TakeNumber(pduFields, Tag::Integer, message.requestId))
        return std::nullopt;
    return message;
}

std::ostream& operator<<(std::ostream& out, const VarBind& binding) {
    return out << binding.name << " = " << binding.value;
}

}  // namespace marquent::snmp
