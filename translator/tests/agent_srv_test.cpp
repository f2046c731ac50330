// The agent object, and through it objhelp's blocks and peerprofile, against simulated agents.
#include "translator/agent_srv.h"

#include <gmock/gmock.h>

#include <numeric>
#include <set>

#include "host/tarsik/tarsik.h"
#include "platform/system/text.h"
#include "testing/network_test.h"
#include "translator/translator.h"

namespace marquent {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

constexpr WORD kReplyMessage = WM_USER + 900;

// Each table encodes its index in its own way and has a single column, number 1, so a cell's
// object id is lab.<table>.1.<instance>. A text or physaddress part starts with its length: in
// nameRow, "ab" with index 7 is 2.97.98.7. An implied text has no length, so impliedRow has just
// 97.98.99 for "abc".
constexpr std::string_view kCatalogue = R"(
node lab example.999
table byNumbers lab.1 slot=int port=int
    1 numbersRow int
table byAddress lab.2 index=int address=ip
    1 addressRow int
table byMac     lab.3 mac=mac
    1 macRow int
table byName    lab.4 name=text index=int
    1 nameRow int rw
table byCounted lab.5 index=int mac=physaddress
    1 countedRow int
table byImplied lab.6 name=implied:text
    1 impliedRow int
table byOid     lab.7 oid
    1 oidRow int
)";

// The first device answers in full, the second gives no answer and so makes requests time out, and
// the third has no sysObjectID and can be told only by its description. What a device lacks
// matters too: the tests count on the first having no sysServices.
constexpr std::string_view kDevices = R"(
name lab enterprises.32473.999
device 127.0.1.1
    community reader ro
    community writer rw
    ipx 0000000a:00007f000101
    mib2.1.1.0 string "lab box rev 2"
    mib2.1.2.0 oid lab.4000000000
    mib2.1.4.0 string "nobody" rw
    mib2.1.5.0 string "box" rw
    mib2.2.2.1.4.3 integer 1500
    mib2.2.2.1.4.9 integer 9000
    mib2.2.2.1.7.3 integer 1 rw
    lab.4.1.2.97.98.7 integer 1 rw
end
device 127.0.1.2
    silent
end
device 127.0.1.3
    mib2.1.1.0 string "terse"
    mib2.1.5.0 string "other"
end
)";

NETADDRESS Address(std::string_view text) {
    NETADDRESS address;
    EXPECT_TRUE(iTextToNetAddr(address, text));
    return address;
}

// Every test starts with the translator open on files written for it and an agent aimed at
// 127.0.1.1. The agent is rebuilt whenever a test closes and reopens the translator.
class AgentSrv : public NetworkTest {
protected:
    AgentSrv() {
        WriteFile("mib/lab.mib", kCatalogue);
        // LAB is matched by both object id and description, TERSE by description alone, so the two
        // cover both ways to identify an agent.
        WriteFile("profiles/lab.profile",
                  "agent LAB 2 vendor=Lab device=Box oid=lab descr=\"rev 2\"\n"
                  "agent TERSE 1 vendor=Lab device=Box descr=terse\n");
        // Fields are given as offset:size. In 0x2001 each bound takes 2 + 11 = 13 bytes, so the
        // upper one starts at 13, the count follows the pair at 26 and rows begin at 28. In 0x2002
        // the bounds are one byte each, and a record of 5 bytes is an index and a 4-byte number,
        // of which only the number is stored in the row.
        WriteFile("templates/lab.template",
                  "template 0x2001 range prefix=28 count=26:2 row=4\n"
                  "    object addressRow int 0:4\n"
                  "    index int 0:2 upper=13\n"
                  "    index address 2:11 upper=15\n"
                  "template 0x2002 packed-range prefix=4 count=2:2 row=4 stride=5\n"
                  "    object lab.8 bytes 0:0\n"
                  "    index int 0:1 upper=1\n"
                  "    field int 0:1 index\n"
                  "    field int 1:4 store=0\n");
        network.Load(kDevices);
        EXPECT_TRUE(hXltrOpenDefault(kThisModule, client.Handle(), "", false));
        agent = std::make_unique<CAgentSrv>(client.Handle(), TargetAt("127.0.1.1"));
    }
    // The agent goes before the translator that it uses. Some tests have already reset the one or
    // closed the other, so both steps must tolerate being repeated.
    ~AgentSrv() override {
        agent.reset();
        iXltrClose();
    }

    // The two names match the communities that kDevices gives the first device, "reader" for ro
    // and "writer" for rw.
    static AgentTarget TargetAt(std::string_view address) {
        return {Address(address), "reader", "writer", 1};
    }

