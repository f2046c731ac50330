/*
 * Sends encoded traps to the open translator and checks the block that it posts for each. A test
 * fills the table, then calls Listen, which reopens the translator with traps on, then Send and
 * Receive; registrations added after Listen are not seen. A delivered block carries the index in
 * its prefix, and a trap record followed by the template's fields in its values. The last tests
 * cover a trap that arrives while traps are off, and one that the translator itself sends over
 * IPX.
 */
#include "translator/tests/translator_fixture.h"
#include "translator/tests/trap_table.h"

namespace marquent {
namespace {

using namespace std::chrono_literals;
using snmp::Oid;
using snmp::Value;
using Status = XltrStatus;
using Type = FieldType;

class TrapTest : public SimulatedTranslator {
protected:
    // The table is destroyed before the base class destructor runs, so the translator has to be
    // closed here, while the registered blocks still exist.
    ~TrapTest() override { iXltrClose(); }

    void Listen() { ASSERT_EQ(Open({.traps = 1, .trapRegistrations = table.Finish()}), 0); }

    void Send(const Oid& enterprise, int generic, int specific,
              const std::vector<snmp::VarBind>& bindings = {}) {
        // The community is longer than a trap record can hold, to show that it is cut to 25
        // characters.
        const snmp::Message trap{.type = snmp::PduType::Trap,
                                 .community = std::string(30, 'c'),
                                 .trap = {enterprise, {127, 0, 1, 9}, generic, specific, 5},
                                 .bindings = bindings};
        CurrentNetwork().Open({})->Send({kLoopbackAddress, 162}, snmp::Encode(trap));
    }

    // The index word in the prefix is filled from the name of the first variable: kLab.1.12 gives
    // 12.
    static TemplateBuilder PortTrap(RequestKind kind = RequestKind::Get) {
        return TemplateBuilder(kind, 2)
            .Column(kLab + 1, Type::Integer, {0, 2})
            .Index(Type::Integer, {0, 2})
            .Scalar(kLab + 2, Type::OctetAddress, {2, 11});
    }

    TrapTable table;
    const snmp::VarBind port{kLab + Oid{1, 12}, Value::Integer(3)};
    const snmp::VarBind peer{kLab + Oid{2, 0}, Value::Octets(Hex("0a000001"))};
};

TEST_F(TrapTest, IsDecodedThroughItsRegistration) {
    table.Add(kLab, 4, PortTrap(), 21);
    Listen();
    // The enterprise lies one level below the registered one and ends in a part too large for a
    // word.
    Send(kLab + 70000, 6, 4, {port, peer});
    const Returned block = Receive();
    EXPECT_EQ(block.message.message, WM_XLTR_TRAP);
    EXPECT_EQ(block.Status(), Status::Ok);
    EXPECT_EQ(block.prefix, Hex("0c00"));

    const TrapRecord record = *ViewAs<TrapRecord>(ConstBytes(block.values));
    EXPECT_EQ(
        Format("%d %s %u %u %s %d", record.size, vNetAddrToText(record.agent).c_str(),
               record.genericTrap, record.specificTrap, record.community, record.enterpriseLength),
        "71 127.0.1.9 6 4 " + std::string(25, 'c') + " 9");
    EXPECT_EQ(DWORD{record.time}, WallTime());
    // Starting at the last word of the enterprise, 70000 is cut to its low 16 bits, 7011 in byte
    // order. Then come the port 3 and the address: kind 1, four octets and six zeros.
    EXPECT_EQ(block.Values(15, record.size - 2), "70110300010a000001000000000000");
    EXPECT_EQ(block.values.size(), WORD{block.header.valueCapacity});
}

TEST_F(TrapTest, IsAlwaysDeliveredWithAStatus) {
    table.Add({1, 3, 6, 1, 2, 1, 11}, 0, PortTrap(), 20);
    table.Add(kLab + 1, 4, PortTrap(), 21);
    table.Add(kLab + 2, 5, PortTrap(), 22);
    table.Add(kLab, 4, PortTrap(), 23);
    table.Add(kLab + 3, 4, PortTrap(RequestKind::Walk), 24);
    Listen();
    const struct {
        Oid enterprise;
        int generic;
        int specific;
        std::vector<snmp::VarBind> bindings;
        WORD registration;
        // Among matching enterprises the one added last is taken, not the closest: kLab.1 with
        // code 4 gets 23 instead of 21. Its codes alone are then searched, so kLab.2 with code 5
        // gets none, although 22 names it. A generic trap is looked up under 1.3.6.1.2.1.11.
        Status status;
    } cases[] = {
        {kLab, 0, 4, {}, 20, Status::Ok},
        {kLab + 1, 6, 4, {port, peer}, 23, Status::Ok},
        {kLab + 2, 6, 5, {port}, 0, Status::Ok},
        {{1, 3, 9}, 6, 4, {port}, 0, Status::Ok},
        {kLab + 3, 6, 4, {port, peer}, 24, Status::BadRequestKind},
        {kLab, 6, 4, {peer, port}, 23, Status::WrongTag},
        {kLab, 6, 4, {port}, 23, Status::WrongInstance},
        {kLab, 6, 4, {port, peer, peer}, 23, Status::NotAnObject},
    };
    for (const auto& c : cases) {
        Send(c.enterprise, c.generic, c.specific, c.bindings);
        const Returned block = Receive();
        EXPECT_EQ(WORD{block.header.templateReference}, c.registration) << c.enterprise;
        EXPECT_EQ(block.Status(), c.status) << c.enterprise;
    }
}

TEST_F(TrapTest, IsDroppedWhileTrapsAreOff) {
    network.GetFaults().Alter(1, [](snmp::Message& answer) {
        answer.type = snmp::PduType::Trap;
        answer.trap.enterprise = kLab;
    });
    // The altered answer is neither accepted as the reply nor delivered as a trap, so the request
    // runs out of time.
    EXPECT_EQ(Ask(SimpleGet()).Status(), Status::TimeOut);
}

TEST_F(TrapTest, OneSentOverIpxComesFromItsSendersAddress) {
    SetHostSetting("Protocols", "IPX");
    SetHostSetting("IpxTrapPort", "2130");
    Listen();
    target = AddressOf("00000000:00007f000001");
    BlockSpec spec{TemplateBuilder(RequestKind::SendTrap)};
    // With neither a record nor bindings there is nothing to send, yet the requester still gets
    // its message.
    Returned sent = Ask(spec);
    EXPECT_EQ(sent.message.message, WM_XLTR_TRAPSENT);
    EXPECT_EQ(sent.Status(), Status::NoPdu);

    const TrapRecord record{.agent = AddressOf("127.0.1.9"), .genericTrap = 1};
    spec.adjust = [&](XLTRREQUEST& h) {
        h.dataHandle = OwnedBlock::CopyOf(BytesOf(record)).Release();
    };
    sent = Ask(spec);
    EXPECT_EQ(sent.message.message, WM_XLTR_TRAPSENT);
    EXPECT_EQ(sent.Status(), Status::Ok);
    EXPECT_EQ(vNetAddrToText(ViewAs<TrapRecord>(ConstBytes(Receive().values))->agent),
              "00000000:00007f000001");
}

}  // namespace
}  // namespace marquent
