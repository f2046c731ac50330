#include <gmock/gmock.h>

#include "testing/network_test.h"

namespace marquent::simnet {
namespace {

using namespace std::chrono_literals;
using snmp::ErrorStatus;
using snmp::Message;
using snmp::PduType;
using snmp::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AgentTest : public NetworkTest {
protected:
    using Bindings = std::vector<std::pair<std::string, Value>>;

    Device& Describe(const std::string& statements) {
        network.Load("name x enterprises.32473\n device 127.0.1.1\n" + statements + "\n end");
        return network.DeviceAt("127.0.1.1");
    }

    std::optional<Message> Ask(PduType type, const Bindings& bindings) {
        Message request{.type = type, .community = community};
        for (const auto& [name, value] : bindings)
            request.bindings.push_back({network.Resolve(name), value});
        return network.DeviceAt("127.0.1.1").Answer(request);
    }

    // "ok", or "status@index".
    std::string Set(const Bindings& bindings) {
        const Message answer = Ask(PduType::SetRequest, bindings).value();
        if (answer.errorStatus == ErrorStatus::NoError)
            return "ok";
        return std::to_string(static_cast<int>(answer.errorStatus)) + '@' +
               std::to_string(answer.errorIndex);
    }

    // What GetNext finds, named from x on.
    std::vector<std::string> Walk() {
        std::vector<std::string> lines;
        for (std::string name = "x"; lines.size() < 50;) {
            const Message answer = Ask(PduType::GetNextRequest, {{name, {}}}).value();
            if (answer.errorStatus != ErrorStatus::NoError)
                break;
            const snmp::VarBind& found = answer.bindings[0];
            name = found.name.ToString();
            lines.push_back(found.name.After(network.Resolve("x").size()).ToString() + ' ' +
                            found.value.ToString());
        }
        return lines;
    }

    std::string community = "public";
};

TEST_F(AgentTest, BlocksLoopsAndTablesMakeObjectsInOrder) {
    network.Load(R"(
        block stations FIRST LAST
            table x.2
                for N $FIRST $LAST
                    row "n$N" 02:00:00:00:00:${N:x} *
                end
            end
        end)");
    Describe(R"(
        table x.2
            columns string 3:mac
            column 4 gauge default 9
            index 1 3
            row "" 020000000001 -
        end
        use stations 10 10
        table x.10   # sorts after x.2
            columns ip oid
            row 7.1 192.0.2.1 \
                x.5
        end
        x.1.0 string "a \"b\" # $$\x41"
        x.3.0 integer -5
        x.4.0 integer 1
        remove x.4)");
    EXPECT_THAT(
        Walk(),
        ElementsAre("1.0 OctetString \"a \"b\" # $A\"", "2.1.0.2.0.0.0.0.1 OctetString \"\"",
                    "2.1.3.110.49.48.2.0.0.0.0.10 OctetString \"n10\"",
                    "2.3.0.2.0.0.0.0.1 OctetString 02:00:00:00:00:01",
                    "2.3.3.110.49.48.2.0.0.0.0.10 OctetString 02:00:00:00:00:0a",
                    "2.4.3.110.49.48.2.0.0.0.0.10 Gauge 9", "3.0 Integer -5",
                    "10.1.7.1 IpAddress 192.0.2.1", "10.2.7.1 ObjectId 1.3.6.1.4.1.32473.5"));
}

TEST_F(AgentTest, TheFilesOfAFolderAreOneDescriptionInAnyOrder) {
    WriteFile("a.net", "name leaf stem.1\n extend 127.0.1.1\n use titled \"core\"\n end");
    WriteFile("b.net", "device 127.0.1.1\n end\n block titled T\n leaf.0 string \"$T\"\n end");
    WriteFile("c.net", "name stem mib2.9\n name leaf mib2.9.1");
    network.LoadPath(PlatformDirectory());
    EXPECT_EQ(network.DeviceAt("127.0.1.1").Get("mib2.9.1.0"), Value::Text("core"));
}

TEST_F(AgentTest, AMistakeIsReportedWithItsLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"\ndevice 10.0.0.1\nend", "text:2: 10.0.0.1 lies outside 127.0.0.0/8"},
        {"device 127.0.0.2 127.0.0.2\nend", "text:1: there already is a device at 127.0.0.2"},
        {"device 127.0.0.2\ntable 1.3\nend", "text:1: 'device' has no 'end'"},
        {"end", "text:1: there is nothing to end"},
        {"name a b.1\nname b a.1", "text:1: 'b.1' is neither an identifier nor a known name"},
        {"name rmon 1.3", "text:1: 'rmon' already stands for 1.3.6.1.2.1.16"},
        {"block b\nuse b\nend\nuse b", "text:2: block 'b' uses itself"},
        {"device 127.0.0.2\n1.3 string \"open\nend", "text:2: a quotation is not closed"},
        {"device 127.0.0.2\n1.3 gauge -1\nend",
         "text:2: '-1' is not a number from 0 to 4294967295"},
        {"device 127.0.0.2\ntable 1.3\ncolumns ip\nrow 1 1.2.3.4 5\nend\nend",
         "text:4: unexpected '5'"},
    };
    for (const auto& [text, complaint] : cases) {
        Network fresh;
        const std::string& description = text;
        EXPECT_THAT([&] { fresh.Load(description); }, ::testing::ThrowsMessage<Error>(complaint));
    }
}

