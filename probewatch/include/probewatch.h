// What a client of probewatch needs. docs/probewatch.md describes the protocol.
#pragma once

#include "host/objgate/instance.h"
#include "host/xltr/service_template.h"

namespace marquent::probewatch {

// Sent to hGetDaemonWnd() with a Request block in the low word of lParam; the block stays the
// sender's. The result is the transaction id, 1 to 65535, or else a negative Refusal.
inline constexpr std::string_view kAddRequestMessage = "WM_XLTRREQ_ADDREQUEST";

// Sent to the client with a Response block in the low word of lParam. That block, and all that it
// names, are gone when the call returns.
inline constexpr std::string_view kResponseMessage = "WM_XLTRREQ_RESPONSE";

inline constexpr size_t kMaxRequests = 255;
inline constexpr size_t kMaxResultText = 60000;

enum class Operation : WORD { Collect = 0, Add = 1, Modify = 2, Delete = 3 };

// Both belong to the range.
struct [[gnu::packed]] InstanceBounds {
    MibInstance lower;
    MibInstance upper;
};

struct [[gnu::packed]] Request {
    HWND client{};
    NETADDRESS agent;
    WORD interface = 0;
    WORD index = 0;
    char dataSet[27] = {};
    char file[81] = {};  // in the platform directory
    // Seconds. The device store supplies whichever of these three is 0 or empty.
    WORD timeOut = 0;
    char readCommunity[26] = {};
    char writeCommunity[26] = {};
    DWORD vendorId = 0;
    DWORD deviceId = 0;
    DWORD agentId = 0;
    // 0, or a block of InstanceBounds. The daemon frees it, unless it refuses the request outright.
    HGLOBAL instances{};
    Operation operation = Operation::Collect;
};
static_assert(sizeof(Request) == 195 && offsetof(Request, timeOut) == 125);

enum Refusal : SHORT {
    // Outright:
    kRefusedNoRequest = -1,
    kRefusedBadArguments = -2,
    kRefusedNoSlot = -3,
    kRefusedUnknownOperation = -8,
    // Once it had a slot:
    kRefusedNoDeviceStore = -6,
    kRefusedNoSteps = -7,  // the data set has no objects, or no steps for the operation
};

enum class Status : WORD {
    Partial = 101,  // another response follows
    Complete = 102,
    Failed = 103,
};

enum class Error : SHORT {
    None = 0,
    NotIdentified = -1,  // or the data set has no section for this kind of agent
    NoResultBlock = -3,
    NoObjects = -7,  // also: a step that cannot be put together
    NotSent = -9,    // an unknown object, or a value that does not suit its object
    NoAddress = -10,
    Unreadable = -11,
    Snmp = -12,
    TimeOut = -13,
    NoSuchName = -14,
    NoAgentIds = -17,
};

struct [[gnu::packed]] Response {
    WORD transaction;
    Status status;
    Error error;
    WORD objectCount;
    HGLOBAL objects;  // ObjectEntry records
    HGLOBAL results;  // the first block of the chain, or 0
};
static_assert(sizeof(Response) == 12);

struct [[gnu::packed]] ObjectEntry {
    char name[80];
    char label[80];
    WORD valueType;  // a FieldType; 0 until a row has come, and for an object that the agent left
                     // out of some rows (their values are then empty or zero)
};
static_assert(sizeof(ObjectEntry) == 162);

// The text follows: for each row, a NUL-terminated value for each object.
struct [[gnu::packed]] ResultHeader {
    DWORD rowCount;
    // One block for the whole chain, with a DWORD for each of its rows: where the row starts in the
    // text of the block that holds it.
    HGLOBAL rowOffsets;
    HGLOBAL next;
    BYTE reserved[3];
};
static_assert(sizeof(ResultHeader) == 11);

}  // namespace marquent::probewatch