    // The block of the next reply, which must be that of the last request.
    HGLOBAL Await() {
        // The wait runs on the tests' own clock. On a failure the test goes on with a null handle,
        // and status keeps its earlier value.
        const std::optional<MSG> message = client.Next(1min);
        if (!message || message->message != kReplyMessage) {
            ADD_FAILURE() << "no reply";
            return {};
        }
        EXPECT_EQ(ReplyTagOf(message->lParam), tag);
        status = message->wParam;
        // Ownership passes to the caller, which wraps the block in a MibReply or frees it.
        return ReplyBlockOf(message->lParam);
    }

    // Gives the table rows with these instances, in which the value is the row's number.
    void AddRows(int table, const std::vector<std::string>& instances) {
        for (size_t row = 0; row < instances.size(); ++row) {
            // The instances must be listed in object id order, because the tests expect a walk to
            // give 0, 1, 2 and so on. AddRows(1, {"2.4", "2.5"}) makes lab.1.1.2.4 hold 0 and
            // lab.1.1.2.5 hold 1.
            network.Extend("127.0.1.1",
                           Format("lab.%d.1.%s integer %zu", table, instances[row].c_str(), row));
        }
    }

    // A walk over one column of numbers, with room for this many rows in a block.
    static HGLOBAL WalkBlock(std::string_view column, RequestKind kind, const MibInstance& lower,
                             const MibInstance& upper, size_t rows) {
        HGLOBAL objectData{};
        HGLOBAL bounds[2] = {};
        int error = iGetMIBObjectsDataByName(column, objectData);
        iFormatMIBInstHandle(objectData, lower, bounds[0]);
        iFormatMIBInstHandle(objectData, upper, bounds[1]);
        // These owners free both instance handles when the function returns; the block itself
        // outlives them.
        const OwnedBlock ownedBounds[] = {OwnedBlock(bounds[0]), OwnedBlock(bounds[1])};
        HGLOBAL block = hFormatMIBSvcHandle(error, objectData,
                                            hFormatMIBServiceTemplate(error, objectData, kind), {},
                                            {Address("127.0.1.1"), "reader"});
        // The upper bound is passed before the lower one.
        EXPECT_EQ(iSetMIBSvcRange(block, bounds[1], bounds[0]), kMibOk);
        // The extra byte is too small for another row and checks that a block whose space is not a
        // multiple of the row size still fills correctly. One row gives 4 + 1 = 5 bytes.
        LockedBlock(block).As<XLTRREQUEST>()->valueCapacity =
            static_cast<WORD>(rows * sizeof(LONG) + 1);
        return block;
    }

    struct WalkParts {
        // Values from all parts in the order received, so a row lost or repeated where two parts
        // meet shows up here.
        std::vector<int64_t> values;
        std::vector<XltrStatus> statuses;  // one for each part
    };

    // Submits the block, and each continuation of it, until the walk is over.
    WalkParts ReadParts(HGLOBAL block) {
        WalkParts parts;
        // The longest table has eight rows, so 50 parts are plenty even at one row each, and a
        // walk that fails to advance ends in a failed comparison and not in a hang.
        for (int part = 0; block && part < 50; ++part) {
            EXPECT_EQ(agent->iSubmitBlock(call, block, tag), 0);
            MibReply reply(Await());
            parts.statuses.push_back(reply.Status());
            for (const MibRow& row : reply.Rows())
                parts.values.push_back(row[0].Integer());
            // The continuation is taken out before the reply goes out of scope. It is null when
            // the walk is over, which ends the loop.
            block = reply.TakeContinuation();
        }
        return parts;
    }

    // Walks in parts of one row each, so that the walk is continued at every row.
    std::vector<int64_t> WalkRowByRow(std::string_view column, RequestKind kind,
                                      const MibInstance& lower = {},
                                      const MibInstance& upper = MibInstance::Highest()) {
        const WalkParts parts = ReadParts(WalkBlock(column, kind, lower, upper, 1));
        // BlockFull is normal here, since a part has room for one row only. A status such as
        // TimeOut would mean that the walk was cut short.
        for (const XltrStatus each : parts.statuses) {
            EXPECT_TRUE(each == XltrStatus::Ok || each == XltrStatus::BlockFull ||
                        each == XltrStatus::NoSuchName)
                << static_cast<int>(each);
        }
        return parts.values;
    }

