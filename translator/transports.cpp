/*
 * Loads the libraries that carry SNMP packets, as the host's settings ask, and routes each send,
 * cancel and read to one of them. iLoadStacks has to run first, since it stores the window, the
 * trap flag and the shortest waits that the other calls use. A bridge counts as active exactly
 * while it holds its library, and its entries are called only then. Requests go to the
 * asynchronous line if that claims the address, otherwise to a bridge chosen by the kind of
 * address. The destructor shuts down the bridges that are still active.
 */
#include "translator/transports.h"

#include <algorithm>
#include <bit>

#include "host/tarsik/tarsik.h"
#include "platform/system/profile.h"
#include "platform/system/text.h"

namespace marquent::xltr {

// One row of the table in LoadIpStacks: the word that selects the stack in the settings, its
// library, and the names of the entries to bind. `setting` has to be in upper case, because
// IsListed raises only the profile's text.
struct Transports::IpStack {
    const char* setting;
    const char* file;
    const char* init;
    const char* deInit;
    const char* send;
    const char* read;
    const char* cancel;
    const char* hostId;
    const char* selfIdentify;  // null if it has none
    const char* failure;
    const char* failureWithTraps;
    int trapChannelBit;
    bool isNovell = false;
    bool knowsSubnetMask = false;
    bool failureEndsLoad = false;
};

namespace {

constexpr int kStackMissing = -37;
// At 400 ms a tick, the shortest waits are 0.8 seconds for the network and 4.8 seconds for the
// asynchronous line.
constexpr int kMinNetworkTicks = 2;
constexpr int kMinAsyncTicks = 12;
// SNMP traps are not answered, so all of them can share one id.
constexpr DWORD kTrapRequestId = 1;

// WINSOCK and NETMANAGEIP both use this bit. A bridge's bit is handed back to its deInit entry,
// and is 0 if the translator was opened without traps.
constexpr int kIpTrapBit = 1;
constexpr int kIpxTrapBit = 2;
constexpr int kNovellIpTrapBit = 4;

void ShowError(const char* text) {
    MessageBox({}, text, "SNMP Translator", MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL);
}

WORD TicksSetting(std::string_view key, int least) {
    // A missing setting reads as 0 and so becomes `least`. The upper bound keeps the value within
    // a WORD before the cast.
    return static_cast<WORD>(
        std::clamp(GetPrivateProfileInt(kHostSection, key, 0, kHostProfile), least, UINT16_MAX));
}

bool IsListed(std::string_view key, std::string_view word) {
    const auto words =
        SplitList(ToUpper(GetPrivateProfileString(kHostSection, key, "", kHostProfile)));
    // Whole entries are compared, so a list with only IPX in it does not count as naming IP.
    return std::ranges::find(words, word) != words.end();
}

bool NamesAnIpStack() {
    // These words must match the `setting` column of the table in LoadIpStacks; a stack added
    // there but not here would be refused when it is the only one listed.
    return IsListed("Stacks", "WINSOCK") || IsListed("Stacks", "NETMANAGEIP") ||
           IsListed("Stacks", "NOVELLIP");
}

int Length(ConstBytes bytes) {
    return static_cast<int>(bytes.size());
}

int GetDefaultRouter(HINSTANCE instance, NETADDRESS& router) {
    // Clearing also wipes the kind that the caller had set, and leaves the address zeroed if the
    // directory cannot be found.
    vClearMemory(BytesOf(router));
    char directory[80];
    if (!bGetPlatformDir(instance, directory))
        return 0;
    const std::string profile = directory + std::string(kHostProfile);
    return iTextToNetAddr(router,
                          GetPrivateProfileString(kHostSection, "DefaultRouter", "", profile));
}

}  // namespace

Transports::~Transports() {
    const auto stop = [](const Bridge& bridge) {
        // The library members are released only after this body has run, so the deInit code is
        // still loaded here. An active bridge has always passed Start, which guarantees that
        // deInit is bound.
        if (bridge.library)
            bridge.deInit(bridge.trapChannelBit);
    };
    std::ranges::for_each(m_ip, stop);
    stop(m_ipx);
}

int Transports::iLoadStacks(HWND translator, bool traps) {
    m_window = translator;
    m_traps = traps;
    m_networkTicks = TicksSetting("NetworkDefaultTimeout", kMinNetworkTicks);
    m_asyncTicks = TicksSetting("AsyncDefaultTimeout", kMinAsyncTicks);
    // A failure here shows a box but does not affect the result: without the library, IsOutOfBand
    // is false for every target and requests go to the bridges.
    LoadAsyncLine();

    // Only a failed WinSock ends the load before IPX is tried. Where IP is wanted, it alone
    // decides.
    const bool wantsIp = IsListed("Protocols", "IP");
    const bool wantsIpx = IsListed("Protocols", "IPX");
    if (!wantsIp && !wantsIpx) {
        ShowError("TARSIK.INI: Protocols names neither IP nor IPX.");
        return kStackMissing;
    }
    if (wantsIp && !NamesAnIpStack()) {
        ShowError("TARSIK.INI: Stacks names no IP stack (WINSOCK, NETMANAGEIP or NOVELLIP).");
        return kStackMissing;
    }
    // SomeInactive is a mere filler when IP is not wanted; the result below then depends on IPX
    // alone.
    const IpLoad ip = wantsIp ? LoadIpStacks() : IpLoad::SomeInactive;
    if (ip == IpLoad::Ended)
        return kStackMissing;
    if (wantsIpx)
        LoadIpx();
    // With both protocols wanted, a working IP and a failed IPX give 0, while a missing IP stack
    // gives -37 even if IPX came up.
    if (wantsIp)
        return ip == IpLoad::AllActive ? 0 : kStackMissing;
    return m_ipx.library ? 0 : kStackMissing;
}

void Transports::LoadAsyncLine() {
    LoadedLibrary library("ASYNC.DLL");
    // The library is first held locally and moves to the member only when all three entries are
    // bound. A filled m_async.library therefore means that each pointer can be called.
    if (library.Bind(m_async.isOutOfBand, "bIsOutOfBand") &&
        library.Bind(m_async.write, "async_writeto") &&
        library.Bind(m_async.cancel, "vCancelAsyncSendReq"))
        m_async.library = std::move(library);
    else
        ShowError("Unable to initialize ASYNC.DLL.");
}

Transports::IpLoad Transports::LoadIpStacks() {
    // Row i fills m_ip[i], and the table takes its size from that array. The order matters beyond
    // loading, as ActiveIp prefers later rows.
    static constexpr std::array<IpStack, std::tuple_size_v<decltype(m_ip)>> kStacks{{
        {.setting = "WINSOCK",
         .file = "SOCKBRIDGE.DLL",
         .init = "iInitWinSockDll",
         .deInit = "vDeInitWinSockDll",
         .send = "iSendWinSockData",
         .read = "iReadWinSockData",
         .cancel = "vCancelWSSendReq",
         .hostId = "WSGetHostId",
         .failure = "Unable to initialize WinSock.   (XL_001)",
         .failureWithTraps = "Unable to initialize WinSock. Please check SNMP Settings for Trap "
                             "Administration   (XL_005)",
         .trapChannelBit = kIpTrapBit,
         .failureEndsLoad = true},
        {.setting = "NETMANAGEIP",
         .file = "TCPBRIDGE.DLL",
         .init = "iInitTcpbridgeDLL",
         .deInit = "vDeInitTcpbridgeDLL",
         .send = "iSendTcpbridgeData",
         .read = "iReadTcpbridgeData",
         .cancel = "vCancelNMIPSendReq",
         .hostId = "NMIPGetHostId",
         .selfIdentify = "NMIP_Self_Identify",
         .failure = "Unable to initialize NetManage IP stack.   (XL_001)",
         .failureWithTraps = "Unable to initialize NetManage IP stack. Please check NetManage SNMP "
                             "Settings for Trap Administration   (XL_005)",
         .trapChannelBit = kIpTrapBit,
         .knowsSubnetMask = true},
        {.setting = "NOVELLIP",
         .file = "IPBRIDGE.DLL",
         .init = "iInitNovellIPDLL",
         .deInit = "vDeInitNovellIPDLL",
         .send = "iSendNovellIPData",
         .read = "iRecvNovellIPData",
         .cancel = "vCancelNVIPSendReq",
         .hostId = "NVIPGetHostId",
         .selfIdentify = "NVIP_Self_Identify",
         .failure = "Unable to initialize Novell IP stack   (XL_002)",
         .failureWithTraps = "Unable to initialize Novell IP stack   (XL_002)",
         .trapChannelBit = kNovellIpTrapBit,
         .isNovell = true},
    }};
    bool allActive = true;
    for (size_t i = 0; i < kStacks.size(); ++i) {
        if (!IsListed("Stacks", kStacks[i].setting))
            continue;
        if (!LoadIpStack(kStacks[i], m_ip[i]) && kStacks[i].failureEndsLoad)
            return IpLoad::Ended;
        // A listed stack whose library is absent does not end the load, but it does spoil the
        // result: with WINSOCK up and NOVELLIP listed without its library, this ends as
        // SomeInactive, and iLoadStacks reports failure.
        allActive = allActive && m_ip[i].library;
    }
    return allActive ? IpLoad::AllActive : IpLoad::SomeInactive;
}

// A library that is not there at all is passed over without a box, and does not count as failed.
bool Transports::LoadIpStack(const IpStack& stack, IpBridge& bridge) {
    // `library` refers to the bridge's own member, so when Start empties that member after a
    // failure, the bridge becomes inactive.
    const LoadedLibrary& library = bridge.library = LoadedLibrary(stack.file);
    if (!library)
        return true;
    // Novell's read entry has a signature of its own and goes into readNovell, leaving `read`
    // null; ReadChannel tells the two apart by that. An entry that the table names but the library
    // lacks makes the bridge incomplete.
    const bool complete =
        library.Bind(bridge.init, stack.init) && library.Bind(bridge.deInit, stack.deInit) &&
        library.Bind(bridge.send, stack.send) && library.Bind(bridge.cancel, stack.cancel) &&
        library.Bind(bridge.hostId, stack.hostId) &&
        (stack.isNovell ? library.Bind(bridge.readNovell, stack.read)
                        : library.Bind(bridge.read, stack.read)) &&
        (!stack.selfIdentify || library.Bind(bridge.selfIdentify, stack.selfIdentify));
    bridge.knowsSubnetMask = stack.knowsSubnetMask;
    return Start(bridge, complete, stack.trapChannelBit,
                 m_traps ? stack.failureWithTraps : stack.failure);
}

void Transports::LoadIpx() {
    const LoadedLibrary& library = m_ipx.library = LoadedLibrary("IPXBRIDGE.DLL");
    if (!library)
        return;
    const bool complete =
        library.Bind(m_ipx.init, "iInitializeIPX") && library.Bind(m_ipx.deInit, "vDeinitIPX") &&
        library.Bind(m_ipx.read, "iRecvIPXData") && library.Bind(m_ipx.send, "iSendIPXData") &&
        library.Bind(m_ipx.address, "OurIPXGetInternetworkAddress") &&
        library.Bind(m_ipx.cancel, "vCancelIPXSendReq");
    // The result is not needed, because iLoadStacks looks at m_ipx.library, which Start empties on
    // failure.
    Start(m_ipx, complete, kIpxTrapBit, "Unable to initialize IPX stack.   (XL_004)");
}

bool Transports::Start(Bridge& bridge, bool complete, int trapChannelBit,
                       const char* failure) const {
    // `complete` is tested first, since `init` may be null when a binding failed.
    if (complete && bridge.init(m_traps, m_window) >= 0) {
        bridge.trapChannelBit = m_traps ? trapChannelBit : 0;
        return true;
    }
    // Dropping the library marks the bridge inactive, so the destructor does not call deInit for a
    // bridge whose init failed.
    bridge.library = {};
    ShowError(failure);
    return false;
}

const Transports::IpBridge* Transports::ActiveIp() const {
    // The search runs backwards: with WINSOCK and NOVELLIP both active, NOVELLIP carries the
    // traffic.
    const auto active = std::find_if(m_ip.rbegin(), m_ip.rend(), [](const IpBridge& bridge) {
        return static_cast<bool>(bridge.library);
    });
    return active != m_ip.rend() ? &*active : nullptr;
}

bool Transports::IsOutOfBand(const NETADDRESS& target) const {
    return m_async.library && m_async.isOutOfBand(&target);
}

bool Transports::SendOnBridge(HWND window, DWORD requestId, const NETADDRESS& target,
                              ConstBytes packet) const {
    const BYTE* address = target.bytes.data();
    // The IP entries take the packet before the address, the IPX entry the address before the
    // packet. A send that the bridge itself refuses returns false without a box.
    if (target.kind == NetAddrKind::Ip && ActiveIp())
        return ActiveIp()->send(window, requestId, packet.data(), Length(packet), address) >= 0;
    if (target.kind == NetAddrKind::Ipx && m_ipx.library)
        return m_ipx.send(window, requestId, address, packet.data(), Length(packet)) >= 0;
    // The settings, not the agent, stand in the way: say so once for each kind of address.
    if (target.kind == NetAddrKind::Ip && !std::exchange(m_toldNoIp, true))
        ShowError(
            "No transport for IP addresses: TARSIK.INI's Protocols and Stacks name none that "
            "came up.");
    // std::exchange sets the flag before the box opens, so a send that arrives while the box is up
    // does not open a second one.
    if (target.kind == NetAddrKind::Ipx && !std::exchange(m_toldNoIpx, true))
        ShowError(
            "No transport for IPX addresses: TARSIK.INI's Protocols does not name IPX, or its "
            "stack did not come up.");
    return false;
}

bool Transports::Send(XLTRREQUEST& header, DWORD requestId, ConstBytes packet) const {
    if (!IsOutOfBand(header.target))
        return SendOnBridge(m_window, requestId, header.target, packet);
    // Noted before the write, whatever its outcome, because TicksFor chooses the shortest wait by
    // it.
    header.transport = XltrTransport::AsyncLine;
    return m_async.write(m_window, requestId, packet.data(), Length(packet)) >= 0;
}

bool Transports::SendTrap(const NETADDRESS& target, ConstBytes packet) const {
    // Traps bypass the asynchronous line and name no window.
    return SendOnBridge({}, kTrapRequestId, target, packet);
}

void Transports::Cancel(const NETADDRESS& target, DWORD requestId) const {
    // The route is worked out anew from the address, so these tests must keep the same order as
    // those in Send and SendOnBridge, or the cancel would reach the wrong library. Without a
    // transport, nothing happens.
    if (IsOutOfBand(target))
        m_async.cancel(m_window, requestId);
    else if (target.kind == NetAddrKind::Ip && ActiveIp())
        ActiveIp()->cancel(m_window, requestId);
    else if (target.kind == NetAddrKind::Ipx && m_ipx.library)
        m_ipx.cancel(m_window, requestId);
}

WORD Transports::TicksFor(const XLTRREQUEST& header) const {
    const WORD least = header.transport == XltrTransport::AsyncLine ? m_asyncTicks : m_networkTicks;
    // The timeout is divided by 400 and rounded down: 5000 gives 12 ticks, and 1000 gives 2. It
    // must be called after Send, which sets the transport.
    return std::max(least, static_cast<WORD>(header.timeOut / kTick.count()));
}

int Transports::ReadChannel(int channel, NETADDRESS& source, Bytes buffer) const {
    // The IPX entry is told no buffer length, so the buffer must have the full size that Read's
    // declaration asks for. It alone fills in the sender; the IP entries leave `source` as it was.
    if (source.kind == NetAddrKind::Ipx) {
        return m_ipx.library ? m_ipx.read(m_window, channel, buffer.data(), source.bytes.data())
                             : bridge::kFailed;
    }
    const IpBridge* ip = ActiveIp();
    if (!ip)
        return bridge::kFailed;
    return ip->read ? ip->read(m_window, channel, buffer.data(), Length(buffer))
                    : ip->readNovell(m_window, 0, channel, buffer.data(), Length(buffer), 0, 0);
}

ConstBytes Transports::Read(NETADDRESS& source, Bytes buffer, bool& cut) const {
    int length = ReadChannel(bridge::kAnswerChannel, source, buffer);
    // The trap channel is tried only if the answer channel gave a negative length; a length of 0
    // ends the read.
    if (length < 0 && m_traps)
        length = ReadChannel(bridge::kTrapChannel, source, buffer);
    // With a buffer of 2048 bytes, a length of 3000 sets `cut` and returns 2048 bytes, while -1
    // returns none.
    cut = length > Length(buffer);
    return buffer.first(std::clamp(length, 0, Length(buffer)));
}

int Transports::GetStackInfo(HINSTANCE instance, int type, Bytes buffer) const {
    const IpBridge* ip = ActiveIp();
    NETADDRESS* address = ViewAs<NETADDRESS>(buffer);
    const bool needsAddress =
        type == kStackLocalAddress || type == kStackDefaultRouter || type == kStackSubnetMask;
    // Only the three address kinds need room for a NETADDRESS; for other types a smaller buffer
    // will do. Without an active IP stack nothing is answered, not even the IPX address.
    if (!ip || buffer.empty() || (needsAddress && !address))
        return 0;

    if (type == kStackLocalAddress) {
        if (address->kind == NetAddrKind::Ip)
            *address = NETADDRESS::FromIp(std::bit_cast<Ipv4Address>(ip->hostId()));
        else if (address->kind == NetAddrKind::Ipx && m_ipx.library)
            m_ipx.address(address->bytes.data());
        return 1;
    }
    if (type == kStackDefaultRouter)
        return GetDefaultRouter(instance, *address);
    // A stack that knows its subnet mask skips this and answers through selfIdentify below, as
    // NETMANAGEIP does.
    if (type == kStackSubnetMask && !ip->knowsSubnetMask) {
        vGetLocalSubnetMask(*address);
        return 1;
    }
    return ip->selfIdentify ? ip->selfIdentify(type, buffer.data(), Length(buffer)) : 0;
}

}  // namespace marquent::xltr
