// Get, GetNext and Set: every type of field and index, and what makes a request fail.
#include <gmock/gmock.h>

#include "translator/tests/translator_fixture.h"

namespace marquent {
namespace {

using simnet::Fault;
using snmp::Oid;
using snmp::Value;
using Status = XltrStatus;
using Type = FieldType;
using ValueTest = SimulatedTranslator;

// Integer and Enumeration fields are signed, so one byte takes -128 but not 200, while Unsigned
// takes 65535 in two bytes and refuses -1. Text needs a byte for its terminator: "abc" in three
// bytes is cut to "ab" and reported. A Mac field cuts silently. An Address starts with its kind, 1
// for four octets and 2 for ten. OID parts are stored as words, so 70000 becomes 7011.
TEST_F(ValueTest, AnAnswerIsStoredAsItsFieldTypeSays) {
    const struct {
        Type type;
        WORD width;
        Value answer;
        Status status;
        // Null where only the status matters. The counted types store the space behind their two
        // words, then the length: CountedText of width 7 has 3 bytes of space, and "abc" is kept
        // as length 2 and "ab" with a terminator.
        const char* stored;
    } cases[] = {
        {Type::Integer, 1, Value::Integer(-128), Status::Ok, "80"},
        {Type::Integer, 1, Value::Integer(200), Status::IntegerTooLarge},
        {Type::Enumeration, 2, Value::Integer(-2), Status::Ok, "feff"},
        {Type::Integer, 2, Value::Integer(32768), Status::IntegerTooLarge},
        {Type::Integer, 3, Value::Integer(1), Status::BadWidth},
        {Type::Integer, 4, Value::Gauge(1), Status::WrongTag},
        {Type::Counter, 1, Value::Counter(200), Status::Ok, "c8"},
        {Type::Gauge, 2, Value::Gauge(65536), Status::IntegerTooLarge},
        {Type::TimeTicks, 4, Value::TimeTicks(0xFFFFFFFE), Status::Ok, "feffffff"},
        {Type::Unsigned, 2, Value::Integer(65535), Status::Ok, "ffff"},
        {Type::Unsigned, 2, Value::Integer(-1), Status::IntegerTooLarge},
        {Type::Mac, 2, Value::Text("abc"), Status::Ok, "6162"},
        {Type::Text, 4, Value::Text("abc"), Status::Ok, "61626300"},
        {Type::Text, 3, Value::Text("abc"), Status::ValueCut, "616200"},
        {Type::Address, 11, Value::IpAddress({10, 0, 0, 1}), Status::Ok, "010a000001000000000000"},
        {Type::Address, 11, Value::Text("0123456789"), Status::Ok, "0230313233343536373839"},
        {Type::Address, 11, Value::Text("12345"), Status::ValueCut},
        {Type::Address, 5, Value::Text("0123456789"), Status::ValueCut},
        {Type::Oid, 8, Value::ObjectId({1, 3, 70000}), Status::Ok, "0300010003007011"},
        {Type::Oid, 7, Value::ObjectId({1, 3, 6}), Status::OidTooLong},
        {Type::Opaque, 7, Value::Opaque(Hex("aabb")), Status::Ok, "03000200aabb00"},
        {Type::CountedOctets, 6, Value::Text("abc"), Status::ValueCut, "020002006162"},
        {Type::CountedText, 7, Value::Text("abc"), Status::ValueCut, "03000200616200"},
        {Type::CountedOctets, 3, Value::Text(""), Status::BadValueType},
        {Type::CountedOid, 10, Value::ObjectId({1, 3}), Status::Ok, "06000200010003000000"},
        {Type::CountedLongOid, 24, Value::ObjectId({1, 3, 70000}), Status::Ok,
         "10000300010000000300000070110100"},
        {Type::CountedLongOid, 23, Value::ObjectId({1, 3, 6}), Status::OidTooLong},
        {Type::Octets, 33, Value::Text("a"), Status::LockFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            Format("type %d, width %d, %s", int(c.type), c.width, c.answer.ToString().c_str()));
        // Takes away the object of the case before, which had another type.
        device.Remove(kLab);
        device.Set(kLab + Oid{1, 0}, c.answer);
        // All 32 bytes of the value area start as ee, which makes a write beyond the field
        // visible. The case of width 33 is one byte wider than the area, hence LockFailed.
        const Returned block =
            Ask({.layout = TemplateBuilder(RequestKind::Get).Scalar(kLab + 1, c.type, {0, c.width}),
                 .values = std::string(64, 'e'),
                 .capacity = 32});
        EXPECT_EQ(block.Status(), c.status);
        if (c.stored) {
            EXPECT_EQ(block.Values(Hex(c.stored).size()), c.stored);
            // The byte just behind the field must still be the filler.
            EXPECT_EQ(block.Values(1, c.width), "ee");
        }
    }
}

TEST_F(ValueTest, ALengthFieldGetsTheStoredLengthAndMakesACutAFailure) {
    device.Set(kLab + Oid{1, 0}, Value::Text("abc"));
    // The length sits at offset 0 and the octets at 4, so a length field of two bytes leaves bytes
    // 2 and 3 at zero.
    const auto get = [&](WORD width, WORD lengthWidth) {
        return Ask({TemplateBuilder(RequestKind::Get)
                        .Scalar(kLab + 1, Type::Octets, {4, width})
                        .Length({0, lengthWidth})});
    };
    EXPECT_EQ(get(4, 2).Values(8), "0300000061626300");
    // Two of the three octets fit. With a length field present the cut is reported; a length of
    // three bytes is refused for its width.
    EXPECT_EQ(get(2, 1).Status(), Status::ValueCut);
    EXPECT_EQ(get(4, 3).Status(), Status::BadCountWidth);
}

// The width of each field is the length of its hexadecimal text. Text is sent up to and including
// its terminator, so 77 stays behind, while Octets go whole, zero bytes included. For the counted
// types the first word is not consulted and the second gives the length: CountedText claims 255
// but sends only the two bytes that it has, whereas a CountedOid that claims 9 parts with space
// for one is refused.
TEST_F(ValueTest, ASetSendsItsFieldAsItsTypeSays) {
    const struct {
        Type type;
        const char* field;
        Value sent;  // Null: nothing is sent
        // Compared only when nothing is to be sent.
        Status refusal;
    } cases[] = {
        {Type::Integer, "fe", Value::Integer(-2)},
        {Type::Unsigned, "c8", Value::Integer(-56)},  // every INTEGER is read signed
        {Type::Unsigned, "ffff", Value::Integer(-1)},
        {Type::Unsigned, "feffffff", Value::Integer(-2)},
        {Type::Enumeration, "0080", Value::Integer(-32768)},
        {Type::Counter, "feffffff", Value::Counter(0xFFFFFFFE)},
        {Type::Text, "6162630077", Value::Octets(Hex("61626300"))},
        {Type::Octets, "610062", Value::Octets(Hex("610062"))},
        {Type::Address, "010a000001", Value::IpAddress({10, 0, 0, 1})},
        {Type::Address, "0230313233343536373839", Value::Text("0123456789")},
        {Type::OctetAddress, "010a000001ffff", Value::Octets(Hex("0a000001"))},
        {Type::Oid, "0300010003000600", Value::ObjectId({1, 3, 6})},
        {Type::CountedOid, "00000300010003000600", Value::ObjectId({1, 3, 6})},
        {Type::CountedLongOid, "000002000100000003000000", Value::ObjectId({1, 3})},
        {Type::NullAsOpaque, "00000100aabb", Value::Opaque(Hex("aa"))},
        {Type::CountedText, "0000ff006162", Value::Text("ab")},
        {Type::Address, "000a000001", {}, Status::BadAddress},
        {Type::CountedOid, "000009000100", {}, Status::OidTooLong},
        {Type::Integer, "010203", {}, Status::BadValueType},
        {Type{2}, "01", {}, Status::BadValueType},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Format("type %d, %s", int(c.type), c.field));
        // Lets the checks below see the traffic of this case alone.
        network.ClearRequests();
        const auto width = static_cast<WORD>(Hex(c.field).size());
        const Returned block =
            Ask({.layout = TemplateBuilder(RequestKind::Set).Scalar(kLab + 1, c.type, {0, width}),
                 .values = c.field});
        if (c.sent == Value()) {
            EXPECT_EQ(block.Status(), c.refusal);
            EXPECT_TRUE(network.Requests().empty());
        } else {
            EXPECT_THAT(network.Writes(),
                        ::testing::ElementsAre(snmp::VarBind{kLab + Oid{1, 0}, c.sent}));
        }
    }
}

// The first call has length 2 and sends "ab" from a field of three bytes. Length 4 exceeds the
// field, and 0x8000 is refused as too large before that matters. One write in total shows that
// neither refusal reached the network.
TEST_F(ValueTest, ASetNeverSendsMoreThanItsFieldHolds) {
    const auto set = [&](const char* length) {
        return Ask({.layout = TemplateBuilder(RequestKind::Set)
                                  .Scalar(kLab + 1, Type::Octets, {4, 3})
                                  .Length({0, 4}),
                    .values = length + std::string("616263")});
    };
    set("02000000");
    EXPECT_EQ(set("04000000").Status(), Status::OctetsBindFailed);
    EXPECT_EQ(set("00800000").Status(), Status::LengthTooLarge);
    ASSERT_EQ(network.Writes().size(), 1U);
    EXPECT_EQ(network.Writes()[0].value, Value::Text("ab"));
}

// An index Integer is read unsigned, so ffff is 65535 here though a Set would send -1. Octets give
// one part for each byte; CountedOctets put their count in front, and ImpliedOctets use the count
// but leave it out. Text is parsed as numbers, with a comma accepted like a dot: "1.3,60" is
// 1.3.60. A Mac uses six bytes however wide its field is.
TEST_F(ValueTest, IndexFieldsBecomeTheInstance) {
    const struct {
        Type type;
        WORD width;
        const char* field;
        // The bytes at the start of the prefix. An Oid field begins with a count word: 0100 is one
        // part, and 0002 is 512. A count of 4 in a CountedOctets field of 4 bytes fails, as only
        // three bytes follow the count.
        const char* instance;
        // Octets of width 200 still lie inside the block but make more parts than an OID may have;
        // at 2000 the field leaves the block, so the status differs.
        Status refusal;
    } cases[] = {
        {Type::Integer, 2, "ffff", "65535"},
        {Type::Octets, 3, "010203", "1.2.3"},
        {Type::Text, 8, "312e332c3630", "1.3.60"},
        {Type::Address, 11, "010a000001ff", "10.0.0.1"},
        {Type::OctetAddress, 11, "020102030405060708090a", "1.2.3.4.5.6.7.8.9.10"},
        {Type::Mac, 8, "0102030405060708", "1.2.3.4.5.6"},
        {Type::Oid, 2, "01000002", "1.512"},
        {Type::CountedOctets, 4, "02616263", "2.97.98"},
        {Type::ImpliedOctets, 4, "02616263", "97.98"},
        {Type::CountedOctets, 4, "04616263", nullptr, Status::IndexTooNarrow},
        {Type::Integer, 3, "00", nullptr, Status::BadValueType},
        {Type::Gauge, 4, "00", nullptr, Status::UnknownIndexType},
        {Type::Octets, 200, "00", nullptr, Status::OidTooLong},
        {Type::Octets, 2000, "00", nullptr, Status::LockFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Format("type %d, %s", int(c.type), c.field));
        network.ClearRequests();
        // Two columns of one row, to show that the index is read once and appended to both names.
        const Returned block = Ask({.layout = TemplateBuilder(RequestKind::Get, 16)
                                                  .Column(kLab + 1, Type::Integer, {0, 4})
                                                  .Index(c.type, {0, c.width})
                                                  .SameRow(kLab + 2, Type::Integer, {4, 4}),
                                    .prefix = c.field});
        // A refused index has no request to look at, so the case ends here.
        if (!c.instance) {
            EXPECT_EQ(block.Status(), c.refusal);
            continue;
        }
        const auto& bindings = network.Requests().at(0).message.bindings;
        EXPECT_EQ(bindings.at(0).name, kLab + 1 + *Oid::Parse(c.instance));
        EXPECT_EQ(bindings.at(1).name, kLab + 2 + *Oid::Parse(c.instance));
    }
}

TEST_F(ValueTest, AFaultyBlockComesBackWithItsStatusAndSendsNothing) {
    const auto scalar = [](RequestKind kind) {
        return TemplateBuilder(kind, 4).Scalar(kLab + 1, Type::Integer, {0, 4});
    };
    // Clears both ways of naming a template block, leaving only the id.
    const auto noTemplateBlock = [](WORD id) {
        return [id](XLTRREQUEST& header) {
            header.templateHandle = {};  // the fixture frees the template that it made
            header.templateReference = 0;
            header.templateId = id;
        };
    };
    const TemplateBuilder get = scalar(RequestKind::Get);
    // Each block breaks one rule. An id without a template and an inline template that is all
    // zeros are told apart. The object 9.9 cannot be encoded, since the first part of an OID is at
    // most 2. A Walk needs a field for its row count, and a Set needs data. The last two have no
    // address, or one for a transport that is not in use.
    const std::pair<BlockSpec, Status> cases[] = {
        {{.layout = get, .adjust = noTemplateBlock(0x1FFF)}, Status::NoTemplate},
        {{.layout = get, .adjust = noTemplateBlock(kInlineTemplate)}, Status::NoTemplateHeader},
        {{TemplateBuilder(RequestKind::Get)}, Status::NoBindings},
        {{scalar(RequestKind{9})}, Status::BadRequestKind},
        {{scalar(RequestKind::Walk)}, Status::NoRowCount},
        {{scalar(RequestKind::Get).SubField(Type::PackedBytes, {0, 1}, 0, false)},
         Status::NotAnObject},
        {{TemplateBuilder(RequestKind::Get).Add({DescriptorKind::Scalar, 60000})},
         Status::LockFailed},
        {{TemplateBuilder(RequestKind::Get).Scalar({9, 9}, Type::Integer, {0, 4})},
         Status::EncodeFailed},
        {{.layout = scalar(RequestKind::Set), .adjust = [](auto& h) { h.hasData = 0; }},
         Status::SetWithoutData},
        {{.layout = get, .adjust = [](auto& h) { h.target = {}; }}, Status::SendRefused},
        {{.layout = get, .adjust = [](auto& h) { h.target.kind = NetAddrKind::Ipx; }},
         Status::SendRefused},
    };
    for (const auto& [spec, status] : cases)
        EXPECT_EQ(Ask(spec).Status(), status);
    // Checked once for all cases: each was refused before anything was sent.
    EXPECT_TRUE(network.Requests().empty());
}

TEST_F(ValueTest, AnAnswerThatDoesNotFitItsRequestIsNeverASuccess) {
    // Both objects are writable, because the same pair serves Get, GetNext and Set.
    network.Extend("127.0.1.1",
                   "enterprises.32473.999.1.0 integer 7 rw\n"
                   "enterprises.32473.999.2.0 integer 8 rw");
    for (const RequestKind kind : {RequestKind::Get, RequestKind::GetNext, RequestKind::Set}) {
        for (const Fault fault : {Fault::NoBindings, Fault::MissingBinding, Fault::ExtraBinding}) {
            network.GetFaults().Fail(1, fault);
            // GetNext starts one object earlier so that all three kinds expect the same answers:
            // the successor of kLab.0 is kLab.1.0, and that of kLab.1.0 is kLab.2.0.
            const Oid first = kind == RequestKind::GetNext ? kLab : kLab + 1;
            const Oid second = kind == RequestKind::GetNext ? kLab + 1 : kLab + 2;
            EXPECT_EQ(Ask({TemplateBuilder(kind)
                               .Scalar(first, Type::Integer, {0, 4})
                               .Scalar(second, Type::Integer, {4, 4})})
                          .Status(),
                      Status::WrongInstance);
        }
    }

    // An agent that did not make the change, but says noError about something else.
    const std::pair<simnet::SetSpoiling, Status> spoilings[] = {
        {simnet::SetSpoiling::OtherObject, Status::WrongObject},
        {simnet::SetSpoiling::FewerBindings, Status::WrongInstance},
        {simnet::SetSpoiling::Null, Status::WrongObject},
        {simnet::SetSpoiling::Zero, Status::WrongObject},
        {simnet::SetSpoiling::MinusOne, Status::WrongObject}};
    // The values 5 and 6 are what the agent should echo; a spoiled answer says noError with other
    // names, fewer bindings or other values.
    const BlockSpec set{.layout = TemplateBuilder(RequestKind::Set)
                                      .Scalar(kLab + 1, Type::Integer, {0, 4})
                                      .Scalar(kLab + 2, Type::Integer, {4, 4}),
                        .values = "0500000006000000"};
    for (const auto& [spoiling, status] : spoilings) {
        network.GetFaults().SpoilSets(spoiling);
        EXPECT_EQ(Ask(set).Status(), status) << int(spoiling);
    }
    // The same block succeeds once the fault is gone, so the failures above came from the answers
    // alone.
    network.GetFaults().Clear();
    EXPECT_EQ(Ask(set).Status(), Status::Ok);

    // The question was for kLab.1.0. A name that ends before the object is too short, another
    // object is WrongObject, and the right object with a longer or different instance is
    // WrongInstance.
    const std::pair<Oid, Status> names[] = {{kLab, Status::OidTooShort},
                                            {kLab + Oid{1, 0, 0}, Status::WrongInstance},
                                            {kLab + Oid{2, 0}, Status::WrongObject},
                                            {kLab + Oid{1, 1}, Status::WrongInstance}};
    for (const auto& c : names) {
        network.GetFaults().Alter(1, [&](snmp::Message& m) { m.bindings[0].name = c.first; });
        EXPECT_EQ(Ask(SimpleGet()).Status(), c.second) << c.first;
    }
}

// Numbers that SNMPv1 does not define, negative ones included, all become GenErr, so none can be
// turned into Ok or into an unrelated status.
TEST_F(ValueTest, AnErrorStatusCannotAddUpToSuccess) {
    const std::pair<int, Status> cases[] = {{2, Status::NoSuchName},
                                            {3, Status::BadValue},
                                            {8, Status::GenErr},
                                            {206, Status::GenErr},
                                            {-50, Status::GenErr}};
    for (const auto& c : cases) {
        network.GetFaults().Alter(1, [&](snmp::Message& answer) {
            answer.errorStatus = snmp::ErrorStatus{c.first};
            answer.errorIndex = 1;
        });
        const Returned block = Ask(SimpleGet());
        EXPECT_EQ(block.Status(), c.second);
        // The agent's index is passed on even when its status was replaced.
        EXPECT_EQ(block.header.errorIndex, 1);
    }
    // The block that just failed is submitted again as it is. Its error index of 1 must be cleared
    // by the new, successful answer, not left over.
    EXPECT_EQ(Submit(last.Release()).header.errorIndex, 0);
}

TEST_F(ValueTest, ValuesGoIntoADataBlockOrIntoABlockThatHasBeenGrown) {
    BlockSpec spec = SimpleGet();
    // The block has exactly the four bytes of the field. Receive reads the values from it when the
    // header names one, and the comparison covers its whole size.
    spec.adjust = [](XLTRREQUEST& header) { header.dataHandle = hTrackAlloc(GHND, 4); };
    EXPECT_EQ(Ask(spec).values, Hex("07000000"));

    // Without data MakeBlock adds no value area, so the translator has to find space for the
    // answer itself.
    spec.adjust = [](XLTRREQUEST& header) { header.hasData = 0; };
    const HGLOBAL submitted = MakeBlock(spec);
    EXPECT_EQ(Submit(submitted).Values(4), "07000000");
    // The values came back in another block, and the submitted one has been freed: GlobalSize
    // gives 0 for a handle that is no longer valid.
    EXPECT_EQ(GlobalSize(submitted), 0U);

    const HGLOBAL withoutMemory = MakeBlock(spec);
    // Set only after MakeBlock, whose own allocations would otherwise take the failure. The block
    // still comes back, with a status instead of values.
    FailAllocation(1);
    EXPECT_EQ(Submit(withoutMemory).Status(), Status::NoMemory);
}

TEST_F(ValueTest, AGetNextRewritesItsInlineTemplateToDescribeTheAnswer) {
    constexpr size_t kStrings = 40;  // more than the spare bytes would hold the overhead of
    TemplateBuilder layout(RequestKind::GetNext, 2000);
    for (uint32_t i = 0; i < kStrings; ++i) {
        // Each column is asked from instance 4, and its successor is 5.1.1.1. Every name in the
        // answer is therefore three parts longer than the one in the template, and the strings
        // take the place of the declared integers.
        device.Set(kLab + Oid{i, 5, 1, 1, 1}, Value::Text("ab"));
        layout.Column(kLab + i, Type::Integer, {}).ReadyInstance({4});
    }
    // The data size is what the block has behind its header for template, prefix and values
    // together; the template is copied to its start.
    const auto ask = [&](size_t dataSize) {
        std::vector<BYTE> bytes(kRequestDataOffset + dataSize);
        *ViewAs<XLTRREQUEST>(Bytes(bytes)) = {.requester = client.Handle(),
                                              .templateId = kInlineTemplate,
                                              .submitFlag = 1,
                                              .hasData = 1,
                                              .target = target};
        std::ranges::copy(layout.Build(), bytes.begin() + kRequestDataOffset);
        return Submit(OwnedBlock::CopyOf(bytes).Release());
    };
    // A block that ends with the template has no space for the longer names, and this is reported
    // as a failure.
    EXPECT_EQ(ask(layout.Build().size()).Status(), Status::OidTooLong);

    const Returned block = ask(2400);
    ASSERT_EQ(block.Status(), Status::Ok);
    const LockedBlock lock(last.Handle());
    const Bytes data = lock.Data().subspan(kRequestDataOffset);
    // Each column has two descriptors, its own and that of its instance, so this is the one for
    // the last column.
    const FieldDescriptor& field = MibTemplate(data).Descriptors()[2 * (kStrings - 1)];
    // The declared Integer without width has become counted text of 5 bytes: a length word of 2,
    // "ab" and a terminator.
    EXPECT_EQ(Format("%d %d", int(field.type), field.width), "3 5");
    EXPECT_EQ(block.Values(5, field.offset), "0200616200");
    // The name is a count word and 13 parts, 28 bytes in all: the eight of kLab, then 39 (27 in
    // hexadecimal) for the last column, then 5.1.1.1.
    EXPECT_EQ(HexText(data.subspan(field.oidOffset, 28)),
              "0d00010003000600010004000100d97ee70327000500010001000100");
}

}  // namespace
}  // namespace marquent
