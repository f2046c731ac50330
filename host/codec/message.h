// SNMPv1 messages (RFC 1157) and their encoding. All SNMP in the system passes through here.
#pragma once

#include "host/codec/oid.h"
#include "host/codec/value.h"

namespace marquent::snmp {

enum class PduType : uint8_t {
    GetRequest = 0xA0,
    GetNextRequest = 0xA1,
    GetResponse = 0xA2,
    SetRequest = 0xA3,
    Trap = 0xA4,
};

// A decoded message may carry a status that is not named here.
enum class ErrorStatus : int32_t {
    NoError = 0,
    TooBig = 1,
    NoSuchName = 2,
    BadValue = 3,
    ReadOnly = 4,
    GenErr = 5,
};

// The generic trap that leaves the meaning to `enterprise` and `specific`.
constexpr int32_t kEnterpriseSpecific = 6;

struct VarBind {
    Oid name;
    Value value;

    bool operator==(const VarBind&) const = default;
};

struct TrapHeader {
    Oid enterprise;
    IpBytes agentAddress{};
    int32_t generic = 0;
    int32_t specific = 0;
    uint32_t timeStamp = 0;

    bool operator==(const TrapHeader&) const = default;
};

struct Message {
    PduType type = PduType::GetRequest;
    std::string community;

    // Every PDU but a Trap. The id is a signed number on the wire; these are its bits.
    uint32_t requestId = 0;
    ErrorStatus errorStatus = ErrorStatus::NoError;
    int32_t errorIndex = 0;  // counts the bindings from 1

    // A Trap only.
    TrapHeader trap;

    std::vector<VarBind> bindings;

    bool operator==(const Message&) const = default;
};

// Encodes into the end of `buffer` and returns that part of it. Empty if the message does not fit
// or holds an identifier that has no encoding. Allocates nothing.
std::span<const uint8_t> Encode(const Message& message, std::span<uint8_t> buffer);

// The same for any message that fits a UDP datagram, into bytes of its own.
std::vector<uint8_t> Encode(const Message& message);

// Decodes a datagram that is exactly one version-1 message. The storage of `message` is used again,
// so that a run of like messages allocates nothing; after a failure its value is unspecified.
[[nodiscard]] bool Decode(std::span<const uint8_t> datagram, Message& message);

std::optional<Message> Decode(std::span<const uint8_t> datagram);

// The community, type and request id (for a Trap, nothing of its header) of a message of which
// only the start is there, as when its datagram was cut to a buffer. The rest is left empty.
std::optional<Message> DecodeStart(std::span<const uint8_t> start);

std::ostream& operator<<(std::ostream& out, const VarBind& binding);

}  // namespace marquent::snmp