    // Walks with a block that is laid out by hand and has rows of one number.
    std::vector<LONG> WalkByTemplate(WORD id, size_t prefixSize, ConstBytes range, WORD capacity,
                                     const std::function<void()>& afterFirstPart) {
        // The block is the fixed header, then the template's prefix, then room for rows. With
        // template 0x2001 and a capacity of 9, that is 28 bytes of prefix and space for two rows
        // of 4 bytes.
        std::vector<BYTE> bytes(kRequestDataOffset + prefixSize + capacity);
        *ViewAs<XLTRREQUEST>(Bytes(bytes)) = {.requester = client.Handle(),
                                              .templateId = id,
                                              .submitFlag = 1,
                                              .hasData = 1,
                                              .valueCapacity = capacity,
                                              .target = Address("127.0.1.1"),
                                              .community = {'r', 'e', 'a', 'd', 'e', 'r'}};
        // The bounds sit at the start of the prefix. The rest of it, which includes the row count,
        // stays zero from the vector.
        std::ranges::copy(range, bytes.begin() + kRequestDataOffset);

        HGLOBAL block = OwnedBlock::CopyOf(bytes).Release();
        std::vector<LONG> values;
        for (int part = 0; block && part < 10; ++part) {
            EXPECT_EQ(iXltrSubmit(block), 0);
            // This goes straight to the translator and not through the agent, so the reply carries
            // no tag to check and the low word of lParam is the block handle. If no message comes,
            // value() throws and the test fails.
            MibReply reply{HGLOBAL(LOWORD(client.Next().value().lParam))};
            for (const Unaligned<LONG> row : reply.RowsAs<Unaligned<LONG>>())
                values.push_back(row.value);
            // The callback runs between the first reply and the submission of its continuation, so
            // a test can change the device's table in the middle of a walk.
            if (part == 0)
                afterFirstPart();
            block = reply.TakeContinuation();
        }
        return values;
    }

    // Receives the replies to calls that give a message and not a callback.
    RecordingWindow client;
    std::unique_ptr<CAgentSrv> agent;
    // With noIds set, a request goes out without first identifying the agent. Tests that need the
    // profile clear it.
    AgentCall call{.message = kReplyMessage, .noIds = true};
    // Written by each accepted request and compared by Await, so after several requests only the
    // last one's reply can be awaited.
    WORD tag = 0;
    WORD status = 0;
};

TEST_F(AgentSrv, GetsScalarsAndColumnsTogether) {
    const std::string longText(255, 'x');
    network.Extend("127.0.1.1", "mib2.1.6.0 string \"" + longText + "\"");
    // Index 3 applies to the two columns only; sysObjectID and sysLocation are scalars and are
    // still read at instance 0.
    ASSERT_EQ(agent->iRequestObjectsAtIndex(call, "sysObjectID\nifMtu\nsysLocation\nifAdminStatus",
                                            RequestKind::Get, 3, tag),
              0);
    const MibReply reply(Await());
    EXPECT_EQ(status, 0);
    // The last part, 4000000000, does not fit a signed 32-bit number, so it must be kept and
    // printed as unsigned.
    EXPECT_EQ(reply.Value(0).Text(), "1.3.6.1.4.1.32473.999.4000000000");
    EXPECT_EQ(reply.Value(1).Integer(), 1500);
    EXPECT_EQ(reply.Value(2).Text(), longText);
    EXPECT_EQ(reply.Row(0)["ifAdminStatus"].Text(), "up");
}

TEST_F(AgentSrv, GetsAGroupWhoseMembersHaveInstancesOfTheirOwn) {
    // The translator is closed and opened again so that it takes in the group file, and the agent
    // is made anew on top of it.
    agent.reset();
    iXltrClose();
    WriteFile("mib/group.mib", "group Mtus agent=LAB\n ifMtu\n ifMtu@9\n numbersRow@*.5\n");
    ASSERT_TRUE(hXltrOpenDefault(kThisModule, client.Handle(), "", false));
    agent = std::make_unique<CAgentSrv>(client.Handle(), TargetAt("127.0.1.1"));
    AddRows(1, {"2.4", "2.5"});

    // The group belongs to agent LAB, so the profile lookup is left on for this call.
    call.noIds = false;
    // The first member takes the caller's index 3, which gives 1500, and the second has 9 fixed,
    // which gives 9000. The third takes slot 2 from the caller but has port 5 fixed, so it reads
    // 2.5 with value 1 and not 2.4 with value 0.
    const MibInstance instance{.lIndex = 3, .bySlot = 2, .byPort = 4};
    ASSERT_EQ(agent->iRequestGroup(call, "Mtus", RequestKind::Get, &instance, tag), 0);
    const MibReply reply(Await());
    EXPECT_EQ(reply.Value(0).Integer(), 1500);
    EXPECT_EQ(reply.Value(1).Integer(), 9000);
    EXPECT_EQ(reply.Value(2).Integer(), 1);
}

TEST_F(AgentSrv, SetsWithTheWriteCommunity) {
    char name[] = "ab";
    // The instance holds only a far pointer to the name, so the mapping has to live until the
    // request has been built.
    const FarMapping<char> mapping{std::span<char>(name)};
    const MibInstance instance{.lIndex = 7, .lpName = mapping.Pointer()};
    // Values are split at line ends like names: the text before the first break is empty and goes
    // to sysName, and -5 goes to nameRow.
    ASSERT_EQ(agent->iSetObjects(call, "sysName\nnameRow", "\n-5", &instance, tag), 0);
    const MibReply reply(Await());
    EXPECT_EQ(status, 0);
    // An empty value is still written as an empty text, unlike an object that was given no value
    // at all.
    EXPECT_THAT(
        network.Writes(),
        ElementsAre(snmp::VarBind{network.Resolve("mib2.1.5.0"), snmp::Value::Text("")},
                    snmp::VarBind{network.Resolve("lab.4.1.2.97.98.7"), snmp::Value::Integer(-5)}));
}

