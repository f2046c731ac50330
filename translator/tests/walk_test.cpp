/*
 * Drives the translator's table walks against a simulated agent and checks the status, the rows
 * and the requests that went out. A test typically fills the table with SetRows, builds a block
 * from Plain, Range or a layout of its own and passes it to Ask; Summary then turns the returned
 * block into a short text. The device, the network and the last block are shared through the
 * fixture, so the agent is set up before a call, and requests and holes are read before the next
 * one. Cell values derive from the row index, which makes a lost, repeated or misplaced row show
 * in the text.
 */
#include <gmock/gmock.h>

#include "host/objhelp/reply.h"
#include "translator/tests/translator_fixture.h"

namespace marquent {
namespace {

using simnet::Fault;
using snmp::Oid;
using snmp::Value;
using ::testing::ElementsAre;
using Status = XltrStatus;
using Type = FieldType;

class WalkTest : public SimulatedTranslator {
protected:
    inline static const Oid kColumn = kLab + 1;

    // Each row's value is its last sub-identifier. Another object follows the table.
    void SetRows(const std::vector<Oid>& instances) {
        // Removing the whole subtree also takes away the second columns that an earlier case has
        // set, not just kColumn.
        device.Remove(kLab);
        // Only the last part counts, modulo 100: {10, 5} stores 5 and {4000000003} stores 3.
        for (const Oid& instance : instances)
            device.Set(kColumn + instance, Value::Integer(instance[instance.size() - 1] % 100));
        // Sorts after columns 1 and 2 but before columns 10 and 11. A request past the last row is
        // therefore still answered, while one for column 10 meets the end of the view.
        device.Set(kLab + Oid{9, 0}, Value::Text("after"));
        // Tests index and count the requests from zero, so this has to come before the Ask that
        // they look at.
        network.ClearRequests();
    }

    // One-byte rows; the index fields start at 2.
    static TemplateBuilder Column(RequestKind kind) {
        return TemplateBuilder(kind, 64).RowCount({0, 2}, 1).Column(kColumn, Type::Integer, {0, 1});
    }
    static TemplateBuilder Plain() {
        return Column(RequestKind::Walk).Index(Type::Integer, {2, 2});
    }

    // From a.b to c.d, given as "aabbccdd".
    static BlockSpec Range(const std::string& bounds, WORD capacity = 256) {
        // The bounds follow the two bytes of the row count. "0a050aff" puts 10 and 5 into bytes 2
        // and 3 and 10 and 255 into bytes 4 and 5, which is the range from 10.5 to 10.255.
        return {.layout = Column(RequestKind::RangeWalk)
                              .Index(Type::Integer, {2, 1})
                              .Index(Type::Integer, {3, 1})
                              .UpperBound(Type::Integer, {4, 1})
                              .UpperBound(Type::Integer, {5, 1}),
                .prefix = "0000" + bounds,
                .capacity = capacity};
    }

