// Against net-snmp on loopback: our results must be those of its own tools.
#include <gmock/gmock.h>

#include "host/objhelp/reply.h"
#include "testing/peers/net_snmp.h"
#include "testing/peers/network_namespace.h"
#include "translator/tests/translator_fixture.h"
#include "translator/tests/trap_table.h"

namespace marquent {
namespace {

using snmp::Oid;
using Status = XltrStatus;
using Type = FieldType;

// The system group of MIB-2. Adding a number or a second Oid appends to it, so kSystem + 5 is the
// object 1.3.6.1.2.1.1.5 and kSystem + Oid{5, 0} is its one instance.
const Oid kSystem{1, 3, 6, 1, 2, 1, 1};
// Column 3 of the table at system.9, whose rows are indexed by a single integer. Column 4 of the
// same table holds the times used below.
const Oid kModuleDescription = kSystem + Oid{9, 1, 3};

// The constructor opens nothing: a test first starts its agent or picks a trap port, stores that
// port as a host setting, and only then calls Open.
class RealAgentTest : public TranslatorFixture {
protected:
    RealAgentTest() : TranslatorFixture(World::Real) {
        target = AddressOf("127.0.0.1");
        SetHostSetting("NetworkDefaultTimeout", "50");
    }

    // The community is the one that MakeBlock puts into its headers. It may write, but only below
    // the system group, and syslocation gives the GetNext test a known text to find.
    void StartAgent() {
        agent.emplace("rwcommunity secret 127.0.0.0/8 .1.3.6.1.2.1.1\nsyslocation the lab\n");
        SetHostSetting("SnmpPort", std::to_string(agent->Port()));
        ASSERT_EQ(Open(), 0);
    }

    // The values that a tool prints, a line each and in quotes.
    std::string Tool(const std::string& tool, const Oid& oid) {
        // -Oqv leaves out name and type and prints the bare value, which is the form that Quoted
        // rebuilds from our own fields.
        const ProcessResult result =
            RunSnmpTool(tool, {"-c", "secret", "-Oqv", agent->Target(), oid.ToString()});
        EXPECT_EQ(result.status, 0) << result.output;
        // A tool that runs off the last object adds this notice after the values. When it is
        // absent, find gives npos and substr keeps the whole output.
        return result.output.substr(0, result.output.find("End of MIB"));
    }

    // Ends in a newline because the result is compared with whole lines of tool output, several of
    // them joined for a walk.
    static std::string Quoted(ConstBytes field) {
        return "\"" + std::string(TextOf(AsChars(field))) + "\"\n";
    }
    // Fits only rows of 256 bytes that are one text field. Tests whose rows carry a second column
    // cut out the text themselves, with their own row size.
    static std::string QuotedRows(const Returned& block) {
        std::string text;
        for (size_t row = 0; row < block.RowCount(); ++row)
            text += Quoted(ConstBytes(block.values).subspan(row * 256, 256));
        return text;
    }