TEST_F(AgentSrv, AnObjectThatGotNoValueIsLeftOutOfASet) {
    HGLOBAL objectData{};
    int error = iGetMIBObjectsDataByName("ifAdminStatus\nsysName\nsysContact", objectData);
    const HGLOBAL block = hFormatMIBSvcHandle(
        error, objectData, hFormatMIBServiceTemplate(error, objectData, RequestKind::Set), {},
        {Address("127.0.1.1"), "writer"});
    // Only the third object, at position 2, gets a value. The other two stay in the block, so the
    // reply still has sysContact at position 2, though a single variable is written.
    ASSERT_EQ(iSetMIBSvcValue(block, 2, "me"), kMibOk);
    ASSERT_EQ(agent->iSubmitBlock(call, block, tag), 0);
    EXPECT_EQ(MibReply(Await()).Value(2).Text(), "me");
    EXPECT_THAT(network.Writes(),
                ElementsAre(snmp::VarBind{network.Resolve("mib2.1.4.0"), snmp::Value::Text("me")}));
}

TEST_F(AgentSrv, EveryShapeOfIndexGivesEachRowOnceAcrossFullBlocks) {
    // Each list is in object id order and has neighbours that force a carry when a walk resumes
    // after a row. After 1.4294967295 comes 2.0, and after 1.127.0.0.255 comes 1.127.0.1.0. Empty
    // names, zero parts and numbers wider than a byte or 16 bits are there for the same reason.
    const std::pair<const char*, std::vector<std::string>> kTables[] = {
        {"numbersRow", {"0.0", "0.1", "1.0", "1.4294967295", "2.0", "300.70000"}},
        {"addressRow",
         {"1.0.0.0.0", "1.127.0.0.255", "1.127.0.1.0", "1.255.255.255.255", "2.0.0.0.0"}},
        {"macRow", {"0.0.0.0.0.0", "2.0.0.0.0.255", "2.0.0.0.1.0", "255.255.255.255.255.255"}},
        {"nameRow", {"0.1", "1.122.4294967295", "1.123.0", "2.97.98.7", "3.1.1.1.0"}},
        {"countedRow", {"1.0", "1.1.255", "1.2.0.0", "1.6.2.0.0.0.0.1", "2.0", "2.1.0"}},
        {"impliedRow", {"97", "97.0", "97.98.99", "98"}},
        {"oidRow", {"2.1.3", "3.1.3.4000000000", "3.1.4.0"}},
    };
    // The running number must match the table numbers in kCatalogue, so both lists keep the same
    // order. All tables are filled before the first walk, so one that ran past its column would
    // pick up rows of the next.
    int table = 0;
    for (const auto& [column, instances] : kTables)
        AddRows(++table, instances);
    for (const auto& [column, instances] : kTables) {
        std::vector<int64_t> expected(instances.size());
        std::iota(expected.begin(), expected.end(), 0);
        EXPECT_EQ(WalkRowByRow(column, RequestKind::Walk), expected) << column;
        EXPECT_EQ(WalkRowByRow(column, RequestKind::RangeWalk), expected) << column;
    }
}

TEST_F(AgentSrv, BadWeatherLosesRowsOnlyAtTheEndAndNeverRepeatsOne) {
    const std::vector<std::string> instances = {"0.0", "0.1",  "1.0", "1.4294967295",
                                                "2.0", "2.65", "3.1", "300.70000"};
    AddRows(1, instances);
    size_t complete = 0;
    size_t cut = 0;
    // This makes 40 * 2 * 3 = 240 walks. The fixed seeds choose different patterns of loss, while
    // part sizes of 1, 3 and 100 rows put the joins after every row, after some, or nowhere.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        for (const RequestKind kind : {RequestKind::Walk, RequestKind::RangeWalk}) {
            for (const size_t rowsPerPart : {1, 3, 100}) {
                network.GetFaults().SetWeather(
                    {.lost = 0.2, .doubled = 0.2, .reordered = 0.3, .seed = seed});
                const WalkParts parts = ReadParts(
                    WalkBlock("numbersRow", kind, {}, MibInstance::Highest(), rowsPerPart));
                const std::vector<int64_t>& rows = parts.values;
                const XltrStatus end = parts.statuses.back();
                SCOPED_TRACE(Format("seed %u kind %d rows %zu", seed, int(kind), rowsPerPart));
                // Comparing with 0, 1, 2 up to the number of rows received catches a gap, a repeat
                // and a wrong order at once, while still allowing the walk to stop early.
                std::vector<int64_t> prefix(rows.size());
                std::iota(prefix.begin(), prefix.end(), 0);
                EXPECT_EQ(rows, prefix);
                // A time-out is the one ending that may leave rows out; any other must be Ok with
                // the whole table.
                if (end == XltrStatus::TimeOut) {
                    ++cut;
                } else {
                    EXPECT_EQ(end, XltrStatus::Ok);
                    EXPECT_EQ(rows.size(), instances.size());
                    ++complete;
                }
                // With the weather cleared, a minute lets delayed and doubled packets arrive. None
                // of them may cause a second reply or leak into the next walk.
                network.GetFaults().Clear();
                RunFor(1min);
                EXPECT_TRUE(client.messages.empty());
            }
        }
    }
    // Both endings must have been seen for the test to mean anything.
    EXPECT_GT(complete, 0U);
    EXPECT_GT(cut, 0U);
    EXPECT_EQ(LeftBlocks(), "");
}