TEST_F(AgentTest, CountersMoveWithTheClockAndWrap) {
    Device& device = Describe("x.1 counter 4294967290+4/s\n x.2 counter 0~1000/s");
    RunFor(2500ms);
    EXPECT_EQ(device.Get("x.1"), Value::Counter(4));
    device.Set("x.1", Value::Counter(100));
    RunFor(1s);
    EXPECT_EQ(device.Get("x.1"), Value::Counter(104));

    std::set<int64_t> rates;
    for (int second = 0; second < 60; ++second) {
        const int64_t before = device.Get("x.2")->Number();
        RunFor(1s);
        rates.insert(device.Get("x.2")->Number() - before);
    }
    EXPECT_THAT(*rates.begin(), ::testing::AllOf(::testing::Gt(0), ::testing::Lt(500)));
    EXPECT_GT(*rates.rbegin(), 1500);
}

TEST_F(AgentTest, ASetIsCheckedAndTakesEffectWholeOrNotAtAll) {
    Device& device = Describe(R"(
        x.1 integer 1 rw 1..3
        x.2 string "ab" rw 0..4
        x.3 integer 0
        x.4 string "" wo)");
    std::vector<std::string> passwords;
    device.CheckSet("x.4", [](const Device::Change& change) {
        return change.value.Text() == "wrong" ? ErrorStatus::GenErr : ErrorStatus::NoError;
    });
    device.OnSet("x.4", [&](const auto& change) { passwords.emplace_back(change.value.Text()); });

    const Bindings::value_type good{"x.1", Value::Integer(3)};
    EXPECT_EQ(Set({good, {"x.1", Value::Integer(4)}}), "3@2");
    EXPECT_EQ(Set({good, {"x.1", Value::Gauge(2)}}), "3@2");
    EXPECT_EQ(Set({good, {"x.2", Value::Text("abcde")}}), "3@2");
    EXPECT_EQ(Set({good, {"x.3", Value::Integer(1)}}), "2@2");
    EXPECT_EQ(Set({good, {"x.9", Value::Integer(1)}}), "2@2");
    EXPECT_EQ(Set({good, {"x.4", Value::Text("wrong")}}), "5@2");
    EXPECT_EQ(device.Get("x.1"), Value::Integer(1));

    EXPECT_EQ(Set({good, {"x.4", Value::Text("secret")}}), "ok");
    EXPECT_EQ(device.Get("x.1"), Value::Integer(3));
    EXPECT_EQ(device.Get("x.4"), Value::Text(""));
    EXPECT_THAT(passwords, ElementsAre("secret"));
}

TEST_F(AgentTest, EntryStatusGovernsTheLifeOfARow) {
    Describe(R"(
        table x.1
            column 1 integer 1..65535
            column 2 integer untilvalid default 50
            column 3 integer 1..4
            index 1
            status 3 entrystatus
        end)");
    const auto status = [](int value) { return std::pair{"x.1.3.7", Value::Integer(value)}; };
    const std::pair buckets{"x.1.2.7", Value::Integer(10)};

    EXPECT_EQ(Set({buckets}), "2@1");
    EXPECT_EQ(Set({status(1)}), "3@1");
    EXPECT_EQ(Set({{"x.1.3.0", Value::Integer(2)}}), "2@1");
    EXPECT_EQ(Set({{"x.1.3.7.7", Value::Integer(2)}}), "2@1");
    EXPECT_THAT(Walk(), IsEmpty());

    EXPECT_EQ(Set({buckets, status(2)}), "ok");
    EXPECT_THAT(Walk(), ElementsAre("1.1.7 Integer 7", "1.2.7 Integer 10", "1.3.7 Integer 3"));
    EXPECT_EQ(Set({status(2)}), "3@1");
    EXPECT_EQ(Set({status(1), buckets}), "ok");
    EXPECT_EQ(Set({buckets}), "3@1");
    EXPECT_EQ(Set({status(4)}), "ok");
    EXPECT_THAT(Walk(), IsEmpty());
}

