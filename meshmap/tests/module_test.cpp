// The walk of a module, and what is made of its rows.
#include <set>

#include "meshmap/tests/meshmap_fixture.h"
#include "testing/watched_network.h"

namespace marquent::meshmap {
namespace {

// "address loss" for each module that the result names as read in part.
std::vector<std::string> Losses(const NodeTopology& topology) {
    std::vector<std::string> losses;
    // The loss is written as the number of its enumerator, so each entry reads as the module's
    // address, a space and a digit. An empty vector means that no module was named.
    for (const LostModule& lost : topology.lostModules)
        losses.push_back(vNetAddrToText(lost.address) + " " +
                         std::to_string(static_cast<int>(lost.loss)));
    return losses;
}

// "address object" for each column that the result names as not given in every row.
std::vector<std::string> Missing(const NodeTopology& topology) {
    std::vector<std::string> missing;
    for (const MissingColumn& column : topology.missingColumns)
        missing.push_back(vNetAddrToText(column.address) + " " +
                          std::string(TextOf(column.object)));
    return missing;
}

// The first step of a walk asks for its first column at an index of zeros.
bool IsWalkStart(const snmp::Oid& name, const snmp::Oid& table) {
    // The arc right after the table is the column, and its value is not checked. At least one
    // index arc must follow it: table.1 alone is no start, table.1.0.0 and table.2.0.0 are, and
    // table.1.0.5 is not, since a later step carries the index of a row.
    if (!name.StartsWith(table) || name.size() <= table.size() + 1)
        return false;
    for (size_t i = table.size() + 1; i < name.size(); ++i) {
        if (name[i] != 0)
            return false;
    }
    return true;
}

// Tests call List first, then Add for the other devices and AddRows for further rows, and Map
// last. Both helpers here write the closing "end" of the device, so the text given to Add must
// close its own tables but leave the device open.
class ModuleTest : public MeshmapTest {
protected:
    // Module 1 becomes the seed, and lists these.
    void List(const std::vector<Listing>& modules) {
        // All entries are joined into the single value at instance 1.1, in the order of the
        // vector. A test that needs a second value, or entries that repeat, extends module 1
        // afterwards.
        std::string entries;
        for (const Listing& module : modules)
            entries += HubEntry(module);
        network.Load(Hub(1, 318) + "meshQvEnetModules.1.1 string " + entries + "\nend");
    }
    void Add(const std::string& device) { network.Load(device + "\nend"); }
};

// Modules 2 to 5 carry the same three tables, so a difference between their rows can only come
// from the kind of walk that the settings choose for their agent.
TEST_F(ModuleTest, AsksEachKindOfAgentForItsOwnTables) {
    WriteFile("MESHMAP.INI", R"(
        [Agent Plans]
        QE318:*.*=1,0,2
        [Walk Kinds]
        QE310:*.*=1
        QE310:5.1=3
        QE311:*.*=13
        QE312:*.*=20)");
    List({{2}, {3}, {4}, {5, 9}});
    // The node 0a01 is in the first table and its IP address in the second, while 0a02 is only in
    // the third. The rows of the result therefore tell which tables were read.
    const std::string tables = R"(
        table meshQvNodes
            row 1 1 020000000a01 2
        end
        table meshQvHosts
            row 020000000a01 2 7f000001 1
        end
        table meshZt.1.1
            columns integer integer mac
            index 1 2 3
            row 6 7 020000000a02
        end)";
    Add(Hub(2, 310, "5.1") + tables);
    Add(Hub(3, 310, "5.2") + tables);
    Add(Hub(4, 311) + tables);
    Add(Hub(5, 312) + tables);
    // The entry for version 5.1 wins over the one for any version: module 2 shows the host's
    // address and module 3, of version 5.2, does not. Module 4 yields the node of the third table
    // and has slot 0. Module 5 keeps slot 9, which only its list entry gives.
    EXPECT_THAT(
        Lines(Map()),
        ElementsAre("node 0a01@0002 1/1/0 + 127.0.0.1", "module 0002@0002 1/0/0 ? 127.0.32.2",
                    "node 0a01@0003 1/1/0 +", "module 0003@0003 1/0/0 ? 127.0.32.3",
                    "node 0a02@0004 6/7/0 +", "module 0004@0004 0/0/0 ? 127.0.32.4",
                    "node 0a01@0005 1/1/0 +", "module 0005@0005 9/0/0 ? 127.0.32.5"));
}

// Module 2 is identified as an agent that is no hub, and module 3 is ruled out by the fourth field
// of its entry. Modules 4 and 5 are both listed in slot 6: the silent one keeps that slot, while
// the one that answers without meshQv.1.1 ends with slot 0.
TEST_F(ModuleTest, LeavesOutWhatIsNoHubAndKeepsModulesThatFail) {
    WriteFile("profiles/site.profile", "agent Dune 1.0 vendor=V device=D oid=meshAgents.998\n");
    List({{1}, {2}, {3, 0, 0, 22}, {4, 6, 1}, {5, 6, 2}});
    // This table is being read while the silent module is waited for.
    AddRows(1, "meshQvNodes", "row 1 1 020000000a01 2");
    Add(Hub(2, 998));
    Add(Hub(3, 317));
    Add(Hub(4, 317) + "silent");
    Add(Hub(5, 317) + "remove meshQv.1.1");
    const NodeTopology topology = Map();
    EXPECT_THAT(
        Lines(topology),
        ElementsAre("node 0a01@0001 1/1/0 +", "module 0001@0001 1/0/0 ? 127.0.32.1",
                    "module 0004@0004 6/0/0 ? 127.0.32.4", "module 0005@0005 0/0/0 ? 127.0.32.5"));
    // The list entry alone rules out module 3, so not even a request to identify it may go out.
    EXPECT_THAT(network.RequestsTo(Ip(3)), IsEmpty());
    // An object that the agent does not have is an answer; silence is not.
    EXPECT_THAT(Losses(topology), ElementsAre("127.0.32.4 1"));
}

// The translator sends the first step of a walk twice itself. The seed's table of nodes answers
// neither the first time, and the module's table of hosts never answers: the seed is walked once
// more, the module is walked once more and named.
TEST_F(ModuleTest, WalksAModuleOnceMoreAfterALossAndThenNamesIt) {
    List({{1}, {2}});
    AddRows(1, "meshQvNodes", "row 1 1 020000000a01 2");
    Add(Hub(2, 310, "5.1") + "table meshQvNodes\n row 1 2 020000000a02 2\n end");
    const snmp::Oid nodes = network.Resolve("meshQvNodes");
    const snmp::Oid hosts = network.Resolve("meshQvHosts");
    int nodeWalks = 0;
    // The handler returns whether the answer is delivered. Because || stops early, nodeWalks
    // counts only requests for the node table: the first and second are dropped, the third and all
    // later ones are answered.
    network.DeviceAt(Ip(1)).OnAnswer([&](const snmp::Message& request, snmp::Message&) {
        return !request.bindings.front().name.StartsWith(nodes) || ++nodeWalks > 2;
    });
    network.DeviceAt(Ip(2)).OnAnswer([&](const snmp::Message& request, snmp::Message&) {
        return !request.bindings.front().name.StartsWith(hosts);
    });
    const NodeTopology topology = Map();
    EXPECT_THAT(Lines(topology),
                ElementsAre("node 0a01@0001 1/1/0 +", "module 0001@0001 1/0/0 ? 127.0.32.1",
                            "node 0a02@0002 1/2/0 +", "module 0002@0002 1/0/0 ? 127.0.32.2"));
    EXPECT_THAT(Losses(topology), ElementsAre("127.0.32.2 2"));
    // Counts the requests to one address that begin a walk of the table. Later steps carry a row's
    // index and are not counted.
    const auto starts = [&](const std::string& address, const snmp::Oid& table) {
        return std::ranges::count_if(network.RequestsTo(address), [&](const auto& request) {
            return IsWalkStart(request.message.bindings.front().name, table);
        });
    };
    // Two sendings of the first step are lost, and the first one of the repeated walk is answered,
    // which makes three.
    EXPECT_EQ(starts(Ip(1), nodes), 3) << "walked once more from the start";
    // Each of the two walks sends its first step twice without an answer, so 2 x 2 = 4. A fifth
    // would mean a third walk.
    EXPECT_EQ(starts(Ip(2), hosts), 4) << "and no more than that";
}

// The node table of module 2, which the seed heard in slot 5, stops answering after 3,600 of its
// 4,000 rows: for good, and the rest of the module with it; or until it is walked from its start
// once more.
TEST_F(ModuleTest, KeepsWhatAModuleGaveWhenATableBreaksOff) {
    // The list says slot 5, but the module itself gives slot 1. The expected last line has 1, so
    // what the agent says must replace the entry even when its tables break off later.
    List({{2, 5}});
    Add(Hub(2, 317) +
        "table meshQvNodes\n for P 1 16\n for N 1 250\n row 1 $P 02000002${P:x}${N:x} 2\n end\n"
        " end\n end");
    // The expected lines are built in table order, port by port: 16 x 250 = 4,000. Port 15 and
    // station 100, for example, give "node 0f64@0002 1/15/0 +".
    std::vector<std::string> rows;
    for (int port = 1; port <= 16; ++port) {
        for (int n = 1; n <= 250; ++n)
            rows.push_back(Format("node %02x%02x@0002 1/%d/0 +", port, n, port));
    }
    const std::string module = "module 0002@0002 1/0/0 ? 127.0.32.2";
    const snmp::Oid nodes = network.Resolve("meshQvNodes");
    for (const bool forGood : {true, false}) {
        SCOPED_TRACE(forGood ? "for good" : "once");
        size_t asked = 0;
        bool broken = false;
        // The variables asked and broken live outside the handler and span all walks of one pass.
        // Once broken, the for-good case also drops requests for other tables; the other case
        // answers those throughout.
        network.DeviceAt(Ip(2)).OnAnswer([&](const snmp::Message& request, snmp::Message&) {
            const snmp::Oid& name = request.bindings.front().name;
            if (!name.StartsWith(nodes))
                return !(broken && forGood);
            // The count is not reset when the table is walked again, so it equals 3600 just once
            // and the second walk runs through. The break is lifted only by a request that starts
            // at zeros, so continuing from the last row gets no answer.
            if (++asked == 3600)
                broken = true;
            else if (broken && !forGood && IsWalkStart(name, nodes))
                broken = false;
            return !broken;
        });
        const NodeTopology topology = Map();
        const std::vector<std::string> lines = Lines(topology);
        ASSERT_FALSE(lines.empty());
        // The module's own record comes after its nodes. It is checked here and then cut off, so
        // that kept holds node lines alone; the assertion before it keeps back() and end() - 1
        // valid.
        EXPECT_EQ(lines.back(), module) << "with the slot that it gave";
        const std::vector<std::string> kept(lines.begin(), lines.end() - 1);
        if (forGood) {
            // Those of the blocks that came whole.
            EXPECT_FALSE(kept.empty());
            EXPECT_LT(kept.size(), 3600U);
            // Compares only as many rows as were kept, so the result must be a prefix of the
            // table, without gaps or changes of order.
            EXPECT_TRUE(std::equal(kept.begin(), kept.end(), rows.begin())) << "its first rows";
            EXPECT_THAT(Losses(topology), ElementsAre("127.0.32.2 2"));
        } else {
            // The rows of the first walk must not stay beside those of the second. If they did,
            // the first 3,599 or so could appear twice and the vectors would differ.
            EXPECT_EQ(kept, rows);
            EXPECT_TRUE(topology.IsWhole());
        }
    }
}

// Module 3 is silent. While it is waited for, the tables of the modules before it are read.
TEST_F(ModuleTest, ReadsOtherModulesWhileASilentOneIsIdentified) {
    List({{1}, {2}, {3}});
    AddRows(1, "meshQvNodes", "row 1 1 020000000a01 2");
    Add(Hub(2, 317) + "table meshQvNodes\n row 1 2 020000000a02 2\n end");
    Add(Hub(3, 317) + "silent");
    const NodeTopology topology = Map();
    // Only the two nodes matter here, so the records of the modules are left open.
    EXPECT_THAT(Lines(topology),
                ::testing::IsSupersetOf({"node 0a01@0001 1/1/0 +", "node 0a02@0002 1/2/0 +"}));
    // This is the time of the last request sent to module 3, not the end of the wait for its
    // answer. Both other modules must have had their last request before it, which fails if their
    // tables are read only after module 3 is given up.
    const Instant givenUp = network.RequestsTo(Ip(3)).back().time;
    for (const int n : {1, 2})
        EXPECT_LT(network.RequestsTo(Ip(n)).back().time, givenUp) << Ip(n);
}

// The seed of a ring lacks the upstream neighbours of its stations. Then module 2 lacks a column of
// its node table, and module 3 has all of them.
TEST_F(ModuleTest, ShowsNoValueThatAnAgentDidNotGive) {
    // Without that column the order of the stations cannot be followed. A station that belongs to
    // no module would be shown with "@0000", so the absence of that text proves that none was
    // placed.
    network.Extend("127.0.31.1", "remove meshQvStations.2");
    const NodeTopology ring = Map("127.0.31.1");
    EXPECT_THAT(Missing(ring), ElementsAre("127.0.31.1 qvTrNodeEntUna"));
    EXPECT_THAT(Lines(ring), Not(::testing::Contains(HasSubstr("@0000"))))
        << "no station is placed in the ring";

    const std::string nodes =
        "table meshQvNodes\n row 1 1 020000000a01 2\n row 1 2 02000000"
        "0a02 3\n end\n";
    // The lines are those that module 2 still yields without the column. A row without slot, port
    // or address gives no node at all, while one without status stays and shows "?" in place of
    // "+" or "-".
    const struct {
        const char* column;
        const char* object;
        std::vector<std::string> lines;
    } cases[] = {
        {"1", "qvEnetShowNodesSlotIndex", {}},
        {"2", "qvEnetShowNodesPortIndex", {}},
        {"3", "qvEnetShowNodesMacAddress", {}},
        {"4", "qvEnetShowNodesStatus", {"node 0a01@0002 1/1/0 ?", "node 0a02@0002 1/2/0 ?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        network.RemoveDevices();
        List({{2}, {3}});
        // The remove line comes after the table in the text, because it takes the column out of
        // rows that are already defined. Module 3 has the same table intact, so a gap in one
        // module must not spill over to the next.
        Add(Hub(2, 317) + nodes + "remove meshQvNodes." + c.column);
        Add(Hub(3, 317) + nodes);
        std::vector<std::string> expected = c.lines;
        expected.insert(expected.end(),
                        {"module 0002@0002 1/0/0 ? 127.0.32.2", "node 0a01@0003 1/1/0 +",
                         "node 0a02@0003 1/2/0 -", "module 0003@0003 1/0/0 ? 127.0.32.3"});
        const NodeTopology topology = Map();
        EXPECT_EQ(Lines(topology), expected);
        // Both rows lack the column, yet it is named once. A column that is not given is no loss
        // either, so the other list stays empty.
        EXPECT_THAT(Missing(topology), ElementsAre(std::string("127.0.32.2 ") + c.object));
        EXPECT_THAT(Losses(topology), IsEmpty());
    }
}

// The first map gives the lines and the number of requests for a single entry; the second must
// match both.
TEST_F(ModuleTest, WalksAModuleThatIsListedMoreThanOnceOnce) {
    List({{2}});
    Add(Hub(2, 317));
    const NodeTopology once = Map();
    const size_t requests = network.RequestsTo(Ip(2)).size();

    // Clearing makes the second count start from zero. The entry is then repeated inside one value
    // and again in a second value, so the check for duplicates has to reach across values.
    network.ClearRequests();
    network.Extend(Ip(1), "meshQvEnetModules.1.1 string " + HubEntry({2}) + HubEntry({2}) +
                              HubEntry({2}) + "\nmeshQvEnetModules.1.2 string " + HubEntry({2}));
    const NodeTopology repeated = Map();
    EXPECT_EQ(Lines(repeated), Lines(once));
    EXPECT_EQ(network.RequestsTo(Ip(2)).size(), requests);
}

// The fixture's network stays on the memory network that it was served on; this one is served on
// a network that records every datagram.
class NoAgentAddressTest : public ModuleTest {
protected:
    // The watched network notes where datagrams are sent, and the recorded one notes what its
    // devices receive. It must serve on the port that the fixture uses, or no request would reach
    // it.
    NoAgentAddressTest() {
        SetNetwork(std::make_unique<WatchedNetwork>(sent));
        LoadDemoSegments(recorded);
        recorded.Serve(network.Port());
    }

    // The default initialisers run before the constructor's body, so the vector exists when the
    // watched network is given its share. The test reads the same vector later.
    std::shared_ptr<std::vector<Ipv4Address>> sent = std::make_shared<std::vector<Ipv4Address>>();
    simnet::Network recorded;
};

// Agents would answer at the two ends of the loopback net, if they were asked.
TEST_F(NoAgentAddressTest, AsksNoModuleWhereNoAgentCanBe) {
    SetSetting("MESHLENS.INI", "Node Topology", "Trace", "2");
    // These cover the multicast range (224 to 239), the limited broadcast, the reserved range from
    // 240, net 0, and both ends of the loopback net.
    const char* refused[] = {"224.0.0.1", "239.255.255.250", "255.255.255.255", "240.0.0.1",
                             "0.0.0.7",   "127.255.255.255", "127.0.0.0"};
    std::string entries;
    for (const char* address : refused) {
        // An entry is written by hand: slot and one more byte as zeros, the address as eight hex
        // digits, the MAC, then chassis 07, backplane 02 and 01 for the seed's own segment. The
        // first address becomes e0000001. Being on that segment, an entry can be dropped only for
        // its address.
        entries += Format("0000%08x%s070201ee000000", Ipv4Address::Parse(address)->Number(),
                          Mac(9).c_str());
    }
    // The refused entries come before module 2, so skipping them must not end the reading of the
    // value.
    recorded.Load(Hub(1, 318) + "meshQvEnetModules.1.1 string " + entries + HubEntry({2}) +
                  "\nend\n" + Hub(2, 317) + "end\n" +
                  "device 127.255.255.255\n use meshmap-hub 127.255.255.255 317 1.0 "
                  "020000000009 1\nend\n" +
                  "device 127.0.0.0\n use meshmap-hub 127.0.0.0 317 1.0 020000000009 1\nend");
    const NodeTopology topology = Map();
    EXPECT_THAT(Lines(topology), ElementsAre("module 0002@0002 1/0/0 ? 127.0.32.2"));
    EXPECT_TRUE(topology.IsWhole());

    std::set<std::string> destinations;
    for (const Ipv4Address& to : *sent)
        destinations.insert(to.ToString());
    // Without this check the ones below would also pass if the watched network recorded nothing.
    EXPECT_THAT(destinations, ::testing::Contains(Ip(2))) << "the seam sees the requests";
    for (const char* address : refused) {
        EXPECT_FALSE(destinations.contains(address)) << address;
        EXPECT_THAT(recorded.RequestsTo(address), IsEmpty()) << address;
    }
    const std::string log = FileText("ndtopo.log");
    EXPECT_THAT(log, HasSubstr("no agent can be at 224.0.0.1 (multicast)"));
    // The line before proves that the text is there; equal first and last positions prove that it
    // is there once, though seven addresses are refused.
    EXPECT_EQ(log.find("no agent can be at"), log.rfind("no agent can be at")) << "said once";
}

// The MIB files are changed so that objects needed for requests no longer resolve by name. A walk
// whose request cannot be built must still end, or the map would never be finished.
TEST_F(ModuleTest, FinishesAModuleForWhichNothingCanBeSent) {
    for (const char* name : {"mib/mib2.mib", "mib/meshmap.mib"}) {
        std::string text = FileText(name);
        for (const std::string_view object :
             {"sysObjectID", "ipAdEntIfIndex", "qvEnetShowNodesStatus"}) {
            // Overwriting the first letter destroys the match, so searching again from the same
            // position moves on and the loop ends. The length of the text stays the same.
            for (size_t at = 0; (at = text.find(object, at)) != std::string::npos;)
                text[at] = 'x';
        }
        WriteFile(name, text);
    }
    List({{2, 3}});
    Add(Hub(2, 999));
    // Slot 3 comes from the list entry, since the module is not asked for more than its identity.
    EXPECT_THAT(Lines(Map()), ElementsAre("module 0002@0002 3/0/0 ? 127.0.32.2"));
    EXPECT_EQ(network.RequestsTo(Ip(2)).size(), 1U) << "it was identified, and no more";
}

// Module 3, on another segment, comes first: the seed's place in the address table is not its place
// in the list.
TEST_F(ModuleTest, RemovesWhatLiesBehindOtherModules) {
    List({{.module = 3, .local = false}, {1}});
    AddRows(1, "meshQvNodes", R"(
        row 1 1 000000000000 2   # no address
        row 1 1 020000000a01 2
        row 1 2 010000000a02 2   # behind module 3
        row 1 2 020000000003 2
        row 1 2 020000000a03 2
        row 1 3 020000000a04 2   # uses the address of module 3
        row 2 2 020000000a05 2   # uses the seed's own
        row 3 1 020000000001 2)");
    AddRows(1, "meshQvHosts",
            "row 020000000a04 2 " + IpHex(3) + " 1\n row 020000000a05 2 " + IpHex(1) + " 1");
    // The row with the MAC of module 3 marks port 1/2 as leading to it, so the rows before and
    // after it on that port go too. 0a04 goes by its IP address alone. Module 3 itself is on
    // another segment and gets no record.
    EXPECT_THAT(Lines(Map()),
                ElementsAre("node 0a01@0001 1/1/0 +", "node 0a05@0001 2/2/0 + 127.0.32.1",
                            "module 0001@0001 1/0/0 + 127.0.32.1"));
}

// The rows give interface, slot, port, MAC and status, and the module is in slot 1 on interface 2.
TEST_F(ModuleTest, KeepsTheRowsOfTheModulesOwnInterface) {
    List({{2}});
    Add(Chassis(2, 870, 1, 2));
    AddRows(2, "meshJwNodes", R"(
        row 0 1 2 020000000002 2
        row 0 3 1 020000000a01 2
        row 0 3 2 020000000a02 2
        row 1 3 3 020000000a03 2
        row 2 3 4 020000000a02 3)");
    // Of the nodes, only the row of interface 2 stays. The module's own row has interface 0 but
    // still counts, and turns its "?" into "+".
    EXPECT_THAT(Lines(Map()),
                ElementsAre("module 0002@0002 1/0/0 + 127.0.32.2", "node 0a02@0002 3/4/0 -"));

    // With attachments, a row of no interface counts unless a later one has its address.
    AddRows(2, "meshJwAttachments", "row 1 2 4\n row 3 1 4\n row 3 2 4\n row 3 3 4\n row 3 4 4");
    // 0a01 now counts, because no later row has its address. 0a02 was first seen at 3/2 without an
    // interface, and the later row at 3/4 replaces that. 0a03 stays out, as interface 1 is not the
    // module's.
    EXPECT_THAT(Lines(Map()), ElementsAre("module 0002@0002 1/0/2 + 127.0.32.2",
                                          "node 0a01@0002 3/1/1 +", "node 0a02@0002 3/4/4 -"));
}

// Both entries name module 2 but differ in chassis and topology address. The node row with 0b01 is
// the module's own topology address, so it must not appear as a node.
TEST_F(ModuleTest, ReportsAModuleWithSeveralTopologyAddressesOnce) {
    List({{.module = 2, .chassis = 8, .topologyMac = 0xb01},
          {.module = 2, .chassis = 9, .topologyMac = 0xb02}});
    Add(Chassis(2, 810, 1, 1));
    AddRows(2, "meshJwNodes", "row 1 3 1 020000000a01 2\n row 1 3 1 020000000b01 2");
    const NodeTopology topology = Map();
    ASSERT_THAT(Lines(topology),
                ElementsAre("node 0a01@0002 3/1/0 +", "module 0002@0002 1/0/0 ? 127.0.32.2"));
    // nodes[1] is the module's record. It carries the chassis of the later entry, 9, and not 8.
    EXPECT_EQ(topology.nodes[1].record.identity.chassisCode, 9);
}

TEST_F(ModuleTest, TakesAMissingSlotAndInterfaceFromTheModulesOwnRow) {
    List({{2}});
    Add(Chassis(2, 870, 0, 0));
    AddRows(2, "meshJwNodes", "row 0 4 3 020000000002 2");
    const NodeTopology topology = Map();
    // The chassis reports 0 for both slot and interface. The row with the module's own MAC is at
    // slot 4, port 3, and these fill the gaps.
    ASSERT_THAT(Lines(topology), ElementsAre("module 0002@0002 4/0/0 + 127.0.32.2"));
    EXPECT_EQ(topology.nodes[0].record.moduleInterface, 3);
}

TEST_F(ModuleTest, AssignsClustersAndPositions) {
    // Each map is a hex mask in which bit 0 is port 1: 3 means ports 1 and 2, c means ports 3 and
    // 4, and f0 means ports 5 to 8. Cluster 3 is left out on purpose for the gap tested below.
    WriteFile("RINGDESK.INI",
              "[1.3.9]\nClusterPortMap.1=3\nClusterPortMap.2=c\nClusterPortMap.4=f0\n");
    List({{2}});
    Add(Chassis(2, 871, 1, 1));
    AddRows(2, "meshJwGroups", "row 2 9\n row 3 16");
    AddRows(2, "meshJwComponents", "row 2 3 0 8 1.3.8\n row 3 3 0 33 1.3.9");
    AddRows(2, "meshJwNodes", R"(
        row 1 3 2  020000000a01 2
        row 1 3 4  020000000a02 2
        row 1 3 6  020000000a03 2
        row 1 3 40 020000000a04 2
        row 1 5 3  020000000a05 2)");

    // Without an attachment table, the clusters end at the first gap in their numbers.
    const NodeTopology topology = Map();
    // Ports 2 and 4 find clusters 1 and 2. Port 6 is in cluster 4, past the gap, so its own number
    // is used, as it is for port 40, which is in no mask. Slot 5 has no component row and hence no
    // map.
    ASSERT_THAT(Lines(topology),
                ElementsAre("node 0a01@0002 3/2/1 +", "node 0a02@0002 3/4/2 +",
                            "node 0a03@0002 3/6/6 +", "node 0a04@0002 3/40/40 +",
                            "node 0a05@0002 5/3/3 +", "module 0002@0002 1/0/0 ? 127.0.32.2"));
    EXPECT_EQ(+topology.nodes[0].record.encodeFactor, 16);
    EXPECT_EQ(+topology.nodes[0].record.relativePosition, 33);
    // Without a component row, the position falls back to the slot, 5.
    EXPECT_EQ(+topology.nodes[4].record.relativePosition, 5);

    // With one, only the clusters on the module's segment are left.
    AddRows(2, "meshJwAttachments", "row 1 1 7\n row 3 1 8\n row 3 2 7\n row 3 4 7\n row 5 3 7");
    // The module's slot 1, interface 1 is on segment 7. Cluster 1 of slot 3 is on 8 and port 40
    // has no row, so 0a01 and 0a04 go. Port 6 now gets cluster 4, since the table shows that it
    // exists.
    EXPECT_THAT(Lines(Map()),
                ElementsAre("node 0a02@0002 3/4/2 +", "node 0a03@0002 3/6/4 +",
                            "node 0a05@0002 5/3/3 +", "module 0002@0002 1/0/0 ? 127.0.32.2"));
}

TEST_F(ModuleTest, TakesTheTypeOfTheSubComponentThatServesItsInterface) {
    WriteFile("RINGDESK.INI",
              "[1.3.7]\nComInfo=2,1,0,0,1,0\n[1.3.6.1.1.1.1.1.1.1.1.1.270]\nComInfo=2\n");
    List({{2}});
    Add(Chassis(2, 870, 4, 3));
    // The module is in slot 4 on interface 3, and these two rows are the sub-components 2 and 3 of
    // that slot. The board itself is sub-component 0 and changes with each case.
    AddRows(2, "meshJwComponents", "row 3 4 2 0 1.3.2\n row 3 4 3 0 1.3.3");
    const std::pair<std::string, std::string> cases[] = {
        {"1.3.8", "1.3.3"},
        {"1.3.7", "1.3.2"},
        {"1.3.6.1.1.1.1.1.1.1.1.1.269", "1.3.2"},
        {"1.3.6.1.1.1.1.1.1.1.1.1.270", "1.3.3"},
    };
    for (const auto& [board, expected] : cases) {
        // Only the board's row is written anew; the two sub-components stay from before the loop.
        // The type must therefore follow from the board and its settings, as with 1.3.8, which has
        // no section and leads interface 3 to sub-component 3.
        AddRows(2, "meshJwComponents", "row 3 4 0 0 " + board);
        EXPECT_EQ(Map().nodes.at(0).record.identity.componentType.ToString(), expected) << board;
    }
}

TEST_F(ModuleTest, ChoosesTheAddressesOfANode) {
    SetSetting("MESHLENS.INI", "Skip NetAddress", "ROUTERS", "001122,02AB00");
    List({{2}, {3}});
    // Both models get the same rows, so the difference in the result comes from the model: the
    // skipped prefix 02ab00 takes the address from 0a02 on the 871, but not on the 874.
    for (const auto& [n, model] : {std::pair{2, 871}, {3, 874}}) {
        Add(Chassis(n, model, 1, 1));
        AddRows(n, "meshJwNodes", "row 1 2 1 020000000a01 2\n row 1 2 2 02ab00000a02 2");
        AddRows(n, "meshJwHosts", R"(
            row 020000000a01 1 7f000009 99           # of no known type
            row 020000000a01 2 7f0000 99             # cut short
            row 020000000a01 2 7f000001 50
            row 020000000a01 2 7f000002 50
            row 020000000a01 2 7f000003 0x80000000   # counts as negative
            row 02ab00000a02 2 7f000004 1)");
    }
    const NodeTopology topology = Map();
    EXPECT_EQ(+topology.header.maxNet, 1);
    // The highest last column wins, and of the two rows with 50 the first. Both rows with 99 are
    // unusable, and 0x80000000 read as a signed 32-bit number is below 50.
    EXPECT_THAT(
        Lines(topology),
        ElementsAre("node 0a01@0002 2/1/0 + 127.0.0.1", "node 0a02@0002 2/2/0 +",
                    "module 0002@0002 1/0/0 ? 127.0.32.2", "node 0a01@0003 2/1/0 + 127.0.0.1",
                    "node 0a02@0003 2/2/0 + 127.0.0.4", "module 0003@0003 1/0/0 ? 127.0.32.3"));
}

TEST_F(ModuleTest, TakesEachRowOfAContinuedTableOnce) {
    List({{1}});
    AddRows(1, "meshQvNodes",
            "for P 1 24\n for N 1 250\n row 1 $P 02000001${P:x}${N:x} 2\n end\n end");
    const std::vector<std::string> lines = Lines(Map());
    // 24 x 250 = 6,000 nodes and the module's record. The set has the same size only if no row was
    // taken twice where one answer ends and the next begins.
    EXPECT_EQ(lines.size(), 6001U);
    EXPECT_EQ(std::set(lines.begin(), lines.end()).size(), 6001U);
}

TEST_F(ModuleTest, GivesUpOnATableThatNeverEnds) {
    List({{1}});
    // Recording is off because the walk takes more than 65,000 requests.
    network.SetRecording(false);
    const snmp::Oid table = network.Resolve("meshQvNodes");
    uint32_t rows = 0;
    network.DeviceAt(Ip(1)).OnAnswer([&](const snmp::Message& request, snmp::Message& answer) {
        if (!request.bindings.front().name.StartsWith(table))
            return true;
        ++rows;
        answer.errorStatus = snmp::ErrorStatus::NoError;
        answer.errorIndex = 0;
        // Each answer is replaced by a new row whose index grows with the counter, so the walk
        // always moves forward. For rows = 300 the last three arcs are 0, 1 and 44.
        for (uint32_t column = 1; column <= 4; ++column) {
            answer.bindings[column - 1] = {
                table + snmp::Oid{column, 1, 1, 2, 0, 0, rows >> 16, rows >> 8 & 255, rows & 255},
                column == 3 ? snmp::Value::Text("abcdef") : snmp::Value::Integer(2)};
        }
        // The agent falls silent at 100,000 rows, so that a walk without a limit would also come
        // to an end and fail the checks below.
        return rows < 100000;
    });
    const NodeTopology topology = Map();
    EXPECT_EQ(topology.nodes.size(), 65535U);
    EXPECT_LT(rows, 70000U);
    // The rows past the limit are not read, and the result says so.
    EXPECT_THAT(Losses(topology), ElementsAre("127.0.32.1 4"));
}

// Eight modules of 8,250 nodes each: 66,008 records.
TEST_F(ModuleTest, SaysHowManyRecordsTheResultCouldNotHold) {
    network.SetRecording(false);
    std::string entries;
    for (int n = 1; n <= 8; ++n) {
        Add(Hub(n, 318) +
            Format("table meshQvNodes\n for P 1 33\n for N 1 250\n row 1 $P 02%02x00${P:x}00${N:x}"
                   " 2\n end\n end\n end",
                   n));
        entries += HubEntry({n});
    }
    network.Extend(Ip(1), "meshQvEnetModules.1.1 string " + entries);
    const NodeTopology topology = Map();
    EXPECT_EQ(topology.nodes.size(), 65535U);
    // 8 x 8,250 nodes and 8 module records make 66,008, and 66,008 - 65,535 = 473.
    EXPECT_EQ(topology.recordsLeftOut, 473U);
    EXPECT_FALSE(topology.IsWhole());
}

}  // namespace
}  // namespace marquent::meshmap