    // Empty until a test starts it, as the view and the namespace differ from test to test. Being
    // a member of the derived class, it is destroyed before the fixture's destructor closes the
    // translator.
    std::optional<Snmpd> agent;
};

TEST_F(RealAgentTest, GetGetNextAndSet) {
    StartAgent();
    // The template names the object without its instance, while the tool needs the full name:
    // kSystem + 1 here is 1.0 below kSystem there.
    const Returned got =
        Ask({TemplateBuilder(RequestKind::Get).Scalar(kSystem + 1, Type::Text, {0, 256})});
    EXPECT_EQ(Quoted(got.values), Tool("snmpget", kSystem + Oid{1, 0}));

    const Oid roomForTheName{0, 0};
    // The question is about sysName, whose successor is sysLocation, so the Integer type given
    // here does not describe the answer. The translator rewrites the template of a GetNext for
    // what came back, and the longer name needs space there, which the extra descriptor's OID
    // provides.
    const Returned next = Ask({TemplateBuilder(RequestKind::GetNext)
                                   .Scalar(kSystem + 5, Type::Integer, {})
                                   .Add({DescriptorKind::Length}, roomForTheName)});
    // The answer is stored as counted text, so the two bytes skipped are its length word.
    EXPECT_EQ(Quoted(ConstBytes(next.values).subspan(2)), Tool("snmpgetnext", kSystem + Oid{5, 0}));
    // The fixed text shows that the step really reached sysLocation; agreement with the tool alone
    // would not.
    EXPECT_EQ(Quoted(ConstBytes(next.values).subspan(2)), "\"the lab\"\n");

    // The three bytes are "ops", as wide as the field, so no terminator is sent.
    const auto set = [&](uint32_t object) {
        return Ask(
            {.layout =
                 TemplateBuilder(RequestKind::Set).Scalar(kSystem + object, Type::Octets, {0, 3}),
             .values = "6f7073"});
    };
    EXPECT_EQ(set(4).Status(), Status::Ok);
    EXPECT_EQ(Tool("snmpget", kSystem + Oid{4, 0}), "\"ops\"\n");
    // sysDescr is read-only, and the refusal arrives as noSuchName, the same status as for an
    // object that does not exist.
    EXPECT_EQ(set(1).Status(), Status::NoSuchName);
}

TEST_F(RealAgentTest, WalkAndRangeWalk) {
    StartAgent();
    const auto walk = [&](RequestKind kind, const char* prefix) {
        // The prefix is three words: the row count at 0, the index at 2 and the upper bound at 4.
        // Rows are 256 bytes, so a capacity of 20000 has space for 78.
        const Returned block = Ask({.layout = TemplateBuilder(kind, 6)
                                                  .RowCount({0, 2}, 256)
                                                  .Column(kModuleDescription, Type::Text, {0, 256})
                                                  .Index(Type::Integer, {2, 2})
                                                  .UpperBound(Type::Integer, {4, 2}),
                                    .prefix = prefix,
                                    .capacity = 20000});
        EXPECT_EQ(block.Status(), Status::Ok);
        // Two empty strings would compare equal below, so the walk must have found something.
        EXPECT_GE(block.RowCount(), 2U);
        return QuotedRows(block);
    };
    EXPECT_EQ(walk(RequestKind::Walk, ""), Tool("snmpwalk", kModuleDescription));
    // In little-endian words the prefix reads 0, 2, 3. Both bounds belong to the range, hence
    // exactly the rows 2 and 3.
    EXPECT_EQ(walk(RequestKind::RangeWalk, "0000 0200 0300"),
              Tool("snmpget", kModuleDescription + 2) + Tool("snmpget", kModuleDescription + 3));
}

TEST_F(RealAgentTest, AWalkGoesOnPastAColumnThatTheViewLeavesOut) {
    const Oid descriptions = kModuleDescription;
    const Oid upTimes = kSystem + Oid{9, 1, 4};
    // The second view line cuts the description column out of the subtree that the first one
    // admits, and -V ties the community to the result. Asked for the next description, the agent
    // can only answer with an object of a later column.
    agent.emplace("view lab included .1.3.6.1.2.1.1\nview lab excluded " + descriptions.ToString() +
                  "\nrocommunity secret 127.0.0.0/8 -V lab\n");
    SetHostSetting("SnmpPort", std::to_string(agent->Port()));
    ASSERT_EQ(Open(), 0);
    const Returned block = Ask({.layout = TemplateBuilder(RequestKind::Walk, 4)
                                              .RowCount({0, 2}, 40)
                                              .Column(descriptions, Type::Text, {0, 36})
                                              .Index(Type::Integer, {2, 2})
                                              .SameRow(upTimes, Type::TimeTicks, {36, 4}),
                                .capacity = 4000});
    EXPECT_EQ(block.Status(), Status::Ok);
    const std::string listed = Tool("snmpwalk", upTimes);
    EXPECT_GE(block.RowCount(), 2U);
    // The tool prints one line for each value, so its newlines count the rows of the column that
    // is still visible.
    EXPECT_EQ(block.RowCount(), size_t(std::ranges::count(listed, '\n')));
    // The 36 bytes of the missing text, 72 hexadecimal digits, stay zero in the first row instead
    // of taking the other column's value.
    EXPECT_EQ(block.Values(36), std::string(72, '0'));
    EXPECT_EQ(MibReplyView(last.Handle()).ColumnsWithHoles(), std::vector<size_t>{0});

    // A column beyond the end of the view is answered with noSuchName.
    const Returned beyond = Ask({.layout = TemplateBuilder(RequestKind::Walk, 4)
                                               .RowCount({0, 2}, 8)
                                               .Column(upTimes, Type::TimeTicks, {0, 4})
                                               .Index(Type::Integer, {2, 2})
                                               .SameRow(kSystem + 10, Type::Integer, {4, 4}),
                                 .capacity = 4000});
    EXPECT_EQ(beyond.Status(), Status::Ok);
    EXPECT_EQ(beyond.RowCount(), block.RowCount());
    // Columns are numbered from 0 in template order, so this time the hole is the second one, and
    // the rows found through the first are all kept.
    EXPECT_EQ(MibReplyView(last.Handle()).ColumnsWithHoles(), std::vector<size_t>{1});
}

// The view ends before the second column, which drops out at the first step; the row at the lower
// bound must still come back.
TEST_F(RealAgentTest, ARangeWalkFromTheSecondRowKeepsItWhenAColumnLiesBeyondTheView) {
    agent.emplace("view lab included .1.3.6.1.2.1.1\nrocommunity secret 127.0.0.0/8 -V lab\n");
    SetHostSetting("SnmpPort", std::to_string(agent->Port()));
    ASSERT_EQ(Open(), 0);
    // A row is 256 bytes of text and 4 for the integer that never arrives, so the slices below
    // step by 260 but read 256.
    const Returned block = Ask({.layout = TemplateBuilder(RequestKind::RangeWalk, 6)
                                              .RowCount({0, 2}, 260)
                                              .Column(kModuleDescription, Type::Text, {0, 256})
                                              .Index(Type::Integer, {2, 2})
                                              .UpperBound(Type::Integer, {4, 2})
                                              .SameRow(kSystem + 10, Type::Integer, {256, 4}),
                                .prefix = "0000 0200 0300",
                                .capacity = 4000});
    EXPECT_EQ(block.Status(), Status::Ok);
    ASSERT_EQ(block.RowCount(), 2U);
    std::string rows;
    for (size_t row = 0; row < block.RowCount(); ++row)
        rows += Quoted(ConstBytes(block.values).subspan(row * 260, 256));
    EXPECT_EQ(rows,
              Tool("snmpget", kModuleDescription + 2) + Tool("snmpget", kModuleDescription + 3));
    EXPECT_EQ(MibReplyView(last.Handle()).ColumnsWithHoles(), std::vector<size_t>{1});
}

// The same inside a namespace of its own, over the interfaces that it is given: the view ends with
// their descriptions, before their types.
TEST_F(RealAgentTest, InANamespaceARangeWalkOfItsInterfacesKeepsItsFirstRow) {
    // Null where the process may not create namespaces; the test is then skipped, not failed.
    const std::unique_ptr<NetworkNamespace> host = NetworkNamespace::Create();
    if (!host)
        GTEST_SKIP() << "network namespaces cannot be made here; this needs root";
    // Each command makes two interfaces. Loopback has index 1, so the range 2 to 3 has rows on
    // both sides of it.
    host->Configure(
        "link add first type veth peer name second\n"
        "link add third type veth peer name fourth");
    const Oid descriptions{1, 3, 6, 1, 2, 1, 2, 2, 1, 2};
    // Started after Configure, and inside the namespace, whose interfaces and loopback address are
    // separate from those outside.
    agent.emplace("view descr included " + descriptions.ToString() +
                      "\nrocommunity secret 127.0.0.0/8 -V descr\n",
                  DaemonOptions{.networkNamespace = host->Name()});
    SetHostSetting("SnmpPort", std::to_string(agent->Port()));
    // Must be in place before Open, so that the translator's sockets belong to the namespace in
    // which the agent listens.
    const InsideNamespace inside(*host);
    ASSERT_EQ(Open(), 0);
    const Returned block =
        Ask({.layout = TemplateBuilder(RequestKind::RangeWalk, 6)
                           .RowCount({0, 2}, 40)
                           .Column(descriptions, Type::Text, {0, 32})
                           .Index(Type::Integer, {2, 2})
                           .UpperBound(Type::Integer, {4, 2})
                           .SameRow(Oid{1, 3, 6, 1, 2, 1, 2, 2, 1, 3}, Type::Integer, {32, 4}),
             .prefix = "0000 0200 0300",
             .capacity = 4000});
    EXPECT_EQ(block.Status(), Status::Ok);
    ASSERT_EQ(block.RowCount(), 2U);
    std::string rows;
    std::string listed;
    for (size_t row = 0; row < block.RowCount(); ++row) {
        rows += Quoted(ConstBytes(block.values).subspan(row * 40, 32));
        // Tool cannot be used here, because it does not pass a namespace on to the process.
        const ProcessResult got = RunSnmpTool(
            "snmpget",
            {"-c", "secret", "-Oqv", agent->Target(), (descriptions + (2 + row)).ToString()},
            host->Name());
        EXPECT_EQ(got.status, 0) << got.output;
        listed += got.output;
    }
    EXPECT_EQ(rows, listed);
    EXPECT_EQ(MibReplyView(last.Handle()).ColumnsWithHoles(), std::vector<size_t>{1});
    // The error index counts from 1, so 2 is the same column that the line above calls 1. It is
    // reported although the status is Ok.
    EXPECT_EQ(block.header.errorIndex, 2);
}

TEST_F(RealAgentTest, ATrapFromSnmptrapIsDelivered) {
    const std::string port = std::to_string(FreeUdpPort());
    SetHostSetting("TrapPort", port);
    TrapTable table;
    // Registered one level above the enterprise that is sent, 32473.1, so delivery also depends on
    // matching by prefix.
    table.Add({1, 3, 6, 1, 4, 1, 32473}, 17,
              TemplateBuilder(RequestKind::Get).Scalar(kSystem + 5, Type::Text, {0, 8}), 3);
    ASSERT_EQ(Open({.traps = 1, .trapRegistrations = table.Finish()}), 0);
    // The arguments after the enterprise are agent address, generic trap 6 (enterprise specific),
    // specific trap 17, time, and one variable.
    RunSnmpTool("snmptrap", {"-c", "public", "127.0.0.1:" + port, "1.3.6.1.4.1.32473.1",
                             "127.0.0.7", "6", "17", "0", "1.3.6.1.2.1.1.5.0", "s", "edge"});
    const Returned block = Receive();
    // The table is local and frees its blocks when the test body ends, before the fixture would
    // close the translator. What Receive returned is a copy and stays valid.
    iXltrClose();
    EXPECT_EQ(block.Status(), Status::Ok);
    const TrapRecord& record = *ViewAs<TrapRecord>(ConstBytes(block.values));
    EXPECT_EQ(vNetAddrToText(record.agent), "127.0.0.7");
    // The record's size includes the enterprise OID behind it, so the fields of the template begin
    // right there.
    EXPECT_EQ(Quoted(ConstBytes(block.values).subspan(record.size)), "\"edge\"\n");
}

TEST_F(RealAgentTest, OurTrapReachesSnmptrapd) {
    Snmptrapd receiver;
    SetHostSetting("TrapPort", std::to_string(receiver.Port()));
    ASSERT_EQ(Open(), 0);
    // Packed, so that the seven words of the enterprise follow the record without a gap, as its
    // last member, the length 7, promises.
    const struct [[gnu::packed]] {
        TrapRecord record{0, AddressOf("127.0.0.7"), 6, 17, 4200, "public", 7};
        WORD enterprise[7]{1, 3, 6, 1, 4, 1, 32473};
    } data;
    // The trap record travels in a separate data block, whose handle is released into the header,
    // while the variable's value, 0x48 or 72, stays in the request block.
    const Returned block = Ask(
        {.layout =
             TemplateBuilder(RequestKind::SendTrap).Scalar(kSystem + 7, Type::Integer, {0, 1}),
         .values = "48",
         .adjust = [&](auto& h) { h.dataHandle = OwnedBlock::CopyOf(BytesOf(data)).Release(); }});
    EXPECT_EQ(block.Status(), Status::Ok);
    ASSERT_TRUE(receiver.Process().WaitForOutput("1.3.6.1.2.1.1.7.0 = INTEGER: 72"));
    // The time of 4200 is in hundredths of a second, so the daemon prints it as 42 seconds.
    EXPECT_THAT(receiver.Process().Output(), ::testing::ContainsRegex("127.0.0.7.*32473.*17.*42"));
}

}  // namespace
}  // namespace marquent
