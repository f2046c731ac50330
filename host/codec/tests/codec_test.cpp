#include <gtest/gtest.h>

#include <sstream>

#include "host/codec/message.h"

namespace marquent::snmp {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Hex(const std::string& text) {
    Bytes bytes;
    std::istringstream in(text);
    for (unsigned byte = 0; in >> std::hex >> byte;)
        bytes.push_back(static_cast<uint8_t>(byte));
    return bytes;
}

Bytes Element(uint8_t tag, const std::string& head, const Bytes& tail) {
    Bytes bytes = Hex("0 0 " + head);
    for (uint8_t byte : tail)
        bytes.push_back(byte);
    bytes[0] = tag;
    bytes[1] = static_cast<uint8_t>(bytes.size() - 2);
    return bytes;
}

// An answer with community "c" and id 1 that binds 1.3 to these bytes.
Bytes AnswerWith(const std::string& value) {
    const Bytes bindings = Element(0x30, "", Element(0x30, "06 01 2b", Hex(value)));
    return Element(0x30, "02 01 00 04 01 63",
                   Element(0xA2, "02 01 01 02 01 00 02 01 00", bindings));
}

Message AnswerWith(const Value& value) {
    return {.type = PduType::GetResponse,
            .community = "c",
            .requestId = 1,
            .bindings = {{{1, 3}, value}}};
}

const Bytes kGet =
    Hex("30 29 02 01 00 04 06 70 75 62 6c 69 63 a0 1c 02 04 fe dc ba 98 02 01 00 02 01 00"
        " 30 0e 30 0c 06 08 2b 06 01 02 01 01 01 00 05 00");
const Bytes kTrap =
    Hex("30 2e 02 01 00 04 01 63 a4 26 06 08 2b 06 01 04 01 81 fd 59 40 04 7f 00 00 09"
        " 02 01 06 02 02 01 2c 43 03 00 ff ff 30 08 30 06 06 01 2b 02 01 ff");

TEST(Oid, ParsesOnlyDottedNumbers) {
    EXPECT_EQ(Oid::Parse(".1.3.4294967295"), (Oid{1, 3, 4294967295}));
    EXPECT_EQ(Oid::Parse("1.3.6")->ToString(), "1.3.6");
    for (const char* bad : {"", ".", "1.", "1..3", "1.-3", "1.3x", " 1", "1.4294967296"})
        EXPECT_EQ(Oid::Parse(bad), std::nullopt) << bad;
}

TEST(Oid, OrdersAsGetNextDoes) {
    EXPECT_LT((Oid{1, 3}), (Oid{1, 3, 0}));
    EXPECT_LT((Oid{1, 3, 9, 9}), (Oid{1, 3, 10}));
    EXPECT_LT((Oid{1, 3, 1}), (Oid{1, 3, 0x80000000}));
    EXPECT_TRUE((Oid{1, 3, 6}).StartsWith({1, 3}));
    EXPECT_FALSE((Oid{1, 3}).StartsWith({1, 3, 6}));
}

TEST(Oid, HasAnEncodingOnlyWithinTheLimits) {
    EXPECT_EQ((Oid{1, 40}).ToBer(), std::nullopt);
    EXPECT_EQ((Oid{3, 1}).ToBer(), std::nullopt);
    EXPECT_EQ((Oid{2, UINT32_MAX}).ToBer(), std::nullopt);
    EXPECT_EQ((Oid{1}).ToBer(), Hex("28"));

    const Oid longest = Oid{1, 3} + Oid(std::vector<uint32_t>(Oid::kMaxLength - 2, UINT32_MAX));
    Bytes contents = longest.ToBer().value();
    EXPECT_EQ(Oid::FromBer(contents), longest);
    contents.push_back(1);
    EXPECT_EQ(Oid::FromBer(contents), std::nullopt);
    EXPECT_EQ((longest + 1).ToBer(), std::nullopt);
}

TEST(Codec, RequestAndTrapMatchHandWorkedBytes) {
    const Message get{.community = "public",
                      .requestId = 0xFEDCBA98,
                      .bindings = {{{1, 3, 6, 1, 2, 1, 1, 1, 0}, {}}}};
    const Message trap{.type = PduType::Trap,
                       .community = "c",
                       .trap = {{1, 3, 6, 1, 4, 1, 32473}, {127, 0, 0, 9}, 6, 300, 65535},
                       .bindings = {{{1, 3}, Value::Integer(-1)}}};
    EXPECT_EQ(Encode(get), kGet);
    EXPECT_EQ(Encode(trap), kTrap);

    // Nothing of one message may show in the next that is decoded over it.
    Message reused{.bindings = std::vector<VarBind>(3, {{1, 2}, Value::Text("left over")})};
    for (const Message& expected : {get, trap, get}) {
        ASSERT_TRUE(Decode(Encode(expected), reused));
        EXPECT_EQ(reused, expected);
    }
}

TEST(Codec, ValuesMatchHandWorkedBytes) {
    const std::pair<Value, std::string> cases[] = {
        {Value::Integer(0), "02 01 00"},
        {Value::Integer(127), "02 01 7f"},
        {Value::Integer(128), "02 02 00 80"},
        {Value::Integer(-128), "02 01 80"},
        {Value::Integer(-129), "02 02 ff 7f"},
        {Value::Integer(INT32_MIN), "02 04 80 00 00 00"},
        {Value::Counter(UINT32_MAX), "41 05 00 ff ff ff ff"},
        {Value::Gauge(256), "42 02 01 00"},
        {Value::Text(""), "04 00"},
        {Value::Opaque(Hex("00 ff")), "44 02 00 ff"},
        {Value::IpAddress({192, 0, 2, 1}), "40 04 c0 00 02 01"},
        {Value::ObjectId({2, 999, 0, UINT32_MAX}), "06 08 88 37 00 8f ff ff ff 7f"},
    };
    for (const auto& [value, bytes] : cases) {
        EXPECT_EQ(Encode(AnswerWith(value)), AnswerWith(bytes)) << value;
        EXPECT_EQ(Decode(AnswerWith(bytes)), AnswerWith(value)) << value;
    }
}

TEST(Codec, AcceptsTheHabitsOfRealAgents) {
    const std::pair<std::string, std::string> cases[] = {
        {"04 82 00 01 41", "OctetString \"A\""},
        {"41 04 ff ff ff ff", "Counter 4294967295"},
        {"02 05 00 ff ff ff ff", "Integer 4294967295"},
        {"06 00", "ObjectId 0.0"},
        {"46 02 01 00", "Tag70 01:00"},
    };
    for (const auto& [bytes, shown] : cases)
        EXPECT_EQ(Decode(AnswerWith(bytes)).value().bindings[0].value.ToString(), shown);
}

TEST(Codec, RefusesMalformedValues) {
    for (const char* bad : {"", "02 00", "02 05 01 00 00 00 00", "02 05 ff 00 00 00 00",
                            "41 06 00 00 00 00 00 01", "05 01 00", "40 03 01 02 03", "06 02 2b 86",
                            "06 03 2b 80 01", "06 06 2b 90 80 80 80 00", "04 80 00 00", "04 02 41",
                            "04 84 ff ff ff ff", "04 85 00 00 00 00 00", "1f 01 00", "05 00 05 00"})
        EXPECT_EQ(Decode(AnswerWith(bad)), std::nullopt) << bad;
}

TEST(Codec, RefusesCutAndPaddedMessagesAndOtherVersions) {
    for (Bytes bytes : {kGet, kTrap}) {
        for (auto cut = bytes.begin(); cut != bytes.end(); ++cut)
            EXPECT_EQ(Decode(Bytes(bytes.begin(), cut)), std::nullopt);
        bytes.push_back(0);
        EXPECT_EQ(Decode(bytes), std::nullopt);
    }
    constexpr size_t kVersionAt = 4;
    constexpr size_t kPduTagAt = 13;
    for (const auto& [at, byte] : {std::pair{kVersionAt, 1}, {kPduTagAt, 0xA5}}) {
        Bytes changed = kGet;
        changed[at] = static_cast<uint8_t>(byte);
        EXPECT_EQ(Decode(changed), std::nullopt);
    }
}

TEST(Codec, TheStartOfACutMessageGivesItsRequestId) {
    const Message whole = *Decode(kGet);
    for (size_t cut = 0; cut <= kGet.size(); ++cut) {
        const std::optional<Message> start = DecodeStart(std::span(kGet).first(cut));
        // The message's tag and length, version, community, the PDU's tag and length, then the id.
        constexpr size_t kThroughTheId = 21;
        ASSERT_EQ(start.has_value(), cut >= kThroughTheId) << cut;
        if (!start)
            continue;
        EXPECT_EQ(start->type, whole.type) << cut;
        EXPECT_EQ(start->requestId, whole.requestId) << cut;
        EXPECT_EQ(start->community, whole.community) << cut;
        EXPECT_TRUE(start->bindings.empty());
    }
}

TEST(Codec, EncodesOnlyWhatFitsAndHasAnEncoding) {
    const Message large = AnswerWith(Value::Text(std::string(300, 'x')));
    const Bytes bytes = Encode(large);
    EXPECT_EQ(Bytes(bytes.end() - 304, bytes.end() - 300), Hex("04 82 01 2c"));
    EXPECT_EQ(Decode(bytes), large);
    for (size_t room = 0; room <= bytes.size(); ++room) {
        Bytes buffer(room);
        EXPECT_EQ(Encode(large, buffer).empty(), room < bytes.size());
    }
    EXPECT_TRUE(Encode(AnswerWith(Value::ObjectId({7, 7}))).empty());
}

}  // namespace
}  // namespace marquent::snmp
