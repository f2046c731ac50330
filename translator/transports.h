#pragma once

#include <array>
#include <chrono>

#include "host/transport/bridge_entries.h"
#include "translator/translator.h"

namespace marquent::xltr {

inline constexpr std::chrono::milliseconds kTick{400};

// The libraries that carry a translator's messages: the asynchronous line, and the bridges that the
// settings choose.
class Transports {
public:
    Transports() = default;
    Transports(const Transports&) = delete;
    Transports& operator=(const Transports&) = delete;
    ~Transports();

    // 0, or below 0 if a stack that the settings ask for is not there; a box may have said why.
    int iLoadStacks(HWND translator, bool traps);

    // Notes in the header if the message went over the asynchronous line.
    bool Send(XLTRREQUEST& header, DWORD requestId, ConstBytes packet) const;
    bool SendTrap(const NETADDRESS& target, ConstBytes packet) const;
    void Cancel(const NETADDRESS& target, DWORD requestId) const;

    // How many ticks a request that has just been sent may wait.
    WORD TicksFor(const XLTRREQUEST& header) const;

    // Reads an answer or, failing that, a trap into a buffer of XLTR_RXBUF_SIZE bytes; empty if
    // there is neither. `source` names the protocol, and gets the sender of an IPX datagram. `cut`
    // tells whether the datagram was longer than the buffer, which holds its start.
    ConstBytes Read(NETADDRESS& source, Bytes buffer, bool& cut) const;

    int GetStackInfo(HINSTANCE instance, int type, Bytes buffer) const;

private:
    struct Bridge {
        LoadedLibrary library;  // held while the bridge is active
        bridge::InitEntry* init = nullptr;
        bridge::DeInitEntry* deInit = nullptr;
        bridge::CancelEntry* cancel = nullptr;
        int trapChannelBit = 0;
    };
    struct IpBridge : Bridge {
        bridge::SendIpEntry* send = nullptr;
        bridge::ReadIpEntry* read = nullptr;
        bridge::ReadNovellIpEntry* readNovell = nullptr;
        bridge::HostIdEntry* hostId = nullptr;
        bridge::SelfIdentifyEntry* selfIdentify = nullptr;
        bool knowsSubnetMask = false;
    };
    struct IpxBridge : Bridge {
        bridge::SendIpxEntry* send = nullptr;
        bridge::ReadIpxEntry* read = nullptr;
        bridge::IpxAddressEntry* address = nullptr;
    };
    struct AsyncLine {
        LoadedLibrary library;
        bridge::IsOutOfBandEntry* isOutOfBand = nullptr;
        bridge::AsyncWriteEntry* write = nullptr;
        bridge::CancelEntry* cancel = nullptr;
    };
    struct IpStack;

    enum class IpLoad { AllActive, SomeInactive, Ended };

    void LoadAsyncLine();
    IpLoad LoadIpStacks();
    bool LoadIpStack(const IpStack& stack, IpBridge& bridge);
    void LoadIpx();
    bool Start(Bridge& bridge, bool complete, int trapChannelBit, const char* failure) const;

    // Null if none is active.
    const IpBridge* ActiveIp() const;
    bool IsOutOfBand(const NETADDRESS& target) const;
    bool SendOnBridge(HWND window, DWORD requestId, const NETADDRESS& target,
                      ConstBytes packet) const;
    int ReadChannel(int channel, NETADDRESS& source, Bytes buffer) const;

    HWND m_window{};
    bool m_traps = false;
    mutable bool m_toldNoIp = false;  // that no transport carries requests to such addresses
    mutable bool m_toldNoIpx = false;
    WORD m_networkTicks = 0;
    WORD m_asyncTicks = 0;
    AsyncLine m_async;
    std::array<IpBridge, 3> m_ip;  // the last active one is used
    IpxBridge m_ipx;
};

}  // namespace marquent::xltr
