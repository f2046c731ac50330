// Turns a list of objects into a request, and its answer back into the list.
#include <algorithm>

#include "host/mgmtwire/channel.h"
#include "host/mgmtwire/mgmtwire.h"
#include "platform/system/text.h"

namespace marquent {
namespace {

using snmp::PduType;
using snmp::Tag;

constexpr std::chrono::seconds kDefaultTimeout{3};
constexpr int kErrorStatusBase = -40;

// More than a datagram holds. It stops a list that runs in a circle.
constexpr size_t kMostObjects = 16384;

// The last dot is cut off before parsing and then becomes an arc: "1.3.6." gives 1.3.6.0.
std::optional<snmp::Oid> ParseName(std::string_view name) {
    const bool endsInDot = name.ends_with('.');
    name.remove_suffix(endsInDot);
    std::optional<snmp::Oid> oid = snmp::Oid::Parse(name);
    if (oid && endsInDot)
        oid->Append(0);
    return oid;
}

// The first byte decides how the pointer is read. A dotted address is tried before a lookup, and
// of the addresses that a lookup finds the first is used.
std::optional<Ipv4Address> Resolve(const void* agent) {
    const char* name = static_cast<const char*>(agent);
    if (name[0] == AgentAddress::kMarker)
        return static_cast<const AgentAddress*>(agent)->ip;
    if (const auto ip = Ipv4Address::Parse(name))
        return ip;
    const DWORD* addresses = GETHOSTBYNAME(name);
    return addresses ? std::optional(std::bit_cast<Ipv4Address>(addresses[0])) : std::nullopt;
}

// Limited both by the memory behind the pointer and by valueLength, so the result may be shorter
// than the object claims.
Bytes ValueOf(const SNMPOBJECTSTRUCT& object) {
    const Bytes mapped = object.value.Array();
    return mapped.first(std::min<size_t>(mapped.size(), object.valueLength));
}

bool LoadValue(const SNMPOBJECTSTRUCT& object, snmp::Value& value) {
    const Tag tag{object.asnType};
    const Bytes bytes = ValueOf(object);
    // The value must be there in full; a partly mapped one is refused rather than sent cut.
    if (bytes.size() != object.valueLength)
        return false;
    if (tag != Tag::Integer && tag != Tag::Counter && tag != Tag::Gauge && tag != Tag::TimeTicks)
        return value.AssignBer(tag, bytes);
    // The bytes 2C 01 are read as 300. A number of no bytes is refused below.
    value = snmp::Value::Numeric(tag, ReadLittleEndian(bytes));
    return !bytes.empty();
}

// The room is taken first because valueLength, which bounds it, may be overwritten below.
void StoreValue(const snmp::Value& value, SNMPOBJECTSTRUCT& object) {
    const Bytes room = ValueOf(object);
    object.asnType = static_cast<BYTE>(value.GetTag());
    if (value.IsNumeric()) {
        // The low byte goes first: 300 in four bytes becomes 2C 01 00 00. A narrower field loses
        // the high bytes, and valueLength stays as the caller set it.
        int64_t number = value.Number();
        for (BYTE& byte : room) {
            byte = static_cast<BYTE>(number);
            number >>= 8;
        }
    } else {
        std::copy_n(value.Bytes().begin(), std::min(value.Bytes().size(), room.size()),
                    room.begin());
        object.valueLength = static_cast<WORD>(value.Bytes().size());
    }
}

// False if the name had to be cut.
bool StoreName(const snmp::Oid& name, const SNMPOBJECTSTRUCT& object) {
    const std::span<char> mapped = object.replyName.Array();
    const std::span<char> room =
        mapped.first(std::min<size_t>(mapped.size(), object.replyNameSize));
    return !room.empty() && CopyText(room, name.ToString());
}

// Adds one binding for each object in list order, which StoreAnswer relies on to match answers to
// objects. The request's type must be set already, as only a set loads values.
bool LoadRequest(const SNMPOBJECTSTRUCT* object, snmp::Message& request) {
    // A shared channel still holds the bindings of its previous request.
    request.bindings.clear();
    for (; object && request.bindings.size() < kMostObjects; object = object->next.Get()) {
        std::optional<snmp::Oid> name = ParseName(TextOf(object->objectName.Array()));
        if (!name)
            return false;
        snmp::VarBind& binding = request.bindings.emplace_back(snmp::VarBind{std::move(*name)});
        if (request.type == PduType::SetRequest && !LoadValue(*object, binding.value))
            return false;
    }
    return !request.bindings.empty();
}

// Writes to the list only after the status and the bindings have been accepted, so a refused
// answer leaves the objects as they were.
int StoreAnswer(const snmp::Message& request, const snmp::Message& answer,
                SNMPOBJECTSTRUCT* object) {
    // Status 2 becomes -40 - 2 = -42, kNoSuchName. One that is negative or above 255 counts as a
    // bad answer.
    if (const auto status = static_cast<int32_t>(answer.errorStatus); status != 0)
        return status > 0 && status <= UINT8_MAX ? kErrorStatusBase - status
                                                 : wireresult::kBadAnswer;

    // GetNext answers with the names that follow those asked for, so only the count can be
    // compared. Get and set must return the same names in the same order.
    const bool next = request.type == PduType::GetNextRequest;
    if (next ? answer.bindings.size() != request.bindings.size()
             : !std::ranges::equal(answer.bindings, request.bindings, {}, &snmp::VarBind::name,
                                   &snmp::VarBind::name))
        return wireresult::kBadAnswer;

    int result = 0;
    // Counting bindings also ends the walk through a list that runs in a circle.
    for (size_t i = 0; i < answer.bindings.size() && object; ++i, object = object->next.Get()) {
        StoreValue(answer.bindings[i].value, *object);
        // A cut name matters only for GetNext, where the caller cannot know it beforehand. The
        // loop goes on, so the remaining objects are still filled in.
        if (!StoreName(answer.bindings[i].name, *object) && next)
            result = wireresult::kBufferOverflow;
    }
    return result;
}

// The common path of the three entries: load the list, resolve the agent, exchange, store the
// answer. The local pointer keeps the channel alive throughout, as its request and answer are used
// by reference.
int Perform(PduType type, WORD timeout, WORD retries, const void* agent, const char* community,
            SNMPOBJECTSTRUCT* list) {
    const auto channel = mgmtwire::Channel::ForRequest();
    snmp::Message& request = channel->request;
    request.type = type;
    // The list is checked before the host is looked up, so a bad list gives kBadRequest even for
    // an unknown host.
    if (!agent || !community || !LoadRequest(list, request))
        return wireresult::kBadRequest;
    request.community = community;

    const std::optional<Ipv4Address> address = Resolve(agent);
    if (!address)
        return wireresult::kUnreachable;
    const int result = channel->Exchange(
        *address, timeout != 0 ? std::chrono::seconds(timeout) : kDefaultTimeout, retries);
    return result != 0 ? result : StoreAnswer(request, channel->answer, list);
}

}  // namespace

int SNMPGET(HWND, WORD, WORD timeout, WORD retries, int, const void* agent, const char* community,
            SNMPOBJECTSTRUCT* list, void*, int) {
    return Perform(PduType::GetRequest, timeout, retries, agent, community, list);
}

int SNMPNEXT(HWND, WORD, WORD timeout, WORD retries, int, const void* agent, const char* community,
             SNMPOBJECTSTRUCT* list, void*, int) {
    return Perform(PduType::GetNextRequest, timeout, retries, agent, community, list);
}

int SNMPSET(HWND, WORD, WORD timeout, WORD retries, int, const void* agent, const char* community,
            SNMPOBJECTSTRUCT* list, void*, int) {
    return Perform(PduType::SetRequest, timeout, retries, agent, community, list);
}

const char* OBJECTSTRINGTOOBJECTID(const char* name) {
    // Static, so that the returned pointer outlives the call; the next call replaces the text.
    static std::string contents;
    const std::optional<snmp::Oid> oid = ParseName(name);
    const auto bytes = oid ? oid->ToBer() : std::nullopt;
    // An arc of 0 is itself a zero byte: "1.3.6.1." gives 2B 06 01 00, and strlen would count 3 of
    // those 4 bytes.
    contents = bytes ? AsChars(*bytes) : "";
    return contents.c_str();
}

}  // namespace marquent