// Rows that differ only in the last number of their index close up behind a deleted row; others
// keep their numbers, and so do all rows when a SET creates or changes one.
TEST_F(AgentTest, ATableThatRenumbersClosesTheGapOfADeletedRow) {
    Describe(R"(
        renumber x.1
        table x.1
            columns integer integer
            column 3 integer rw
            index 1 2
            status 3 create 1 delete 2
            row 1 1 1
            row 1 2 1
            row 1 5 1
            row 2 4 1
        end)");
    EXPECT_EQ(Set({{"x.1.3.1.7", Value::Integer(1)}}), "ok");
    EXPECT_EQ(Walk().size(), 15u);
    EXPECT_EQ(Set({{"x.1.3.1.1", Value::Integer(2)}}), "ok");
    EXPECT_THAT(Walk(), ElementsAre("1.1.1.1 Integer 1", "1.1.1.2 Integer 1", "1.1.1.3 Integer 1",
                                    "1.1.2.4 Integer 2", "1.2.1.1 Integer 1", "1.2.1.2 Integer 2",
                                    "1.2.1.3 Integer 3", "1.2.2.4 Integer 4", "1.3.1.1 Integer 1",
                                    "1.3.1.2 Integer 1", "1.3.1.3 Integer 1", "1.3.2.4 Integer 1"));
}

TEST_F(AgentTest, CommunitiesChooseRightsAndViews) {
    network.Load(R"(
        block vlans
            table x.2
                column 1 ip
                column 2 integer rw
                column 3 integer default 1
                index 1
                status 3 delete 2
                autocreate
            end
        end)");
    Device& device = Describe(R"(
        community public
        community private rw
        community second rw view bg2
        x.1 string "shared"
        x.3 integer 1 rw
        view bg1
            x.1 string "own"
            use vlans
        end
        view bg2
            use vlans
        end)");
    for (const char* unknown : {"other", "other@bg1", "public@bg3"}) {
        community = unknown;
        EXPECT_EQ(Ask(PduType::GetRequest, {{"x.1", {}}}), std::nullopt) << unknown;
    }
    const Bindings writes = {{"x.2.2.10.0.0.1", Value::Integer(5)}, {"x.3", Value::Integer(2)}};
    community = "public@bg1";
    EXPECT_EQ(Set(writes), "2@1");
    community = "private@bg1";
    EXPECT_EQ(Set(writes), "ok");
    EXPECT_THAT(Walk(),
                ElementsAre("1 OctetString \"own\"", "2.1.10.0.0.1 IpAddress 10.0.0.1",
                            "2.2.10.0.0.1 Integer 5", "2.3.10.0.0.1 Integer 1", "3 Integer 2"));
    community = "second";
    EXPECT_THAT(Walk(), ElementsAre("1 OctetString \"shared\"", "3 Integer 2"));

    community = "private@bg1";
    EXPECT_THAT(device.GetView("bg1").Rows("x.2"), ElementsAre(snmp::Oid{10, 0, 0, 1}));
    EXPECT_EQ(Set({{"x.2.3.10.0.0.1", Value::Integer(2)}}), "ok");
    EXPECT_THAT(device.GetView("bg1").Rows("x.2"), IsEmpty());
}

TEST_F(AgentTest, ADeviceCanStickOrFindAnAnswerTooBig) {
    Device& device = Describe("table x.1\n columns integer string\n index 1\n end\n maxsize 100");
    device.AddRow("x.1", {Value::Integer(1), Value::Text(std::string(100, 'x'))});
    EXPECT_EQ(Ask(PduType::GetRequest, {{"x.1.2.1", {}}})->errorStatus, ErrorStatus::TooBig);
    device.StickAt("x.1.1.1");
    EXPECT_THAT(Walk(),
                ::testing::AllOf(::testing::SizeIs(50), ::testing::Each("1.1.1 Integer 1")));
}

}  // namespace
}  // namespace marquent::simnet
