#pragma once

#include "platform/system/types.h"

namespace marquent {

// How a request ended. Rows stored before a walk ended stay valid, whatever the status.
enum class XltrStatus : BYTE {
    Ok = 0,
    NoTemplate = 1,
    NoTemplateHeader = 2,
    TimeOut = 3,
    ValueCut = 4,  // also: bytes left over in a string of packed records
    OidTooLong = 5,
    IntegerTooLarge = 6,
    IndexTooNarrow = 7,
    BadValueType = 8,
    WrongObject = 9,  // also: the answer to a Set names other objects or values than were sent
    SendRefused = 11,
    NotAnObject = 14,
    NoBindings = 15,
    BindFailed = 16,
    EncodeFailed = 19,
    NoPdu = 22,
    NotOctets = 23,
    WrongTag = 24,
    BadRequestKind = 25,  // also: a packed address that is neither 4 nor 10 bytes long
    LengthTooLarge = 26,
    OctetsBindFailed = 27,
    UnknownIndexType = 29,
    BadAddress = 30,
    BadWidth = 32,
    OidTooShort = 33,
    WrongInstance = 34,  // also: a walk that does not advance, or a wrong number of bindings
    DuplicateKey = 35,
    SetWithoutData = 46,
    EmptyRange = 47,
    AgentError = 50,  // plus the answer's error-status:
    TooBig = 51,
    NoSuchName = 52,
    BadValue = 53,
    ReadOnly = 54,
    GenErr = 55,
    BadCountWidth = 56,
    CountTooLarge = 57,
    BlockFull = 58,  // more rows may follow
    PendingTableFull = 100,
    IndexBeyondOid = 103,
    NoMemory = 105,
    LockFailed = 106,  // also: a field that lies outside its block
    NoRowCount = 111,
    Busy = 146,
};

// The translator had no room or no time for the request: nothing was sent, so send it again later.
constexpr bool IsTurnedAway(XltrStatus status) {
    return status == XltrStatus::PendingTableFull || status == XltrStatus::Busy;
}

}  // namespace marquent