    // "status: values"
    static std::string Summary(const Returned& block, size_t rowSize = 1) {
        // rowSize has to match the row size in the layout's RowCount, or the text shows too few or
        // too many bytes.
        return Format("%d: ", int(block.Status())) + block.Values(block.RowCount() * rowSize);
    }
};

TEST_F(WalkTest, EndsWhereTheColumnOrTheAgentsViewDoes) {
    SetRows({{1}, {2}, {3}});
    const Returned whole = Ask({Plain()});
    EXPECT_EQ(Summary(whole), "0: 010203");
    // Three rows take four requests. The one after row 3 is answered with the object under kLab +
    // 9, which lies outside the column and so ends the walk.
    EXPECT_THAT(AskedBelow(kColumn), ElementsAre("0", "1", "2", "3"));
    EXPECT_EQ(whole.header.errorIndex, 0);

    // A table that ends with the agent's view has lost nothing.
    device.Remove(kLab + 9);
    const Returned atEndOfView = Ask({.layout = Plain(), .adjust = [](auto& h) { h.hasData = 0; }});
    EXPECT_EQ(Summary(atEndOfView), "0: 010203");
    EXPECT_EQ(atEndOfView.header.errorIndex, 0);

    // With nothing left below kLab the very first request meets the end of the view, which gives
    // 52. An empty column that another object follows gives 0 instead.
    device.Remove(kLab);
    EXPECT_EQ(Summary(Ask({Plain()})), "52: ");
}

TEST_F(WalkTest, AFullBlockGoesOnAfterItsLastRowOrInARangeWalkWithIt) {
    SetRows({{1}, {2}, {3}});
    // Three bytes of capacity yield two one-byte rows here, not three.
    EXPECT_EQ(Summary(Ask({.layout = Plain(), .capacity = 3})), "58: 0102");
    // The returned block is submitted again as it is. Its index field still holds row 2, so the
    // walk resumes with row 3.
    EXPECT_EQ(Summary(Submit(last.Release())), "0: 03");

    SetRows({{1, 1}, {1, 2}, {1, 3}});
    EXPECT_EQ(Summary(Ask(Range("0000ffff", 3))), "58: 0102");
    // The last row, 1.2, has become the lower bound, and a range includes its bounds. The second
    // block thus starts with 02 again and is full after 03.
    EXPECT_EQ(Summary(Submit(last.Release())), "58: 0203");
}

// A row takes four bytes and the area has three. A full block may therefore hold no row at all,
// and the row count has to be looked at as well as the status.
TEST_F(WalkTest, AValueAreaSmallerThanARowIsFullAtOnce) {
    SetRows({{1}, {2}});
    const Returned block = Ask({.layout = TemplateBuilder(RequestKind::Walk, 64)
                                              .RowCount({0, 2}, 4)
                                              .Column(kColumn, Type::Integer, {0, 4})
                                              .Index(Type::Integer, {2, 2}),
                                .capacity = 3});
    EXPECT_EQ(block.Status(), Status::BlockFull);
    EXPECT_EQ(block.RowCount(), 0U);
}

// The block is made for 3 bytes, then its header claims 1000. The result must equal that of a true
// capacity of 3, so the header alone may not decide how much is written.
TEST_F(WalkTest, ABlockSmallerThanItsCapacityIsNotOverrun) {
    SetRows({{1}, {2}, {3}});
    EXPECT_EQ(Summary(Ask({.layout = Plain(),
                           .capacity = 3,
                           .adjust = [](auto& header) { header.valueCapacity = 1000; }})),
              "58: 0102");
}

// An agent answers with the first instance after the one asked, so the lower bound is lowered:
// 10.5 is asked as 10.4. The last part of 10.0 cannot go below zero, so plain 10 is asked, which
// sorts just before it. The last case runs from 11.0 down to 10.255 and is refused with 47 before
// a request goes out.
TEST_F(WalkTest, ARangeIncludesBothBounds) {
    const struct {
        const char* bounds;
        const char* firstAsked;
        const char* result;
    } cases[] = {{"0a050a05", "10.4", "0: 05"},
                 {"0a000aff", "10", "0: 000506"},
                 {"0a060b07", "10.5", "0: 0607"},
                 {"0b000aff", nullptr, "47: "}};
    for (const auto& c : cases) {
        // Set up in each round because it also clears the requests, which the check for an empty
        // list relies on.
        SetRows({{9, 9}, {10, 0}, {10, 5}, {10, 6}, {11, 7}, {12, 1}});
        EXPECT_EQ(Summary(Ask(Range(c.bounds))), c.result);
        if (c.firstAsked)
            EXPECT_EQ(AskedBelow(kColumn).at(0), c.firstAsked);
        else
            EXPECT_TRUE(network.Requests().empty());
    }
}

// A column beyond the end of the agent's view drops out at the first step, which is then asked
// again, still lowered, so that the row at the lower bound is not lost.
TEST_F(WalkTest, ARangeWalkThatLosesAColumnAtItsFirstStepStartsAtItsLowerBound) {
    // The two lower bounds are lowered in different ways: 10.5 becomes 10.4, but 10.0 becomes
    // plain 10.
    for (const char* bounds : {"0a050aff", "0a000aff"}) {
        SCOPED_TRACE(bounds);
        SetRows({{9, 9}, {10, 5}, {10, 6}, {11, 7}});
        const Returned block = Ask({.layout = TemplateBuilder(RequestKind::RangeWalk, 64)
                                                  .RowCount({0, 2}, 2)
                                                  .Column(kColumn, Type::Integer, {0, 1})
                                                  .Index(Type::Integer, {2, 1})
                                                  .Index(Type::Integer, {3, 1})
                                                  .UpperBound(Type::Integer, {4, 1})
                                                  .UpperBound(Type::Integer, {5, 1})
                                                  .SameRow(kLab + 10, Type::Integer, {1, 1}),
                                    .prefix = std::string("0000") + bounds});
        EXPECT_EQ(Summary(block, 2), "0: 05000600");
        const std::string first = bounds == std::string("0a050aff") ? "10.4" : "10";
        // The first step goes out twice, with and without the lost column. The last request, after
        // 10.6, brings 11.7, which is past the upper bound.
        EXPECT_THAT(AskedBelow(kColumn), ElementsAre(first, first, "10.5", "10.6"));
        // Holes count the columns from 0 and errorIndex counts the bindings from 1, so 1 here and
        // 2 below mean the same column.
        EXPECT_EQ(MibReplyView(last.Handle()).ColumnsWithHoles(), std::vector<size_t>{1});
        EXPECT_EQ(block.header.errorIndex, 2);
    }
}

// Requests 1 and 3 are lost and their repeats, 2 and 4, bring rows 10.5 and 10.6. Requests 5 and 6
// both go unanswered, which ends the walk with status 3 but keeps the two rows.
TEST_F(WalkTest, EachStepIsRepeatedOnceAndAsksTheSameAgain) {
    SetRows({{10, 5}, {10, 6}, {10, 7}});
    network.GetFaults().Fail(1, Fault::Drop);
    network.GetFaults().Fail(3, Fault::Drop);
    network.GetFaults().Fail(5, Fault::Outage);
    EXPECT_EQ(Summary(Ask(Range("0a050aff"))), "3: 0506");
    EXPECT_THAT(AskedBelow(kColumn), ElementsAre("10.4", "10.4", "10.5", "10.5", "10.6", "10.6"));
    // A repeat asks for the same name under a new id, so an answer to the earlier copy does not
    // match it.
    EXPECT_NE(network.Requests()[0].message.requestId, network.Requests()[1].message.requestId);
}

TEST_F(WalkTest, OneThatDoesNotAdvanceEndsAndKeepsItsRows) {
    SetRows({{1}, {2}, {3}});
    network.GetFaults().Fail(3, Fault::NotAdvancing);
    EXPECT_EQ(Summary(Ask({Plain()})), "34: 0102");

    // The third answer names row 1 again, although row 2 was the one asked from.
    network.GetFaults().Alter(3, [](snmp::Message& m) { m.bindings[0].name = kColumn + 1; });
    EXPECT_EQ(Summary(Ask({Plain()})), "34: 0102");

    network.GetFaults().Fail(2, Fault::NoBindings);
    EXPECT_EQ(Summary(Ask({Plain()})), "34: 01");

    // 65602 is 65536 + 66, more than two bytes can hold. Its row is still kept, with the value
    // 65602 % 100 = 2, and the walk ends before 65603.
    SetRows({{1}, {65602}, {65603}});  // too large for the index field
    EXPECT_EQ(Summary(Ask({Plain()})), "34: 0102");

    // The single field has room for the 1 of 1.4 only, and a request after plain 1 would bring 1.4
    // again.
    SetRows({{1, 4}, {1, 5}});  // more parts than the template has
    EXPECT_EQ(Summary(Ask({Plain()})), "34: 04");
}

// Where an index does not suit its field, the walk keeps the rows before it and the status tells
// the reason. In "6: 01" the index 256 does not fit one byte, and in "30: 01" it is no octet of a
// MAC address.
TEST_F(WalkTest, FollowsEveryShapeOfIndex) {
    const auto walk = [] { return Column(RequestKind::Walk); };
    // In the second case the address takes the last four parts, which leaves 7 and then 7.11 for
    // the text. A counted index begins with its length, as in 2.9.2; an implied one has none.
    const struct {
        TemplateBuilder layout;
        std::vector<Oid> rows;
        const char* result;
    } cases[] = {
        {walk().Index(Type::Text, {2, 40}), {{1}, {1, 2}, {4000000003}}, "0: 010203"},
        {walk().Index(Type::Text, {2, 40}).Index(Type::Address, {42, 11}),
         {{7, 10, 0, 0, 1}, {7, 11, 10, 0, 0, 2}},
         "0: 0102"},
        {walk().Index(Type::CountedOctets, {2, 8}), {{1, 1}, {2, 9, 2}}, "0: 0102"},
        {walk().Index(Type::ImpliedOctets, {2, 8}), {{9, 1}, {9, 1, 2}, {10, 3}}, "0: 010203"},
        {walk().Index(Type::Oid, {2, 2}), {{500, 1}, {65536, 2}}, "5: 01"},
        {walk().Index(Type::Mac, {2, 6}), {{1, 1, 1, 1, 1, 1}, {2, 256, 1, 1, 1, 2}}, "30: 01"},
        {walk().Index(Type::Octets, {2, 2}), {{1, 1}, {2}}, "103: 01"},
        {walk().Index(Type::Integer, {2, 1}), {{1}, {256}}, "6: 01"},
        {walk().Index(Type::Text, {2, 8}), {{1}, {1, 2, 3}}, "7: 01"},
        {walk().Index(Type::CountedOctets, {2, 2}), {{1, 1}, {2, 9, 2}}, "7: 01"},
    };
    for (const auto& c : cases) {
        SetRows(c.rows);
        EXPECT_EQ(Summary(Ask({c.layout})), c.result) << c.rows.back();
    }
}

// After row 1 the first column answers with row 2 but the second with row 3. That value belongs to
// another row, so row 2 becomes 02 00 and 0x33 appears only in row 3.
TEST_F(WalkTest, AHoleIsNotFilledFromTheNextRow) {
    SetRows({{1}, {2}, {3}});
    device.Set(kLab + Oid{2, 1}, Value::Integer(0x11));
    device.Set(kLab + Oid{2, 3}, Value::Integer(0x33));
    const Returned block = Ask({TemplateBuilder(RequestKind::Walk, 4)
                                    .RowCount({0, 2}, 2)
                                    .Column(kColumn, Type::Integer, {0, 1})
                                    .Index(Type::Integer, {2, 2})
                                    .SameRow(kLab + 2, Type::Integer, {1, 1})});
    EXPECT_EQ(Summary(block, 2), "0: 011102000333");
}

// The lowest index among the answers makes the next row. In the third case the columns answer 3
// and 2 after row 1, so row 2 becomes 00 22 and row 3 follows as 03 33.
TEST_F(WalkTest, AColumnThatTheAgentLacksLeavesHolesAndTheWalkGoesOn) {
    const Oid second = kLab + 2;
    const struct {
        std::vector<Oid> first;
        std::vector<Oid> second;
        const char* result;
        std::vector<size_t> withHoles;
    } cases[] = {
        {{{1}, {2}, {3}}, {}, "0: 010002000300", {1}},
        {{}, {{1}, {2}, {3}}, "0: 001100220033", {0}},
        {{{1}, {3}}, {{1}, {2}, {3}}, "0: 011100220333", {0}},
        {{{1}, {2}}, {{1}}, "0: 01110200", {1}},
        {{}, {}, "0: ", {}},
    };
    for (const auto& c : cases) {
        SetRows(c.first);
        for (const Oid& instance : c.second)
            device.Set(second + instance, Value::Integer(0x11 * int(instance[0])));
        network.ClearRequests();
        const Returned block = Ask({TemplateBuilder(RequestKind::Walk, 4)
                                        .RowCount({0, 2}, 2)
                                        .Column(kColumn, Type::Integer, {0, 1})
                                        .Index(Type::Integer, {2, 2})
                                        .SameRow(second, Type::Integer, {1, 1})});
        EXPECT_EQ(Summary(block, 2), c.result) << c.result;
        EXPECT_EQ(MibReplyView(last.Handle()).ColumnsWithHoles(), c.withHoles) << c.result;
        // Every step asks both columns for the row after the last one.
        EXPECT_LE(network.Requests().size(), c.first.size() + c.second.size() + 1);
    }
}

TEST_F(WalkTest, AColumnBeyondTheEndOfTheAgentsViewIsAskedNoMore) {
    const auto walk = [&](const Oid& first, const Oid& second) {
        return Ask({TemplateBuilder(RequestKind::Walk, 4)
                        .RowCount({0, 2}, 2)
                        .Column(first, Type::Integer, {0, 1})
                        .Index(Type::Integer, {2, 2})
                        .SameRow(second, Type::Integer, {1, 1})});
    };
    SetRows({{1}, {2}, {3}});
    const Returned beyond = walk(kColumn, kLab + 10);
    EXPECT_EQ(Summary(beyond, 2), "0: 010002000300");
    EXPECT_EQ(MibReplyView(last.Handle()).ColumnsWithHoles(), std::vector<size_t>{1});
    EXPECT_EQ(beyond.header.errorIndex, 2);  // the binding that the rows lack
    // One request with both columns, its repeat without the lost one, then one after each of the
    // rows 1, 2 and 3.
    EXPECT_EQ(network.Requests().size(), 5U);
    EXPECT_EQ(network.Requests()[1].message.bindings.size(), 1U);

    SetRows({{1}, {2}});
    // The first column is the lost one here, so the index has to come from the second.
    EXPECT_EQ(Summary(walk(kLab + 10, kColumn), 2), "0: 00010002");
    EXPECT_EQ(Summary(walk(kLab + 10, kLab + 11), 2), "52: ");
}

TEST_F(WalkTest, TooManyRowsForTheCountFieldAreAFailure) {
    std::vector<Oid> rows;
    for (uint32_t row = 1; row <= 256; ++row)
        rows.push_back({row});
    SetRows(rows);
    const TemplateBuilder layout = TemplateBuilder(RequestKind::Walk, 4)
                                       .RowCount({0, 1}, 1)
                                       .Column(kColumn, Type::Integer, {0, 1})
                                       .Index(Type::Integer, {2, 2});
    EXPECT_EQ(Ask({.layout = layout, .capacity = 1000}).Status(), Status::CountTooLarge);
    // As 3 bytes yield two rows above, 257 yield 256. The block is then full just when the
    // one-byte count, which ends at 255, overflows, and the count's failure must win.
    EXPECT_EQ(Ask({.layout = layout, .capacity = 257}).Status(), Status::CountTooLarge);
}

TEST_F(WalkTest, PackedRecordsBecomeRows) {
    // A record is a two-byte number, which is its index, and an address. Rows have seven bytes.
    const auto walk = [&](RequestKind kind, const char* second, WORD capacity) {
        SetRows({});
        // Each value sits under the number of its last record, so 0x102 holds the records 0x101
        // and 0x102. In a row the number's low byte comes first: 0102 becomes 02 01.
        device.Set(kColumn + 0x102, Value::Octets(Hex("0101 0a000001 0102 0a000002")));
        device.Set(kColumn + 0x104, Value::Octets(Hex(second)));
        return Summary(Ask({.layout = TemplateBuilder(kind, 6)
                                          .RowCount({0, 2}, 7, 6)
                                          .Column(kColumn, Type::Octets, {})
                                          .Index(Type::Integer, {2, 2})
                                          .UpperBound(Type::Integer, {4, 2})
                                          .SubField(Type::PackedInteger, {0, 2}, 0, true)
                                          .SubField(Type::PackedAddress, {2, 4}, 2, false),
                            .prefix = "0000 0100 0301",
                            .capacity = capacity}),
                       7);
    };
    const char* two = "0103 0a000003 0104 0a000004";
    const std::string three = "0101010a0000010201010a0000020301010a000003";
    EXPECT_EQ(walk(RequestKind::PackedWalk, two, 99), "0: " + three + "0401010a000004");
    // The prefix sets the start to 1 and the upper bound to 0x103, low byte first. The range thus
    // ends between two records of the same value, while the plain walk above ignores the bound.
    EXPECT_EQ(walk(RequestKind::PackedRangeWalk, two, 99), "0: " + three);
    // Four rows need 4 * 7 = 28 bytes, so 27 hold three.
    EXPECT_EQ(walk(RequestKind::PackedWalk, two, 27), "58: " + three);
    // The single byte at the end is no whole record; the three rows before it are kept.
    EXPECT_EQ(walk(RequestKind::PackedWalk, "0103 0a000003 01", 99), "4: " + three);
    // The last record, 0x103, lies before the instance 0x104 that holds it, so a request after
    // that record brings the same value again.
    EXPECT_EQ(walk(RequestKind::PackedWalk, "0103 0a000003", 99), "34: " + three);
}

}  // namespace
}  // namespace marquent