TEST_F(AgentSrv, ARangeIncludesBothBounds) {
    AddRows(1, {"1.9", "2.0", "2.3", "3.3", "4.0"});
    // The upper bound names a slot and no port, and takes in every port of that slot, so 3.3 is
    // included. The rows 1.9 and 4.0, with values 0 and 4, fall outside.
    EXPECT_THAT(WalkRowByRow("numbersRow", RequestKind::RangeWalk, {.bySlot = 2}, {.bySlot = 3}),
                ElementsAre(1, 2, 3));
    const MibInstance one{.bySlot = 2, .byPort = 3};
    // Equal bounds give exactly the one row that they name.
    EXPECT_THAT(WalkRowByRow("numbersRow", RequestKind::RangeWalk, one, one), ElementsAre(2));
    // A plain walk includes its lower bound too. SNMP's get-next returns what follows the name it
    // is given, so the walk has to start from just before 2.3.
    EXPECT_THAT(WalkRowByRow("numbersRow", RequestKind::Walk, one), ElementsAre(2, 3, 4));

    // The device has ifMtu at 3 and 9, and the bound of 8 leaves only the row at 3.
    const MibInstance upper = MibInstance::AtIndex(8);
    ASSERT_EQ(agent->iRequestObjectRange(call, "ifMtu\nifAdminStatus", RequestKind::RangeWalk,
                                         nullptr, &upper, tag),
              0);
    const MibReply reply(Await());
    EXPECT_EQ(status, 0);
    ASSERT_EQ(reply.RowCount(), 1U);
    EXPECT_EQ(reply.Row(0)[1].Text(), "up");
}

TEST_F(AgentSrv, AHandBuiltWalkLosesNoRowWhenItsLastOneVanishes) {
    AddRows(2, {"1.127.0.0.1", "1.127.0.0.2", "1.127.0.0.3", "1.127.0.0.4", "2.127.0.0.1"});
    // Packing keeps the struct at the 13 bytes that the template expects, so that the second bound
    // starts at offset 13 with no padding before it.
    struct [[gnu::packed]] Bound {
        WORD index;
        NETADDRESS address;
    };
    const Bound range[] = {{1, Address("0.0.0.1")}, {1, Address("255.255.255.255")}};
    // Nine bytes hold two rows, so the first part ends with 1.127.0.0.2, and that is the row
    // removed. The continuation must go on from its place in the order, and give 2 and 3 without
    // needing the row to exist. The last row has index 2 and is beyond the range.
    const auto removeLastRow = [&] { network.Extend("127.0.1.1", "remove lab.2.1.1.127.0.0.2"); };
    EXPECT_THAT(WalkByTemplate(0x2001, 28, BytesOf(range), 9, removeLastRow),
                ElementsAre(0, 1, 2, 3));
}

TEST_F(AgentSrv, APackedRangeWalkGivesEachRecordOnceWhereverItsBlockFills) {
    // The value at an index holds the records from there on, each an index and a number.
    network.Extend("127.0.1.1",
                   "lab.8.1 string 010000000a020000000b030000000c\n"
                   "lab.8.2 string 020000000b030000000c040000000d\n"
                   "lab.8.3 string 030000000c040000000d\n"
                   "lab.8.4 string 040000000d\n"
                   "lab.9.0 integer 0\n");
    // The bounds are single bytes, so 0 to 255 covers every index that a record can have.
    const BYTE range[] = {0, 255};
    // With rows of 4 bytes, 5 holds one, 8 and 9 hold two, and 12 and 13 hold three. A block can
    // thus fill partway through the records of one value, and the continuation must resume at the
    // next record without repeating those already given.
    for (const WORD capacity : {5, 8, 9, 12, 13}) {
        EXPECT_THAT(WalkByTemplate(0x2002, 4, range, capacity, [] {}), ElementsAre(10, 11, 12, 13))
            << capacity;
    }
}

