// The translator's window: its pending table, its timer, its transports and its close.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/system/descriptor.h"
#include "translator/tests/translator_fixture.h"

namespace marquent {
namespace {

using namespace std::chrono_literals;
using simnet::Fault;
using Status = XltrStatus;
using WindowTest = SimulatedTranslator;

// Waits are whole ticks of 400 ms. 2399 ms contain five full ticks, and one more makes 2400 ms.
// The setting 9 outweighs the 2000 ms that its request asks for and gives 9 + 1 = 10 ticks. With
// both at zero, three ticks remain.
TEST_F(WindowTest, ARequestTimesOutOnTheTickAfterItsLast) {
    const struct {
        const char* setting;
        WORD timeOut;
        Duration waited;
    } cases[] = {{"0", 0, 1200ms}, {"2", 2399, 2400ms}, {"9", 2000, 4000ms}};
    // Longer than the longest wait of 4000 ms, so each answer comes after its request has ended.
    device.SetDelay(5s);
    for (const auto& c : cases) {
        // The setting has to be in place before Open for the round to use it.
        SetHostSetting("NetworkDefaultTimeout", c.setting);
        ASSERT_EQ(Open(), 0);
        BlockSpec spec = SimpleGet();
        spec.adjust = [&](XLTRREQUEST& header) { header.timeOut = c.timeOut; };
        const Instant start = Now();
        EXPECT_EQ(Ask(spec).Status(), Status::TimeOut);
        EXPECT_EQ(Now() - start, c.waited);

        RunFor(10s);
        // The late answer is only counted, and the requester hears nothing more. The count is 1 in
        // each round, so Open starts the counters anew.
        EXPECT_EQ(GetXltrCounters().unmatchedAnswers, 1U);
        EXPECT_TRUE(client.messages.empty());
    }
    // One request for each case: a plain get that times out is not sent again.
    EXPECT_EQ(network.Requests().size(), std::size(cases));
}

TEST_F(WindowTest, AHundredRequestsWithDifferentKeysCanBeInFlight) {
    // Keeps the answers away until all the submissions are made, so the two refusals are received
    // first.
    device.SetDelay(100ms);
    BlockSpec spec = SimpleGet();
    const auto submit = [&](WORD tag) {
        spec.adjust = [&](XLTRREQUEST& header) { header.tag = tag; };
        ASSERT_EQ(iXltrSubmit(MakeBlock(spec)), 0);
    };
    for (WORD tag = 1; tag <= XLTR_MAX_PENDING + 1; ++tag)
        submit(tag);
    // Tag 7 is already in flight and the table is full as well. The expected status shows that the
    // duplicate is found before the lack of room.
    submit(7);
    EXPECT_EQ(Receive().Status(), Status::PendingTableFull);
    EXPECT_EQ(Receive().Status(), Status::DuplicateKey);
    // The refusals have cost no place in the table, and the answers come back in the order of
    // submission.
    for (WORD tag = 1; tag <= XLTR_MAX_PENDING; ++tag) {
        const Returned block = Receive();
        EXPECT_EQ(block.Status(), Status::Ok);
        EXPECT_EQ(WORD{block.header.tag}, tag);
    }
}

// An answer with a wrong id, a truncated one and a message of the wrong type must not end the
// request, which runs on until its time is up.
TEST_F(WindowTest, OnlyTheFirstGoodAnswerWithTheRightIdCounts) {
    for (const Fault fault : {Fault::WrongId, Fault::Truncate}) {
        network.GetFaults().Fail(1, fault);
        EXPECT_EQ(Ask(SimpleGet()).Status(), Status::TimeOut);
    }
    network.GetFaults().Alter(1, [](snmp::Message& m) { m.type = snmp::PduType::GetRequest; });
    EXPECT_EQ(Ask(SimpleGet()).Status(), Status::TimeOut);
    network.GetFaults().Fail(1, Fault::Duplicate);
    EXPECT_EQ(Ask(SimpleGet()).Status(), Status::Ok);
    // Gives the second copy of the answer time to arrive. It must not lead to a second message,
    // since the first copy has already completed the request.
    RunFor(5s);
    EXPECT_TRUE(client.messages.empty());
    EXPECT_EQ(GetXltrCounters().unmatchedAnswers, 2U);
    EXPECT_EQ(GetXltrCounters().badMessages, 1U);
}

// Calls a function from inside every send, when the translator is busy.
class MeddlingNetwork : public DatagramNetwork {
public:
    explicit MeddlingNetwork(std::function<void()> onSend) : m_onSend(std::move(onSend)) {}

