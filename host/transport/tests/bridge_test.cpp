#include <gmock/gmock.h>

#include "host/tarsik/net_address.h"
#include "host/transport/bridge_entries.h"
#include "host/xltr/xltr_messages.h"
#include "testing/network_test.h"

namespace marquent::bridge {
namespace {

using namespace std::chrono_literals;
using Packet = std::vector<BYTE>;

constexpr Ipv4Address kAgent{{127, 0, 1, 1}};

Packet Request(DWORD id) {
    return snmp::Encode({.requestId = id, .bindings = {{{1, 3, 1}, {}}}});
}

DWORD IdOf(const Packet& answer) {
    return snmp::Decode(answer).value().requestId;
}

struct Face {
    const char *file, *init, *deInit, *send, *read, *cancel, *hostId;
    WORD notification;
};
const Face kWinSock{"SOCKBRIDGE.DLL",    "iInitWinSockDll",
                    "vDeInitWinSockDll", "iSendWinSockData",
                    "iReadWinSockData",  "vCancelWSSendReq",
                    "WSGetHostId",       RegisterWindowMessage(kXltrPacketReceived)};
const Face kNetManage{"TCPBRIDGE.DLL",      "iInitTcpbridgeDLL",  "vDeInitTcpbridgeDLL",
                      "iSendTcpbridgeData", "iReadTcpbridgeData", "vCancelNMIPSendReq",
                      "NMIPGetHostId",      WM_XLTR_IPREAD};
const Face kNovell{"IPBRIDGE.DLL",      "iInitNovellIPDLL",  "vDeInitNovellIPDLL",
                   "iSendNovellIPData", "iRecvNovellIPData", "vCancelNVIPSendReq",
                   "NVIPGetHostId",     WM_XLTR_IPREADNOW};

// Uses an IP bridge as a translator does.
class Client {
public:
    Client(const Face& face, HWND window) : m_face(face), m_library(face.file), m_window(window) {}

    template <class Signature>
    Signature* Entry(const char* name) const {
        return GetProcAddress<Signature>(m_library.Handle(), name);
    }
    bool Open(bool traps = false) { return Entry<InitEntry>(m_face.init)(traps, m_window) >= 0; }
    void Close() { Entry<DeInitEntry>(m_face.deInit)(0); }

    bool Send(const Packet& packet, Ipv4Address to = kAgent, bool isTrap = false) {
        return Entry<SendIpEntry>(m_face.send)(isTrap ? HWND{} : m_window, 1, packet.data(),
                                               static_cast<int>(packet.size()),
                                               to.bytes.data()) >= 0;
    }

    Packet Read(int channel = kAnswerChannel) {
        Packet packet(kMaxDatagram);
        const int length =
            &m_face == &kNovell
                ? Entry<ReadNovellIpEntry>(m_face.read)(m_window, 0, channel, packet.data(),
                                                        kMaxDatagram, 0, 0)
                : Entry<ReadIpEntry>(m_face.read)(m_window, channel, packet.data(), kMaxDatagram);
        packet.resize(static_cast<size_t>(std::max(length, 0)));
        return packet;
    }

private:
    const Face& m_face;
    LoadedLibrary m_library;
    HWND m_window;
};

class BridgeTest : public NetworkTest {
protected:
    explicit BridgeTest(World world = World::Simulated) : NetworkTest(world) {
        network.Load(R"(
            device 127.0.1.1
                ipx 00000001:00007f000101
                ipx 00000002:020000aabbcc
                1.3.1 integer 7
            end)");
    }