TEST_F(AgentSrv, TagsGoRoundPastZeroAndPastThoseStillOut) {
    // The silent device keeps the first request open, so tag 1 stays in use during the whole test.
    call.device = Address("127.0.1.2");
    ASSERT_EQ(agent->iRequestObjects(call, "sysName", RequestKind::Get, nullptr, tag), 0);
    ASSERT_EQ(tag, 1);
    // A block without the submit flag uses up a tag and goes no further.
    for (int next = 2; next <= UINT16_MAX; ++next)
        agent->iSubmitBlock(call, hTrackAlloc(GHND, sizeof(XLTRREQUEST)), tag);
    // The loop used up tags 2 to 65535. The counter then goes round, passes over 0 and over 1,
    // which is still out, and arrives at 2.
    ASSERT_EQ(agent->iRequestObjects(call, "sysName", RequestKind::Get, nullptr, tag), 0);
    EXPECT_EQ(tag, 2);
}

TEST_F(AgentSrv, FailuresHaveTheirStatusWords) {
    ASSERT_EQ(agent->iRequestObjects(call, "sysServices", RequestKind::Get, nullptr, tag), 0);
    EXPECT_EQ(MibReply(Await()).RowCount(), 0U);
    // The word has a code in each byte: 52 in the high one and 107 in the low one, which makes
    // 13419. The device has no sysServices, so no row comes back either.
    EXPECT_EQ(status, 52 * 256 + 107);

    call.device = Address("127.0.1.2");
    ASSERT_EQ(agent->iRequestObjects(call, "sysName", RequestKind::Get, nullptr, tag), 0);
    vFreeMIBSvcHandle(Await());
    // This is what a time-out gives, 3 * 256 + 106.
    EXPECT_EQ(status, 0x036A);

    // An error index with no failure status of the translator's own leaves the high byte at zero.
    EXPECT_EQ(wGetResponseStatus({.errorIndex = 3}), 105);
    EXPECT_EQ(wGetResponseStatus({.status = XltrStatus::BlockFull}), 58 * 256 + 108);
}

TEST_F(AgentSrv, AnotherDeviceIsAskedWithItsOwnCommunity) {
    // The community is stored under the device's address, and has to be found there because the
    // agent's own "reader" belongs to another target.
    SetSetting("DEVICES.INI", "127.0.1.3", "ReadCommunity", "stored");
    call.device = Address("127.0.1.3");
    ASSERT_EQ(agent->iRequestObjects(call, "sysName", RequestKind::Get, nullptr, tag), 0);
    EXPECT_EQ(MibReply(Await()).Value(0).Text(), "other");
    EXPECT_EQ(network.Requests().back().message.community, "stored");

    NETADDRESS target;
    std::string community;
    // Naming a device in a call redirects that call alone; the agent's target and community are as
    // before.
    agent->vGetTarget(&target, &community);
    EXPECT_EQ(target, Address("127.0.1.1"));
    EXPECT_EQ(community, "reader");
}

TEST_F(AgentSrv, ARefusedRequestKeepsNoTagAndNoBlock) {
    const auto get = [&](const AgentCall& how, std::string_view names) {
        return agent->iRequestObjects(how, names, RequestKind::Get, nullptr, tag);
    };
    // This call has neither a message nor a callback, so there would be no way to deliver a reply.
    EXPECT_EQ(get({.noIds = true}, "sysName"), AGENT_ERR_CALL);
    EXPECT_EQ(get(call, "noSuchObject"), kMibUnknownObject);
    EXPECT_EQ(agent->iRequestObjects(call, "sysName", RequestKind::SendTrap, nullptr, tag),
              AGENT_ERR_BUILD);
    // Two objects with one value are refused as a whole, and so is a word that ifAdminStatus does
    // not define.
    EXPECT_EQ(agent->iSetObjects(call, "sysName\nifMtu", "only one", nullptr, tag), kMibBadValue);
    EXPECT_EQ(agent->iSetObjectsAtIndex(call, "ifAdminStatus", "sideways", 3, tag), kMibBadValue);

    // The slot that holds a callback keeps what that has captured.
    iXltrClose();
    // A request that is refused after its callback was stored must let go of the callback, or
    // whatever it captured would live on. The count is back at 1 when only this test's pointer is
    // left.
    const auto captured = std::make_shared<int>();
    EXPECT_EQ(
        get({.callback = [captured](WORD, WORD, const MibReplyView&) {}, .noIds = true}, "sysName"),
        AGENT_ERR_CALL);
    EXPECT_EQ(captured.use_count(), 1);
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(LeftBlocks(), "");
}