    std::unique_ptr<DatagramSocket> Open(const Endpoint&) override {
        // Each socket gets its own copy of the function and so does not refer back to the network.
        return std::make_unique<Socket>(m_onSend);
    }
    StationAddress Station() const override { return kLoopbackStation; }

private:
    struct Socket : DatagramSocket {
        explicit Socket(std::function<void()> function) : onSend(std::move(function)) {}
        Endpoint Local() const override { return {}; }
        // Runs the function before it returns, so whatever it sends to the translator arrives
        // while the translator is still inside its own send.
        bool Send(const Endpoint&, ConstBytes) override { return onSend(), true; }
        // Nothing is ever received, so the outer request stays unanswered and the refused block is
        // the first to come back.
        std::optional<ReceivedDatagram> Receive(Bytes) override { return {}; }
        void SetOnReadable(std::function<void()>) override {}
        std::function<void()> onSend;
    };
    std::function<void()> m_onSend;
};

TEST_F(WindowTest, ABusyTranslatorHandsABlockStraightBack) {
    const HGLOBAL second = MakeBlock(SimpleGet());
    // The copy is taken before the submission, while a temporary lock holds the block. That lock
    // ends with the statement, so the block is unlocked when it is handed over.
    XLTRREQUEST expected = *LockedBlock(second).As<XLTRREQUEST>();
    expected.status = Status::Busy;
    // SendMessage calls the window procedure directly, which makes all three calls nested ones. A
    // posted message would wait until the translator was idle again.
    SetNetwork(std::make_unique<MeddlingNetwork>([&] {
        SendMessage(translator, WM_TIMER, XLTR_TIMER_ID);
        SendMessage(translator, WM_XLTR_IPREAD);
        SendMessage(translator, WM_XLTR_SUBMIT, 77, second);
    }));
    ASSERT_EQ(Open(), 0);

    const Returned refused = Ask(SimpleGet());
    EXPECT_EQ(refused.message.wParam, 77);
    // Compares the whole header byte for byte: apart from the status, a refusal may change
    // nothing.
    EXPECT_EQ(HexText(BytesOf(refused.header)), HexText(BytesOf(expected)));
    // The timer, the read notification and the submission count one each.
    EXPECT_EQ(GetXltrCounters().missedNotifications, 3);
}

// A block that nobody will read is freed with its value block, but a handle that its requester
// keeps in the template's place stays the requester's.
TEST_F(WindowTest, NoBlockIsLostWhenTheTranslatorOrTheRequesterGoes) {
    std::vector<HGLOBAL> given;
    const auto submit = [&](const BlockSpec& spec) {
        given.push_back(MakeBlock(spec));
        ASSERT_EQ(iXltrSubmit(given.back()), 0);
    };
    // GlobalSize gives 0 for a handle that has been freed. The count of all blocks also catches
    // those that are not in the given list, such as value blocks.
    const auto onlyTheTemplatesAreLeft = [&] {
        for (const HGLOBAL block : given)
            EXPECT_EQ(GlobalSize(block), 0U);
        for (const OwnedBlock& own : templates)
            EXPECT_NE(GlobalSize(own.Handle()), 0U);
        EXPECT_EQ(ListBlocks().size(), templates.size()) << LeftBlocks();
    };
    BlockSpec orphan = SimpleGet();
    {
        // The window is gone at the end of this scope, before the answer can be delivered to it.
        const RecordingWindow requester;
        orphan.adjust = [&](XLTRREQUEST& header) { header.requester = requester.Handle(); };
        submit(orphan);
    }
    RunFor(1s);
    onlyTheTemplatesAreLeft();

    // A silent device keeps the first request pending. The second is submitted without running the
    // messages again, so the close meets one request that is under way and one that was just
    // handed in.
    device.SetSilent(true);
    submit(SimpleGet());
    RunPending();
    BlockSpec apart = SimpleGet();
    apart.adjust = [](XLTRREQUEST& header) {
        // Release gives up ownership, so this block is the translator's to free. The template that
        // it replaces still belongs to the templates list.
        header.dataHandle = OwnedBlock::CopyOf(Hex("00000000")).Release();
    };
    submit(apart);
    iXltrClose();
    onlyTheTemplatesAreLeft();
    EXPECT_FALSE(client.Next(10s));
}

TEST_F(WindowTest, WhatIsNoRequestIsRefused) {
    BlockSpec unflagged = SimpleGet();
    unflagged.adjust = [](XLTRREQUEST& header) { header.submitFlag = 2; };
    // A refused handle stays with the caller, so the owners here still free their blocks. After a
    // result of 0 the block would belong to the translator.
    const OwnedRequest block(MakeBlock(unflagged));
    const OwnedBlock tiny(hTrackAlloc(GHND, 20));
    // Besides the two blocks, a null handle and a window handle, which is no memory handle, are
    // tried.
    for (const HGLOBAL handle : {block.Handle(), tiny.Handle(), HGLOBAL{}, HGLOBAL(translator)})
        EXPECT_EQ(iXltrSubmit(handle), -1);
}

TEST_F(WindowTest, EveryStackCarriesRequestsAndKnowsTheStation) {
    // The device now has two addresses, so the same value 07 can be read over IP and over IPX.
    network.AddIpxAddress(device, "00000001:00007f000101");
    // Blanks and case in the list do not matter, as with "netmanageip" below. An unknown name such
    // as OTHER is passed over if a known one is there.
    SetHostSetting("Protocols", " ipx ,IP");
    SetHostSetting("DefaultRouter", "127.0.9.9");
    for (const char* stacks : {"WINSOCK", "netmanageip", "NOVELLIP", "WINSOCK,NOVELLIP,OTHER"}) {
        SCOPED_TRACE(stacks);
        SetHostSetting("Stacks", stacks);
        ASSERT_EQ(Open(), 0);
        for (const char* address : {"127.0.1.1", "00000001:00007f000101"}) {
            target = AddressOf(address);
            EXPECT_EQ(Ask(SimpleGet()).Values(1), "07");
        }
        const auto info = [](int type, NetAddrKind kind = NetAddrKind::Ip) {
            // The kind goes in with the buffer and selects which of the station's addresses comes
            // back.
            NETADDRESS address{kind};
            iXltrGetStackInfo(kThisModule, type, BytesOf(address));
            return vNetAddrToText(address);
        };
        EXPECT_EQ(info(kStackLocalAddress), "127.0.0.1");
        EXPECT_EQ(info(kStackLocalAddress, NetAddrKind::Ipx), "00000000:00007f000001");
        EXPECT_EQ(info(kStackDefaultRouter), "127.0.9.9");
        EXPECT_EQ(info(kStackSubnetMask), "255.255.255.0");
        // Too small for a NETADDRESS; the call returns 0.
        BYTE small[10] = {1};
        EXPECT_EQ(iXltrGetStackInfo(kThisModule, kStackLocalAddress, small), 0);
    }
}

TEST_F(WindowTest, AnOpenThatFailsSaysWhyAndLeavesNothing) {
    // A hidden module can be vital or not: without "async" the open still succeeds after a
    // message, without "taskshape" it fails with no message at all. Names must match whole, so
    // WINSOCKET is not taken for WINSOCK.
    const struct {
        const char* protocols;
        const char* stacks;
        const char* hidden;
        const char* badSetting;
        int traps;
        int result;
        std::vector<const char*> boxes;
    } cases[] = {
        {"IP", "WINSOCK", "taskshape", "", 0, -1, {}},
        {"IP", "WINSOCK", "async", "", 0, 0, {"Unable to initialize ASYNC.DLL."}},
        {"IP", "WINSOCK,NOVELLIP", "ipbridge", "", 0, -1, {}},
        {"", "WINSOCK", "", "", 0, -1, {"Protocols names neither IP nor IPX."}},
        {"IPX", "", "ipxbridge", "", 0, -1, {}},
        {"IP", "WINSOCK,NOVELLIP", "", "SnmpPort", 0, -1, {"WinSock.   (XL_001)"}},
        {"IP", "WINSOCK", "", "TrapPort", 1, -1, {"Administration   (XL_005)"}},
        {"IP", "NETMANAGEIP", "", "SnmpPort", 2, -1, {"NetManage IP stack.   (XL_001)"}},
        {"IP", "NOVELLIP", "", "SnmpPort", 0, -1, {"(XL_002)"}},
        {"IP,IPX", "WINSOCK", "", "IpxPort", 0, 0, {"(XL_004)"}},
        // Only WinSock ends the load at once; IPX is still tried after the other IP stacks.
        {"IP,IPX", "WINSOCK", "", "SnmpPort=99999\nIpxPort", 0, -1, {"(XL_001)"}},
        {"IP,IPX", "NOVELLIP", "", "SnmpPort=99999\nIpxPort", 0, -1, {"(XL_002)", "(XL_004)"}},
        {"IP,IPX", "NETMANAGEIP", "", "SnmpPort", 0, -1, {"(XL_001)"}},
        {"IP",
         "WINSOCKET",
         "",
         "",
         0,
         -1,
         {"Stacks names no IP stack (WINSOCK, NETMANAGEIP or "
          "NOVELLIP)."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Format("%s %s %s %s", c.protocols, c.stacks, c.hidden, c.badSetting));
        iXltrClose();
        boxes.clear();
        // The port 99999 is above 65535 and cannot be opened. "SnmpPort=99999\nIpxPort" expands to
        // two lines and so spoils both ports, while an empty name leaves a line that sets nothing.
        WriteFile("TARSIK.INI", Format("[Marquent]\nProtocols=%s\nStacks=%s\n%s=99999\n",
                                       c.protocols, c.stacks, c.badSetting));
        HideModules({c.hidden});
        EXPECT_EQ(Open({.traps = c.traps}), c.result);
        // The window may exist only if the open succeeded.
        EXPECT_EQ(FindWindow("", "SNMP Translator") != 0, c.result == 0);
        // Has to stop the test on a mismatch, because the loop below indexes both lists.
        ASSERT_EQ(boxes.size(), c.boxes.size());
        for (size_t i = 0; i < c.boxes.size(); ++i)
            EXPECT_THAT(boxes[i].text, ::testing::EndsWith(c.boxes[i]));
    }
}

TEST_F(WindowTest, ARequestThatNoTransportCarriesSaysSoOnce) {
    iXltrClose();
    SetHostSetting("Protocols", "IPX");
    ASSERT_EQ(Open(), 0);
    // Drops what the open may have shown, so that only the messages of the two requests are
    // counted.
    boxes.clear();
    EXPECT_EQ(Ask(SimpleGet()).Status(), Status::SendRefused);
    EXPECT_EQ(Ask(SimpleGet()).Status(), Status::SendRefused);
    // Both requests fail with the same status, but only the first one shows a message.
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_THAT(boxes[0].text, ::testing::StartsWith("No transport for IP addresses"));
}

TEST_F(WindowTest, AnAnswerTooLargeToReadEndsItsRequestAsTooBigAtOnce) {
    network.AddIpxAddress(device, "00000001:00007f000101");
    SetHostSetting("Protocols", "IP,IPX");
    ASSERT_EQ(Open(), 0);
    for (const char* address : {"127.0.1.1", "00000001:00007f000101"}) {
        SCOPED_TRACE(address);
        target = AddressOf(address);
        network.ClearRequests();
        // The text alone is as long as the receive buffer, so the message around it cannot fit.
        device.Set(kLab + snmp::Oid{1, 0}, snmp::Value::Text(std::string(XLTR_RXBUF_SIZE, 'x')));
        const Instant start = Now();
        const Returned block =
            Ask({TemplateBuilder(RequestKind::Get).Scalar(kLab + 1, FieldType::Text, {0, 64})});
        EXPECT_EQ(block.Status(), Status::TooBig);
        // Less than one tick, so it is the answer that ends the request and not the timer.
        EXPECT_LT(Now() - start, 400ms);
        EXPECT_EQ(network.Requests().size(), 1U);

        // This answer fits the receive buffer, but the text does not fit its field of 64 bytes.
        // That gives a status of its own.
        device.Set(kLab + snmp::Oid{1, 0}, snmp::Value::Text(std::string(1900, 'x')));
        EXPECT_EQ(
            Ask({TemplateBuilder(RequestKind::Get).Scalar(kLab + 1, FieldType::Text, {0, 64})})
                .Status(),
            Status::ValueCut);
    }
}

TEST_F(WindowTest, ATargetOnTheSerialLineWaitsLongerAndIsAnsweredFromABlock) {
    // The test holds the master end of a pseudo terminal in place of a modem. The other end has to
    // be unlocked before the translator can open it by name.
    const Descriptor line(::posix_openpt(O_RDWR | O_NOCTTY));
    ASSERT_EQ(::unlockpt(line.Get()), 0);
    iXltrClose();
    SetHostSetting("AsyncDevice", ::ptsname(line.Get()));
    // The address also exists on the simulated network, but being listed here sends its requests
    // to the line.
    SetHostSetting("AsyncTargets", "127.0.1.1");
    ASSERT_EQ(Open(), 0);

    const Instant start = Now();
    const Returned block = Ask(SimpleGet());
    EXPECT_EQ(block.Status(), Status::TimeOut);
    EXPECT_TRUE(block.header.transport == XltrTransport::AsyncLine);
    // 13 ticks make 5200 ms. Nobody answers on the line.
    EXPECT_EQ(Now() - start, 13 * 400ms);
    EXPECT_TRUE(network.Requests().empty());

    const auto deliver = [&](size_t padding) {
        const std::vector<BYTE> answer = snmp::Encode(
            {.type = snmp::PduType::GetResponse, .community = std::string(padding, 'c')});
        const HGLOBAL bytes = OwnedBlock::CopyOf(answer).Release();
        // The translator takes over the block and has to free it whether or not it can use the
        // message. SendMessage returns after that, so the size can be checked at once.
        SendMessage(translator, WM_XLTR_ASYNCDATA, answer.size(), bytes);
        EXPECT_EQ(GlobalSize(bytes), 0U);
        return GetXltrCounters().unmatchedAnswers;
    };
    // The community alone fills the receive buffer, so this message is dropped before it can count
    // as unmatched. With a community of six bytes it is read and counted.
    EXPECT_EQ(deliver(XLTR_RXBUF_SIZE), 0U);
    EXPECT_EQ(deliver(6), 1U);

    const OwnedBlock stuck(hTrackAlloc(GHND, 4));
    // The block stays locked during the message, which the translator reports in its log. Declared
    // after its owner, the lock is released first, before the block is freed.
    const LockedBlock lock = stuck.Lock();
    SendMessage(translator, WM_XLTR_ASYNCDATA, 4, stuck.Handle());
    // The time stamp follows the simulated clock, so a change to the waits above can change this
    // text.
    EXPECT_EQ(FileText("xltrlog.err"),
              "XLTR: Memory lock/unlock problem.\nSat Dec 26 12:00:05 2026\n\n");
}

}  // namespace
}  // namespace marquent
