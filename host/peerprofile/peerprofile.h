// The entries of peerprofile, which finds out what kind of agent answers at an address.
#pragma once

#include "host/objgate/objgate.h"

namespace marquent {

inline constexpr std::string_view kPeerProfileLibrary = "PEERPROFILE.DLL";

struct [[gnu::packed]] AGENTPROFILEREQ {
    HWND requester{};
    WORD count = 1;
    NETADDRESS target;
    MibInstance instance;
    WORD deviceType = 0;
    char community[80] = {};
};
static_assert(sizeof(AGENTPROFILEREQ) == 149);

// A result block is this header and then the records.
struct [[gnu::packed]] ProfileResultHeader {
    WORD query;
    WORD count;
};

struct [[gnu::packed]] ProfileRecord {
    DWORD reserved = 0;
    AGENTDESC ids;
    NETADDRESS target;  // these two as they were asked for
    MibInstance instance;
    char description[80] = {};  // the start of sysDescr
};
static_assert(sizeof(ProfileRecord) == 165 && offsetof(ProfileRecord, target) == 22);

inline constexpr int kProfileFailed = -1;  // no answer, no profile, or no such query
inline constexpr int kProfilePending = -7;
inline constexpr int kProfileCancelled = -8;
inline constexpr int kProfileRequesterGone = -10;

// iRequestProfileInfo: starts asking, and returns the query's number, above 0, or kProfileFailed.
// The block holds an AGENTPROFILEREQ and stays the caller's. The query goes on while the event loop
// turns, and gives up on a silent agent after seven seconds. A new query under the same requester
// name cancels one that is still asking.
using RequestProfileInfoEntry = int(std::string_view requesterName, HGLOBAL request);

// iGetProfileInfo: kProfilePending, or else the query is over and forgotten. With 0, `result` is a
// block that the caller frees.
using GetProfileInfoEntry = int(int query, HGLOBAL& result);

// vCancelProfileInfo: forgets a query whose result is no longer wanted.
using CancelProfileInfoEntry = void(int query);

// vGetAgentAddrText: an agent's address as captions show it, cut to fit.
using GetAgentAddrTextEntry = void(const NETADDRESS& address, std::span<char> text);

}  // namespace marquent