    RecordingWindow window;
};

TEST_F(BridgeTest, EachFaceCarriesAnExchangeAndGivesItsOwnNotification) {
    for (const Face* face : {&kWinSock, &kNetManage, &kNovell}) {
        SCOPED_TRACE(face->file);
        Client client(*face, window.Handle());
        ASSERT_TRUE(client.Open());
        EXPECT_TRUE(client.Send(Request(5)));
        EXPECT_EQ(window.Next().value().message, face->notification);
        EXPECT_EQ(IdOf(client.Read()), 5U);
        EXPECT_EQ(client.Read(), Packet());
        EXPECT_FALSE(window.Next(1s));

        EXPECT_EQ(std::bit_cast<Ipv4Address>(client.Entry<HostIdEntry>(face->hostId)()),
                  kLoopbackAddress);
        EXPECT_NE(client.Entry<CancelEntry>(face->cancel), nullptr);
        EXPECT_FALSE(client.Send(Request(6), Ipv4Address{}));
        client.Close();
        EXPECT_FALSE(client.Send(Request(7)));
    }
}

TEST_F(BridgeTest, ABusyTranslatorIsRemindedAtAModestPaceAndLosesNothing) {
    Client client(kWinSock, window.Handle());
    ASSERT_TRUE(client.Open());
    client.Send(Request(1));
    client.Send(Request(2));

    WaitForIo([] { return false; }, 995ms);
    RunPending();
    EXPECT_EQ(window.messages.size(), 1U) << "undelivered notifications must not pile up";
    RunFor(1s);
    EXPECT_NEAR(window.messages.size(), 100, 5);

    window.messages.clear();
    for (const DWORD id : {1, 2}) {
        ASSERT_TRUE(window.Next(1s));
        EXPECT_EQ(IdOf(client.Read()), id);
    }
    EXPECT_FALSE(window.Next(1s));
}

TEST_F(BridgeTest, TranslatorsGetOnlyTheirOwnAnswers) {
    RecordingWindow otherWindow;
    Client client(kWinSock, window.Handle());
    Client other(kWinSock, otherWindow.Handle());
    ASSERT_TRUE(client.Open() && other.Open());
    other.Send(Request(2));
    ASSERT_TRUE(otherWindow.Next());
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(client.Read(), Packet());
    EXPECT_EQ(IdOf(other.Read()), 2U);
}

TEST_F(BridgeTest, OneTranslatorAtATimeHasTheTrapPortThroughAllItsBridges) {
    SetHostSetting("TrapPort", "1162");
    Client winSock(kWinSock, window.Handle());
    Client novell(kNovell, window.Handle());
    ASSERT_TRUE(winSock.Open(true) && novell.Open(true));

    RecordingWindow otherWindow;
    Client other(kNetManage, otherWindow.Handle());
    EXPECT_FALSE(other.Open(true));
    ASSERT_TRUE(other.Open());
    EXPECT_TRUE(other.Send({1, 2, 3}, kLoopbackAddress, true));
    ASSERT_TRUE(window.Next());
    EXPECT_EQ(novell.Read(), Packet());
    EXPECT_EQ(novell.Read(kTrapChannel), Packet({1, 2, 3}));

    winSock.Close();
    novell.Close();
    EXPECT_TRUE(CurrentNetwork().Open({.port = 1162}));
    SetHostSetting("SnmpPort", "65697");
    EXPECT_FALSE(winSock.Open());
}

TEST_F(BridgeTest, IpxReachesATunnelNodeDirectlyAndOthersThroughTheGateway) {
    const LoadedLibrary library("IPXBRIDGE.DLL");
    const auto answers = [&](std::string_view text) {
        NETADDRESS target;
        iTextToNetAddr(target, text);
        const HINSTANCE ipx = library.Handle();
        EXPECT_EQ(GetProcAddress<InitEntry>(ipx, "iInitializeIPX")(0, window.Handle()), 0);
        Packet packet = Request(9);
        const int sent = GetProcAddress<SendIpxEntry>(ipx, "iSendIPXData")(
            window.Handle(), 9, target.bytes.data(), packet.data(),
            static_cast<int>(packet.size()));
        if (sent >= 0) {
            EXPECT_EQ(window.Next().value().message, WM_XLTR_IPXREAD);
            NETADDRESS source{NetAddrKind::Ipx};
            packet.resize(kMaxDatagram);
            packet.resize(static_cast<size_t>(GetProcAddress<ReadIpxEntry>(ipx, "iRecvIPXData")(
                window.Handle(), kAnswerChannel, packet.data(), source.bytes.data())));
            EXPECT_EQ(snmp::Decode(packet).value().bindings.at(0).value, snmp::Value::Integer(7));
            EXPECT_EQ(source, target);
        }
        GetProcAddress<DeInitEntry>(ipx, "vDeinitIPX")(0);
        return sent >= 0;
    };
    EXPECT_TRUE(answers("00000001:00007f000101"));
    EXPECT_FALSE(answers("00000002:020000aabbcc"));
    SetHostSetting("IpxGateway", "127.0.1.1");
    EXPECT_TRUE(answers("00000002:020000aabbcc"));
}

class RealBridgeTest : public BridgeTest {
protected:
    RealBridgeTest() : BridgeTest(World::Real) {}
};

TEST_F(RealBridgeTest, TheSocketHoldsAHundredLargeAnswers) {
    network.DeviceAt("127.0.1.1").Set("1.3.1", snmp::Value::Text(std::string(2000, 'x')));
    Client client(kWinSock, window.Handle());
    ASSERT_TRUE(client.Open());
    for (DWORD id = 0; id < 100; ++id)
        client.Send(Request(id));
    ASSERT_TRUE(WaitForIo([&] { return network.GetFaults().Answers() == 100; }, 60s));

    std::set<DWORD> ids;
    while (ids.size() < 100 && window.Next(10s)) {
        if (const Packet answer = client.Read(); !answer.empty())
            ids.insert(IdOf(answer));
    }
    EXPECT_EQ(ids.size(), 100U);
}

}  // namespace
}  // namespace marquent::bridge
