// mgmtwire, the blocking SNMPv1 client under the switch management library.
//
// Agents are asked on the port that the host's setting SnmpPort named when a session was last made.
// While a request waits the event loop turns, but no window message is delivered.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/datagram.h"
#include "platform/system/far_ptr.h"

namespace marquent {

namespace wireresult {
// The request does not fit a datagram, or the name that answers a GetNext does not fit replyName.
constexpr int kBufferOverflow = -1;
constexpr int kTimeout = -33;
// The host name is unknown, or nothing can be sent to it.
constexpr int kUnreachable = -34;
// The answer is about other objects than were asked for.
constexpr int kBadAnswer = -35;
// The list is empty, or one of its names or values cannot be encoded.
constexpr int kBadRequest = -36;
// The stop condition (mgmtwire::SetStopCondition) held before a try or during the wait.
constexpr int kStopped = -37;
// An agent's error status e is -(40 + e).
constexpr int kTooBig = -41;
constexpr int kNoSuchName = -42;
constexpr int kBadValue = -43;
constexpr int kReadOnly = -44;
constexpr int kGenErr = -45;
}  // namespace wireresult

// What an answer must be. Two zeros ask for nothing.
struct [[gnu::packed]] ObjectCheck {
    WORD minLength;
    BYTE expectedType;
    BYTE reserved;
};
static_assert(sizeof(ObjectCheck) == 4);

// One object of a request, and then of its answer.
//
// A number is little-endian and as wide as valueLength; one that is narrower than four bytes is
// sent as unsigned. An identifier is its BER contents. Of anything but a number at most valueLength
// bytes are stored, and valueLength then tells the full length, which may be more.
struct [[gnu::packed]] SNMPOBJECTSTRUCT {
    FarPtr<char> objectName;  // dotted numbers; a last dot stands for ".0"
    BYTE asnType;
    BYTE reserved;
    WORD valueLength;
    FarPtr<BYTE> value;
    FarPtr<char> replyName;
    WORD replyNameSize;
    SHORT status;
    FarPtr<SNMPOBJECTSTRUCT> next;
    FarPtr<ObjectCheck> check;
};
static_assert(sizeof(SNMPOBJECTSTRUCT) == 28);

// No host name begins with this marker, so one pointer can stand for either.
struct AgentAddress {
    static constexpr BYTE kMarker = 1;

    BYTE marker = kMarker;
    BYTE reserved = 0;
    Ipv4Address ip;
};
static_assert(sizeof(AgentAddress) == 6);

namespace mgmtwire {
class Channel;

// From when `stop` holds, every request ends with wireresult::kStopped, before its next try or
// within a quarter of a second of its wait, and sends no more. The wait turns the event loop, so a
// signal that the loop watches can make it hold. Empty, the default, never stops.
void SetStopCondition(std::function<bool()> stop);
}  // namespace mgmtwire

// A manager's session with one agent. All sessions of a process are linked in one list.
class CSNMPCOMM {
public:
    // `host` is a dotted address, or a name that is looked up for each request.
    CSNMPCOMM(std::string host, std::string readCommunity, std::string writeCommunity);
    CSNMPCOMM(const CSNMPCOMM&) = delete;
    CSNMPCOMM& operator=(const CSNMPCOMM&) = delete;
    virtual ~CSNMPCOMM();

    virtual std::string GetHostName() const { return hostName; }
    // Null when the host is known by name only.
    virtual const AgentAddress* GetAgentAddress() const;
    virtual std::string GetReadCommunity() const { return m_readCommunity; }
    virtual std::string GetWriteCommunity() const { return m_writeCommunity; }

private:
    std::string m_readCommunity;
    std::string m_writeCommunity;
    std::optional<AgentAddress> m_address;
    std::shared_ptr<mgmtwire::Channel> m_channel;

public:
    // The switch management library sets these three when the host gets its cache. It raises the
    // flags when it has changed the switch; lowering them is up to the manager.
    void* shadow = nullptr;
    WORD* changedFlag = nullptr;
    WORD* majorChangeFlag = nullptr;

    CSNMPCOMM* prevSession = nullptr;
    CSNMPCOMM* nextSession = nullptr;
    const std::string hostName;

    // The bridge groups, counted from 1, whose deletion that library has put off.
    std::vector<int> pendingGroups;
};

// An IPv4 socket address. Port and address are in network order.
struct [[gnu::packed]] SocketAddress {
    static constexpr WORD kInternet = 2;

    WORD family;
    WORD port;
    DWORD address;
    BYTE zero[8];
};
static_assert(sizeof(SocketAddress) == 16);

constexpr int kDatagramSocket = 2;

extern "C" {

// Each sends the list in one request and waits `timeout` seconds for the answer (3 if it is 0),
// `retries` more times if none comes. `agent` is an AgentAddress or a host name. Returns 0 or a
// code of wireresult. The window, the option, the flags and the buffer are not needed here.
using SnmpEntry = int(HWND window, WORD clientOption, WORD timeout, WORD retries, int flags,
                      const void* agent, const char* community, SNMPOBJECTSTRUCT* list,
                      void* buffer, int size);
SnmpEntry SNMPGET;
SnmpEntry SNMPNEXT;
SnmpEntry SNMPSET;

// The BER contents of an identifier and a zero byte; empty for a bad name. Valid until the next
// call.
const char* OBJECTSTRINGTOOBJECTID(const char* name);

// As the socket calls of these names. A failure is -1, for INETADDR all ones, for GETHOSTBYNAME
// null. Its answer is the host's addresses, ended by 0 and valid until the next call.
DWORD INETADDR(const char* text);
int SOCKET(int family, int type, int protocol);
int CONNECT(int socket, const SocketAddress* address, int size);
int GETSOCKNAME(int socket, SocketAddress* address, int* size);
int CLOSESOCKET(int socket);
int GETHOSTNAME(char* name, int size);
const DWORD* GETHOSTBYNAME(const char* name);
WORD NTOHS(WORD value);

}  // extern "C"

}  // namespace marquent
