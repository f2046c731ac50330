// The request block: one SNMP operation on its way to the translator and back.
//
//     header | community | data area: instance prefix, then the value area
//
// The value area may instead be a block of its own.
#pragma once

#include <cstddef>

#include "host/tarsik/net_address.h"
#include "host/xltr/service_template.h"
#include "host/xltr/xltr_status.h"

namespace marquent {

// The objects of a walk on a library template whose holes its block's header can mark.
inline constexpr size_t kMarkedHoleObjects = 16;

// Any value but Trap is taken as Request.
enum class BlockLayout : BYTE { Request = 0x28, Trap = 0x29 };

inline constexpr size_t kRequestDataOffset = 288;
inline constexpr size_t kTrapDataOffset = 128;

// In a template id: the template lies at the start of the data area.
inline constexpr WORD kInlineTemplate = 0x4000;

enum class XltrTransport : WORD { Network = 1, AsyncLine = 2 };

struct [[gnu::packed]] XLTRREQUEST {
    BlockLayout layout;
    HWND requester;
    WORD tag;  // with the requester, unique among the requests in flight
    WORD templateId;
    WORD userWord1;
    HGLOBAL templateHandle;  // trap layout only; used in place of the id
    WORD userWord2;
    WORD templateReference;  // objhelp: the template's handle; a trap: its registration id
    // Reserved for requesters, and 0 as they write it. A walk whose template comes from the
    // library: bit n is set when rows of this block lack object n (n below 16), kept by the
    // translator. A library template serves every request at once, so it cannot hold the count.
    WORD sharedTemplateHoles;
    WORD submitFlag;  // must be 1
    XltrTransport transport;
    WORD reserved2;
    XltrStatus status;
    BYTE errorIndex;  // written into the trap layout only
    WORD timeOut;     // milliseconds
    WORD hasData;     // 0: the block ends after the prefix, and comes back under a new handle
    HGLOBAL dataHandle;
    WORD userWord3;
    WORD valueCapacity;
    NETADDRESS target;
    WORD prefixSize;  // trap layout: written by the translator
    // NUL-terminated. In the request layout it may run on up to the data area.
    char community[kTrapDataOffset - 48];

    size_t DataOffset() const {
        return layout == BlockLayout::Trap ? kTrapDataOffset : kRequestDataOffset;
    }
};
static_assert(sizeof(XLTRREQUEST) == kTrapDataOffset);
static_assert(offsetof(XLTRREQUEST, status) == 23 && offsetof(XLTRREQUEST, target) == 35);

// Describes a trap: after the prefix of a received one, and in the data block of one to send.
// The enterprise's 16-bit sub-identifiers follow it.
struct [[gnu::packed]] TrapRecord {
    WORD size;  // with the sub-identifiers
    NETADDRESS agent;
    DWORD genericTrap;
    DWORD specificTrap;
    DWORD time;  // received: seconds since 1970; to send: the time-stamp
    char community[26];
    WORD enterpriseLength;
};
static_assert(sizeof(TrapRecord) == 53);

// The trap registration table is a count word and then these.
struct [[gnu::packed]] TrapRegistration {
    HGLOBAL enterprise;  // a count word and 16-bit sub-identifiers
    WORD reserved;
    HGLOBAL codes;  // TrapCode entries
    WORD codeCount;
};
static_assert(sizeof(TrapRegistration) == 8);

struct [[gnu::packed]] TrapCode {
    WORD code;
    HGLOBAL serviceTemplate;
    WORD registrationId;
};
static_assert(sizeof(TrapCode) == 6);

}  // namespace marquent
