// The kinds of seed and segment.
#include <set>

#include "host/objgate/profiles.h"
#include "meshmap/tests/meshmap_fixture.h"

namespace marquent::meshmap {
namespace {

using SeedTest = MeshmapTest;

TEST_F(SeedTest, MapsAnEthernetSegment) {
    // The demo's own settings are put in place before the map is started, since the expected lines
    // belong to them.
    WriteFile("RINGDESK.INI", *ReadFile((DataDirectory() / "demo/site/RINGDESK.INI").string()));
    const NodeTopology topology = Map("127.0.30.1");
    EXPECT_EQ(HeaderLine(topology),
              "type 2 ring 0 speed 0 backplane 0 interface 1 slot 1 addresses 2");
    ASSERT_THAT(
        Lines(topology),
        ElementsAre("node 0101@0001 1/1/0 + 127.0.30.101",
                    "node 0102@0001 1/2/0 + 127.0.30.102 0000001e:020000300102",
                    "node 0103@0001 1/5/0 -", "module 0001@0001 1/0/0 ? 127.0.30.1",
                    "node 0201@0002 1/3/0 +", "node 0202@0002 2/7/0 +",
                    "module 0002@0002 1/0/0 ? 127.0.30.2", "node 0301@0003 3/4/1 + 127.0.30.131",
                    "node 0302@0003 3/9/1 + 127.0.30.132", "module 0003@0003 2/0/0 ? 127.0.30.3"));

    // The last record is that of module 3, the only chassis module here. The reference points into
    // topology, which must outlive it.
    const NodeRecord& chassis = topology.nodes.back().record;
    const ModuleIdentity& identity = chassis.identity;
    EXPECT_EQ(identity.sysObjectId.ToString(), "1.3.6.1.4.1.32473.3.9.871");
    EXPECT_EQ(identity.chassisType.ToString(), "1.3.6.1.4.1.32473.3.2.20.1");
    EXPECT_EQ(identity.componentType.ToString(), "1.3.6.1.4.1.32473.3.2.21.1");
    EXPECT_STREQ(identity.serialNumber, "A17");
    EXPECT_EQ(+identity.agentId, DatabaseIdOf("JM871:1.0"));
    EXPECT_EQ(+identity.vendorId, DatabaseIdOf("Example"));
    EXPECT_EQ(+identity.deviceId, DatabaseIdOf("Multi-Segment Module"));
    EXPECT_EQ(chassis.attachmentPoint, 1);
    EXPECT_EQ(+chassis.encodeFactor, 1);
    // The first record is a station, and the identity of a module must not be filled in for it.
    EXPECT_TRUE(topology.nodes.front().record.identity.sysObjectId.IsEmpty());
}

TEST_F(SeedTest, MapsATokenRingInRingOrder) {
    const NodeTopology topology = Map("127.0.31.1");
    EXPECT_EQ(HeaderLine(topology),
              "type 3 ring 31 speed 16 backplane 0 interface 1 slot 1 addresses 1");
    // The records follow the ring, so a module stands at its own place in it and not after its
    // nodes. The last station was claimed by no module, hence "@0000" and no slot or port.
    EXPECT_THAT(Lines(topology),
                ElementsAre("module 0001@0001 1/0/0 ? 127.0.31.1", "node 0102@0001 2/1/0 +",
                            "node 0101@0001 2/4/0 +", "module 0002@0002 1/0/0 ? 127.0.31.2",
                            "node 0201@0002 3/6/0 + 127.0.31.121", "node 0901@0000 0/0/0 ?"));
}

// Module 2 is in slot 5 with chassis 0x21 and backplane 0x22, module 3 is on another segment, and
// the entry of module 4 is cut short. Module 2 is of no known kind, so nothing replaces its slot.
TEST_F(SeedTest, ReadsEachLayoutOfPackedEntries) {
    // The bytes ee are filler and must not show up in the result. In the first layout an entry
    // takes 19 bytes and the last one has 18. Where an entry starts with the address of a seed,
    // one that names another seed is skipped, even though it is marked as local.
    const struct {
        std::string seed;
        std::string table;
        std::string entries;
    } cases[] = {
        {Hub(1, 310), "meshQvEnetModules",
         "0506:7f002003:020000000003:21:22:02:eeeeeeee:"
         "0506:7f002002:020000000002:21:22:01:eeeeeeee:"
         "0506:7f002004:020000000004:21:22:01:eeeeee"},
        {Chassis(1, 810, 1, 1), "meshJwEnetModules",
         "7f002001:0506:7f002003:020000000003:21:22:02:eeeeeeee:"
         "7f002009:0506:7f002003:020000000003:21:22:01:eeeeeeee:"
         "7f002001:0506:7f002002:020000000002:21:22:01:eeeeeeee:"
         "7f002001:0506:7f002004"},
        {Chassis(1, 870, 1, 1), "meshJwSegmentModules",
         "0506:7f002003:eeeeee:020000000003:21:22:00:ee:"
         "0506:7f002002:eeeeee:020000000002:21:22:01:ee:05"},
        {Hub(1, 510), "meshQvRingModules",
         "7f002002:020000000002:eeeeee:21:eeeeee:22:eeeeee:05:eeeeeeee:7f002004"},
        {Chassis(1, 850, 1, 1), "meshJwRingModules",
         "7f002009:7f002003:020000000003:eeeeee:21:eeeeee:22:eeeeee:05:eeeeeeee:"
         "7f002001:7f002002:020000000002:eeeeee:21:eeeeee:22:eeeeee:05:eeeeeeee:7f"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.table);
        // Each case reuses the address of module 1, so the devices of the case before have to go
        // first.
        network.RemoveDevices();
        network.Load(each.seed + each.table + ".1.1 string " + each.entries + "\nend\n" +
                     Hub(2, 999) + "end");
        const NodeTopology topology = Map();
        ASSERT_THAT(Lines(topology), ElementsAre("module 0002@0002 5/0/0 ? 127.0.32.2"));
        EXPECT_EQ(topology.nodes[0].record.identity.chassisCode, 0x21);
        EXPECT_EQ(topology.nodes[0].record.identity.backplaneCode, 0x22);
    }
}

// The seed is in slot 3 on interface 2, which the station rows write as 103002. Only rows with
// that number belong to its ring.
TEST_F(SeedTest, TakesOnlyTheStationsOfAChassisModulesOwnRing) {
    network.Load(Chassis(1, 850, 3, 2) + R"(
        meshJwRings.1.1 string 7f002001:7f002002:00000009:eeeeeeeeeeee:0004
        meshJwRings.1.2 string 7f002002:7f002001:00010203:eeeeeeeeeeee:0010
        meshJwRingModules.1.1 string 7f002001:7f002001:020000000001:0000000000000000000000:03:00000000
        table meshJwAttachments
            row 3 2 6
        end
        table meshJwStations
            row 103001 020000000a01 020000000001 2   # another interface
            row 102002 020000000a02 020000000001 2   # another slot
            row 103002 020000000001 020000000a05 2
            row 103002 020000000a03 020000000001 3   # has left
            row 103002 020000000a04 020000000001 4   # not in the ring poll
            row 103002 020000000a05 020000000a04 2
        end
    end)");
    const NodeTopology topology = Map();
    // The ring comes from the second value, which names the seed in its second field: the low 16
    // bits of 00010203 are 0x0203 = 515, and the speed 0010 is 16. Backplane 6 is the attachment
    // of slot 3, interface 2.
    EXPECT_EQ(HeaderLine(topology),
              "type 3 ring 515 speed 16 backplane 6 interface 2 slot 3 addresses 1");
    // From the seed, the next station is the one that names it as its upstream neighbour: 0a04, as
    // 0a03 has left. Then comes 0a05, which names 0a04, and the seed names 0a05, which closes the
    // ring.
    ASSERT_THAT(Lines(topology), ElementsAre("module 0001@0001 3/0/0 ? 127.0.32.1",
                                             "node 0a04@0000 0/0/0 ?", "node 0a05@0000 0/0/0 ?"));
    EXPECT_EQ(topology.nodes[0].record.attachmentPoint, 0);
}

TEST_F(SeedTest, ARingThatDoesNotCloseEndsWhereItBreaks) {
    // Module 2 followed 0101 and now names a neighbour that is not in the ring. Nothing names 0101
    // any more, so the order ends there.
    network.Extend("127.0.31.1", "table meshQvStations\n row 020000310002 02000031ffff\n end");
    EXPECT_THAT(Lines(Map("127.0.31.1")),
                ElementsAre("module 0001@0001 1/0/0 ? 127.0.31.1", "node 0102@0001 2/1/0 +",
                            "node 0101@0001 2/4/0 +"));

    // The fourth row repeats the second station, and leads back into the middle of the ring.
    network.Extend("127.0.31.1", R"(
        meshQvStations.1.2.0.0.49.0.2 mac 020000310102
        meshQvStations.2.2.0.0.49.0.2 mac 020000310101)");
    // The repeated station makes the fourth record. Its successor is 0101, which was already
    // passed, so following the neighbours further would never end.
    EXPECT_EQ(Map("127.0.31.1").nodes.size(), 4U);
}

TEST_F(SeedTest, ASeedWithoutTopologyTablesDescribesItself) {
    network.Load(Hub(1, 410) + R"(
        meshQv.1.4.0 integer 77
        meshQv.1.5.0 integer 4
        table meshQvStations
            row 020000000001 020000000a01
            row 020000000a01 020000000001
        end
    end)");
    // Ring number 77 and speed 4 come from the two plain objects, and the order from the station
    // table.
    const NodeTopology topology = Map();
    EXPECT_EQ(HeaderLine(topology),
              "type 3 ring 77 speed 4 backplane 0 interface 1 slot 1 addresses 1");
    ASSERT_THAT(Lines(topology),
                ElementsAre("module 0001@0001 1/0/0 ? 127.0.32.1", "node 0a01@0000 0/0/0 ?"));
    EXPECT_EQ(topology.nodes[0].record.identity.chassisCode, 7);
    EXPECT_EQ(topology.nodes[0].record.identity.backplaneCode, 2);
}

TEST_F(SeedTest, ASeedOverIpxIsNotAskedForItsNeighbours) {
    SetHostSetting("Protocols", "IP,IPX");
    SetHostSetting("IpxGateway", "127.0.31.1");
    network.Extend("127.0.30.1", "ipx 0000001e:020000300001");
    // The same device gives ten records when it is reached over IP. Here only its own record is
    // expected.
    EXPECT_THAT(Lines(Map("0000001e:020000300001")),
                ElementsAre("module 0001@0001 1/0/0 ? 0000001e:020000300001"));
}

TEST_F(SeedTest, ASeedThatListsNobodyIsWalkedAlone) {
    network.Load(Hub(1, 317) + "table meshQvNodes\n row 1 4 020000000a01 2\n end\n end");
    // No list says which module the seed is, so its number is 0000, but its node table is still
    // read.
    EXPECT_THAT(Lines(Map()),
                ElementsAre("node 0a01@0000 1/4/0 +", "module 0000@0000 1/0/0 ? 127.0.32.1"));
}

TEST_F(SeedTest, LeavesOutTheModulesOfTheSeedsOtherSegments) {
    const std::string entries = SegmentEntry({1}) + SegmentEntry({2, 4, 1}) +
                                SegmentEntry({3, 4, 2}) + SegmentEntry({4, 4, 1, 35});
    network.Load(Chassis(1, 870, 2, 3) + "meshJwSegmentModules.1.1 string " + entries + "\nend\n" +
                 Hub(2, 317) + "end\n" + Hub(3, 317) + "end\n" + Hub(4, 317) + "end");
    AddRows(1, "meshJwAttachments", "row 4 1 5\n row 4 2 6");
    // Without a row for slot 2, interface 3 there is nothing to compare the others with, so no
    // module may be dropped.
    EXPECT_EQ(Map().nodes.size(), 4U) << "the seed's own attachment is not known";

    AddRows(1, "meshJwAttachments", "row 2 3 5");
    const NodeTopology topology = Map();
    EXPECT_EQ(topology.header.backplane, 5);
    // The seed is on segment 5. Module 2, at slot 4, interface 1, is on 5 as well, and module 3,
    // at interface 2, is on 6. Module 4 has the same place as module 2 and differs in its fourth
    // field, 35, which keeps it out.
    EXPECT_THAT(Lines(topology), ElementsAre("module 0001@0001 2/0/0 ? 127.0.32.1",
                                             "module 0002@0002 1/0/0 ? 127.0.32.2"));
}

TEST_F(SeedTest, HandsBackZeroWhenTheSeedIsOfNoUse) {
    // A seed that lacks its list still gives a map, as shown above. A list or station table that
    // is there but has values too short or of the wrong type does not.
    const std::string cases[] = {
        Hub(1, 310) + "silent",
        Hub(1, 999),
        Hub(1, 310) + "remove meshQv.1.1",
        Hub(1, 310) + "meshQvEnetModules.1.1 string 0102030405",
        Hub(1, 310) + "meshQvEnetModules.1.1 integer 5",
        Chassis(1, 810, 1, 1) + "remove mib2.4.20",
        Hub(1, 510) +
            "meshQvStations.1.2.0.0.0.0.1 integer 5\n meshQvStations.2.2.0.0.0.0.1 integer 5",
    };
    for (const std::string& seed : cases) {
        network.RemoveDevices();
        network.Load(seed + "\nend");
        EXPECT_FALSE(TryMap(Ip(1))) << seed;
    }
}

// A block holds 29 values of packed entries, and a value as many entries as an answer has room for.
TEST_F(SeedTest, TakesEachEntryOfAContinuedTableOnce) {
    const struct {
        int modules;
        // 28, 29 and 30 lie around the end of the first block, and 58 fills two exactly. The last
        // two put many entries into each value, so that a value has to be split correctly.
        int perValue;
    } cases[] = {{28, 1}, {29, 1}, {30, 1}, {58, 1}, {80, 80}, {300, 100}};
    for (const auto& [modules, perValue] : cases) {
        SCOPED_TRACE(modules);
        std::string seed = Hub(1, 317);
        std::string others;
        for (int n = 1; n <= modules; ++n) {
            // A new value starts at every perValue-th module and is numbered by its first one: 300
            // and 100 give instances 1, 101 and 201.
            if ((n - 1) % perValue == 0)
                seed += Format("\nmeshQvEnetModules.1.%d string ", n);
            seed += HubEntry({n});
            others += n == 1 ? "" : Hub(n, 317) + "end\n";
        }
        network.RemoveDevices();
        network.Load(seed + "\nend\n" + others);
        const NodeTopology topology = Map();
        const std::vector<std::string> lines = Lines(topology);
        const int taken = std::min(modules, static_cast<int>(kMeshmapMaxModules));
        EXPECT_EQ(std::ssize(lines), taken);
        EXPECT_EQ(std::ssize(std::set(lines.begin(), lines.end())), taken);
        // This is zero as long as the list is within the limit, so a shortened result is always
        // reported as such.
        EXPECT_EQ(topology.entriesLeftOut, modules - taken);
    }
}

// The value that begins with module 288 leads with two entries of another segment. With 287 records
// taken, only those two of it are looked at; then the first two of the last value.
TEST_F(SeedTest, KeepsToItsLimitsOnALargeSegmentAndSaysSo) {
    LoadLargeSegment(network, 300, 1);
    network.Extend(
        Ip(1), "meshQvEnetModules.1.288 string " + HubEntry({.module = 288, .local = false}) +
                   HubEntry({.module = 289, .local = false}) + HubEntry({290}) + HubEntry({291}) +
                   HubEntry({292}) + HubEntry({293}) + HubEntry({294}));
    // Each module's first answer from its node table is lost, so its walk is out while the next
    // modules are identified, until the tag list is full.
    const snmp::Oid nodes = network.Resolve("meshQvNodes");
    for (int n = 1; n <= 300; ++n) {
        // Every handler owns its copy of lost. exchange returns the old value, so the first answer
        // is dropped and the following ones pass.
        network.DeviceAt(Ip(n)).OnAnswer([&nodes, lost = false](const snmp::Message& request,
                                                                snmp::Message&) mutable {
            return !request.bindings.front().name.StartsWith(nodes) || std::exchange(lost, true);
        });
    }
    // The run is started by hand, because the open requests have to be sampled while it is going
    // on.
    const HTASK server = Start("-n" + Ip(1));
    size_t mostOpen = 0;
    RunUntil(
        [&] {
            mostOpen = std::max(mostOpen, OpenRequests(server));
            return !client.messages.empty();
        },
        std::chrono::minutes(10));
    EXPECT_EQ(mostOpen, 20U) << "four modules with five requests each";

    ASSERT_EQ(client.messages.size(), 1U);
    {
        const LockedBlock header(HGLOBAL(LOWORD(client.messages.front().lParam)));
        const auto blocks = header.Array<Unaligned<HGLOBAL>>(12, 2);
        ASSERT_EQ(blocks.size(), 2U);
        // A block holds 327 records of 200 bytes, 65,400 in all; one more would pass 65,535. The
        // 289 modules have a node and a module record each, so 578 - 327 = 251 are left for the
        // second block.
        EXPECT_EQ(GlobalSize(blocks[0]), 327U * 200);
        EXPECT_EQ(GlobalSize(blocks[1]), (2U * 289 - 327) * 200);
    }
    const NodeTopology topology = Finish(server).value();
    const std::vector<std::string> lines = Lines(topology);
    EXPECT_EQ(lines.back(), "module 0128@0128 1/0/0 ? 127.0.33.40");
    EXPECT_EQ(std::ranges::count(lines, "module 0122@0122 1/0/0 ? 127.0.33.34"), 0);
    // Modules 290 to 294 are five and 297 to 300 are four. Module 296, which is 0128 in hex, is
    // the last one taken.
    EXPECT_EQ(topology.entriesLeftOut, 9);
    EXPECT_THAT(topology.lostModules, IsEmpty());
}

}  // namespace
}  // namespace marquent::meshmap