TEST_F(AgentSrv, ManyRequestsAreEachAnsweredOnceEvenAfterRetargeting) {
    std::multiset<WORD> sent;
    std::multiset<WORD> answered;
    // Only the tags are recorded, because some of these requests may end in a time-out. A multiset
    // keeps duplicates, so a second answer to one tag would make the two sets differ.
    const AgentCall counting{
        .callback = [&](WORD replyTag, WORD, const MibReplyView&) { answered.insert(replyTag); },
        .noIds = true};
    for (int i = 0; i < 250; ++i) {
        ASSERT_EQ(agent->iRequestObjects(counting, "sysName", RequestKind::Get, nullptr, tag), 0);
        sent.insert(tag);
    }
    // The requests already made must still be answered after the target changes. Ten seconds is
    // longer than the 7 that a silent agent takes to be given up.
    agent->vAssignNewTarget(TargetAt("127.0.1.2"));
    RunFor(10s);
    EXPECT_EQ(answered, sent);
    EXPECT_EQ(std::set(sent.begin(), sent.end()).size(), 250U);
}

TEST_F(AgentSrv, BadWeatherAnswersEachRequestOnceWithItsOwnValueOrATimeOut) {
    std::map<WORD, std::vector<std::string>> answers;
    const AgentCall recording{.callback =
                                  [&](WORD replyTag, WORD replyStatus, const MibReplyView& reply) {
                                      answers[replyTag].push_back(replyStatus == 0
                                                                      ? reply.Value(0).Text()
                                                                      : Format("%#x", replyStatus));
                                  },
                              .noIds = true};
    network.GetFaults().SetWeather({.lost = 0.3, .doubled = 0.3, .reordered = 0.5, .seed = 7});
    std::map<WORD, std::string> expected;
    // Two devices give different names for the same object, so a reply matched to the wrong
    // request shows as the wrong text. A pause after each seventh request lets some replies in
    // while others are still out.
    for (int i = 0; i < 300; ++i) {
        const bool other = i % 2 != 0;
        agent->vAssignNewTarget(TargetAt(other ? "127.0.1.3" : "127.0.1.1"));
        ASSERT_EQ(agent->iRequestObjects(recording, "sysName", RequestKind::Get, nullptr, tag), 0);
        expected[tag] = other ? "other" : "box";
        if (i % 7 == 0)
            RunFor(300ms);
    }
    RunFor(1min);

    size_t timedOut = 0;
    for (const auto& [each, value] : expected) {
        // A tag without an answer gets an empty list from the lookup and fails here, just as a tag
        // with two answers does.
        ASSERT_EQ(answers[each].size(), 1U) << each;
        const std::string& answer = answers[each].front();
        if (answer == "0x36a") {
            ++timedOut;
        } else {
            EXPECT_EQ(answer, value) << each;
        }
    }
    // No answer may come for a tag that was not sent.
    EXPECT_EQ(answers.size(), expected.size());
    // Some time-outs must occur for the weather to have been tested, but fewer than half of the
    // 300, so that retries are seen to work.
    EXPECT_GT(timedOut, 0U);
    EXPECT_LT(timedOut, expected.size() / 2);
    EXPECT_EQ(LeftBlocks(), "");
}

TEST_F(AgentSrv, DeletingTheObjectWithRequestsInFlightLeaksNothing) {
    // The first reply destroys the agent from inside its own callback, while the other requests
    // are still open. The delivering code must not touch the agent after the callback returns.
    const AgentCall deleting{.callback = [&](WORD, WORD, const MibReplyView&) { agent.reset(); },
                             .noIds = true};
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(agent->iRequestObjects(deleting, "sysName", RequestKind::Get, nullptr, tag), 0);
    call.device = Address("127.0.1.2");
    ASSERT_EQ(agent->iRequestObjects(call, "sysName", RequestKind::Get, nullptr, tag), 0);
    RunFor(1min);
    EXPECT_FALSE(agent);
    EXPECT_EQ(LeftBlocks(), "");
}

TEST_F(AgentSrv, ClosingTheTranslatorWithRequestsInFlightLeaksNothing) {
    call.device = Address("127.0.1.2");
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(agent->iRequestObjects(call, "sysName", RequestKind::Get, nullptr, tag), 0);
    // Work already queued is run first, so the requests are under way when the translator closes.
    // It closes before the agent here, the reverse of the fixture's order.
    RunPending();
    iXltrClose();
    agent.reset();
    RunFor(1min);
    EXPECT_EQ(LeftBlocks(), "");
}

TEST_F(AgentSrv, IdentifiesAnAgentByAskingIt) {
    // This device has neither a description nor an object id, so no profile can match and it
    // counts as GENERIC.
    network.Load("device 127.0.1.4\n mib2.1.5.0 string \"mute\"\nend");
    // The IPX address belongs to the first device in kDevices, so it must be identified as the
    // same LAB agent over the other protocol.
    SetHostSetting("IpxPort", std::to_string(network.Port()));
    const std::pair<const char*, const char*> kCases[] = {
        {"127.0.1.1", "LAB:2"},
        {"0000000a:00007f000101", "LAB:2"},
        {"127.0.1.3", "TERSE:1"},  // has no sysObjectID
        {"127.0.1.4", "GENERIC:1.0"},
    };
    for (const auto& [address, kind] : kCases) {
        agent->vAssignNewTarget(TargetAt(address));
        AGENTDESC description;
        // A new target discards what was known of the old one. This query only reports what is
        // known already, and fails until iGetAgentInfo has asked the agent.
        EXPECT_EQ(agent->iQueryAgent(description), AGENT_ERR_QUERY);
        const Instant start = Now();
        AGENTINFO info;
        ASSERT_EQ(agent->iGetAgentInfo(info), 0) << address;
        EXPECT_EQ(Format("%s:%s", info.szAgent, info.szVersion), kind);
        EXPECT_EQ(Now(), start) << "the wait ends when the answer comes";
        EXPECT_EQ(agent->iQueryAgent(description), 0);
    }
}

TEST_F(AgentSrv, ASilentAgentHasNoProfileAndNeitherHasAnyWithoutTheLibrary) {
    agent->vAssignNewTarget(TargetAt("127.0.1.2"));
    call.noIds = false;
    const Instant start = Now();
    EXPECT_EQ(agent->iRequestObjects(call, "sysName", RequestKind::Get, nullptr, tag),
              AGENT_ERR_NOPROFILE);
    // Identification gives up after three requests in all, 7 seconds after the first on the tests'
    // clock.
    EXPECT_EQ(Now() - start, 7s);
    EXPECT_EQ(network.Requests().size(), 3U);

    // This device does answer, so the failure comes from the hidden library alone.
    HideModules({"peerprofile"});
    agent->vAssignNewTarget(TargetAt("127.0.1.1"));
    EXPECT_EQ(agent->iGetAgentDBIds(), AGENT_ERR_NOPROFILE);
}

// A request is made of an agent that answers, and then a silent one is identified.
TEST_F(AgentSrv, AWaitThatDeliversAllLetsTheTasksOtherWorkGoOn) {
    for (const bool deliverAll : {false, true}) {
        SCOPED_TRACE(deliverAll);
        client.messages.clear();
        ASSERT_EQ(agent->iRequestObjects(call, "sysName", RequestKind::Get, nullptr, tag), 0);
        // A second agent object waits on the silent device while the first one's reply arrives for
        // the client window.
        CAgentSrv waiting(client.Handle(), TargetAt("127.0.1.2"));
        if (deliverAll)
            waiting.vDeliverAllWhileWaiting();
        EXPECT_EQ(waiting.iGetAgentDBIds(), AGENT_ERR_NOPROFILE);
        // By default the reply is held back until the wait is over, and Await collects it
        // afterwards. With full delivery it has reached the window already.
        EXPECT_EQ(client.messages.size(), deliverAll ? 1U : 0U) << "answered during the wait";
        vFreeMIBSvcHandle(Await());
        EXPECT_EQ(status, 0);
    }

    // What is delivered may delete the object that waits.
    auto doomed = std::make_unique<CAgentSrv>(client.Handle(), TargetAt("127.0.1.2"));
    doomed->vDeliverAllWhileWaiting();
    // The plain pointer makes the call while the owning one is reset during it. The wait must
    // notice the deletion and return without using the object again.
    CAgentSrv* const waiting = doomed.get();
    const ScheduledCall meanwhile(100ms, [&] { doomed.reset(); });
    EXPECT_EQ(waiting->iGetAgentDBIds(), AGENT_ERR_CANCELLED);
}

TEST_F(AgentSrv, WhateverHappensDuringTheProfileWaitEndsItSafely) {
    // The delay keeps the wait for the profile open well past the 100 ms at which each event
    // strikes.
    network.Extend("127.0.1.1", "delay 500");
    call.noIds = false;
    const auto requestWhile = [&](std::function<void()> event) {
        // Each event may destroy or close the agent, so every round starts with a fresh one that
        // has not been identified yet.
        agent = std::make_unique<CAgentSrv>(client.Handle(), TargetAt("127.0.1.1"));
        const ScheduledCall meanwhile(100ms, std::move(event));
        return agent->iRequestObjects(call, "sysName", RequestKind::Get, nullptr, tag);
    };
    EXPECT_EQ(requestWhile([&] { agent.reset(); }), AGENT_ERR_CANCELLED);
    EXPECT_EQ(requestWhile([&] { agent->vAssignNewTarget(TargetAt("127.0.1.3")); }),
              AGENT_ERR_NOPROFILE);

    // A close that arrives during the wait only cancels it. The window still exists when the
    // request returns, and goes once the close, posted again, is handled by RunPending. After
    // that, calls are refused.
    EXPECT_EQ(requestWhile([&] { agent->PostMessage(WM_CLOSE); }), AGENT_ERR_CANCELLED);
    EXPECT_TRUE(agent->GetSafeHwnd());
    RunPending();
    EXPECT_FALSE(agent->GetSafeHwnd()) << "the close is posted again";
    EXPECT_EQ(agent->iGetAgentDBIds(), AGENT_ERR_CALL);
}

}  // namespace
}  // namespace marquent
