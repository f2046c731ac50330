// What the tables of cases cannot show: limits, faulty agents, and SETs that depend on each other.
#include "swmgmt/tests/operation_case.h"

namespace marquent {
namespace {

using testing::AnyOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

// Identifies the switch before each test. Identify also forgets its requests, so a test that looks
// at the first request or expects none sees its own calls alone.
class Tables : public SwitchTest {
protected:
    Tables() { Identify(); }
};

// Some records then end with the last entry that fits whole, and their SETs leave the rest alone.
// The others are refused: their SETs would rewrite or delete what the record does not hold, or the
// station table's count says that a station was left out.
TEST_F(Tables, OneThatOutgrowsItsRecordFillsItAndIsWrittenBackOnlyIfThatIsSafe) {
    // `countAt` is the offset of the count's byte in the record, and `room` the count expected
    // once the record is full. `keeps` tells the tables that are cut short with a box from those
    // whose GET fails.
    struct Case {
        AnyOperation get, set;
        std::string table, row;
        size_t countAt;
        int room;
        bool keeps = false;
    };
    const Case cases[] = {
        {GETMULTITRAP, SETMULTITRAP, "swTrap", "$N 2", 0, 101},
        {GETSTATIONINFO, SETSTATIONINFO, "swStation", "$N 3 * 1 1", 0, 64},
        {GETBRIDGEINFO, SETBRIDGEINFO, "swGroup", "$N 1 1", 0, 32},
        {GETFILTERS, SETFILTERS, "swRule", "\"zzzzzzzz\" $N", 0, 3},
        {GETATMCELLCKTINFO, SETATMCELLCKTINFO, "swCell", "$N 1 1 1 10", 2, 62, true},
        {GETATMELANINFO, SETATMELANINFO, "swElan", "$N", 0, 16, true},
        {GETSIGPORTINFO, SETSIGPORTINFO, "swAtmPort", "4 $N", 0, 24, true},
        // Port 1/2 has too many names, and the ring port after it is left out too.
        {GETNETBIOSFILTERS, SETNETBIOSFILTERS, "swPortName", "1 2 $N", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        std::vector<BYTE> record(c.get.recordSize);
        // A first GET that succeeds, before the table grows. It makes the kNotRead below
        // meaningful: the overflowing GET must also withdraw the permission to write that this one
        // gave.
        ASSERT_EQ(c.get.call(*session, record), 1);
        Extend("table " + c.table + "\n for N 4 250\n row " + c.row + "\n end\n end");
        const size_t rows = Switch().Rows(c.table).size();
        EXPECT_EQ(c.get.call(*session, record), c.keeps ? 1 : swresult::kOverflow);
        EXPECT_EQ(record[c.countAt], c.room);
        // One box for a table that was cut short, however many rows were left out, and none for a
        // refused one, where the return code tells it.
        EXPECT_THAT(TakeBoxes(), testing::SizeIs(c.keeps ? 1 : 0));
        network.ClearRequests();
        EXPECT_EQ(c.set.call(*session, record), c.keeps ? 1 : swresult::kNotRead);
        EXPECT_THAT(TakeSets(), IsEmpty());
        // The row count is compared as well as the SETs, to show that the rows missing from the
        // record were not deleted.
        EXPECT_EQ(Switch().Rows(c.table).size(), rows);
    }
}

// The records hold one configuration server, four addresses of each kind for a client and three
// address pairs for a service. What is beyond stays on the switch, untouched by the SETs.
TEST_F(Tables, OneWhoseRecordHoldsOnlyAPartKeepsWhatFitsAndCanBeWrittenBack) {
    // Seventeen bytes of an ATM address in hexadecimal. The rows append the last three, so byte 19
    // of an address tells which row it came from.
    const std::string p = "4700050000000000000000000200000000";
    Extend("table swLecs\n row 2 " + p + "090300 " + p + "090400 " + p +
           "090500 2 4500 2 1 1\n end\n"
           "table swLecList\n for N 4 7\n row 1.$N $N 2 " +
           p +
           "05010$N 1\n end\n"
           " row 1.8 8 4 " +
           p +
           "050108 1\n end\n"
           "table swLesBusPair\n for N 2 4\n row 1.$N $N " +
           p + "08030$N " + p + "08040$N 1\n end\n end");
    const AnyOperation pairs[][2] = {{GETLANELECSINFO, SETLANELECSINFO},
                                     {GETLANELECINFO, SETLANELECINFO},
                                     {GETLANELESBUSINFO, SETLANELESBUSINFO}};
    // Written back unchanged, a partial record must send nothing. If the SET compared it with the
    // full table, the entries that did not fit would look deleted.
    for (const auto& [get, set] : pairs) {
        std::vector<BYTE> record(get.recordSize);
        ASSERT_EQ(get.call(*session, record), 1);
        network.ClearRequests();
        EXPECT_EQ(set.call(*session, record), 1);
        EXPECT_THAT(TakeSets(), IsEmpty());
    }
    TakeBoxes();

    LECS_ATMF_LECS_CONFIG_ servers = Read(GETLANELECSINFO);
    EXPECT_EQ(servers.count, 1);
    EXPECT_EQ(servers.settings[0].index, 0);
    // An edit of the one server that fits must reach row 1 and leave the added row 2 alone. A 0 in
    // the record is sent as 2. No box reports the server that was left out, unlike the addresses
    // below.
    servers.settings[0].flag9 = 0;
    EXPECT_EQ(Call(SETLANELECSINFO, servers), 1);
    EXPECT_THAT(TakeSets(),
                ElementsAre(StartsWith("swLecs[1] 9=2 "), StartsWith("swLecs[1] 9=2 ")));
    EXPECT_THAT(TakeBoxes(), IsEmpty());

    const _LECCONFIG clients = Read(GETLANELECINFO);
    EXPECT_THAT(TakeBoxes(), ElementsAre("Record Full: 127.0.10.1: the record has no room for an "
                                         "address of client 1, which is left out."));
    EXPECT_EQ(clients.count, 2);
    // The added rows 4, 5 and 6 fill places 1 to 3, and row 7 finds no room. The reading goes on
    // after that, since row 8, of the other kind, is still stored.
    EXPECT_EQ(clients.clients[0].otherCount, 4u);
    EXPECT_EQ(clients.clients[0].otherAddresses[3].address[19], 0x06);  // and not 7
    EXPECT_EQ(clients.clients[0].type4Count, 2u);
    EXPECT_EQ(clients.clients[0].type4Addresses[1][19], 0x08);

    const LESBUSCONFIG_ services = Read(GETLANELESBUSINFO);
    EXPECT_THAT(TakeBoxes(), testing::SizeIs(1));
    EXPECT_EQ(services.count, 2);
    EXPECT_EQ(services.services[0].pairCount, 3);
    // Added pairs 2 and 3 take places 1 and 2 of the three, and pair 4 is left out.
    EXPECT_EQ(services.services[0].pairs[2].address3[19], 0x03);
}

// Its column 3 comes twice.
TEST_F(Tables, ALesBusRowIsAskedForItsSixteenObjects) {
    LESBUSCONFIG_ services;
    ASSERT_EQ(Call(GETLANELESBUSINFO, services), 1);
    // The fixture has cleared the requests of the identification, so the first one here belongs to
    // this GET.
    const std::vector<snmp::VarBind>& asked = network.Requests().front().message.bindings;
    ASSERT_EQ(asked.size(), 16u);
    // The repeated column keeps its own place in the request. Removing the duplicate would leave
    // fifteen bindings and move those after it.
    EXPECT_EQ(asked[14].name, asked[11].name);
    EXPECT_EQ(asked[11].name, network.Resolve("swLesBus.3.0"));
}

TEST_F(Tables, ACountOrLengthBeyondItsRoomIsRefusedBeforeAnythingIsSent) {
    struct Case {
        AnyOperation get, set;
        const char* edit;
    };
    // Most edits go just past a limit. "6600" is the count 102 with its low byte first, where the
    // trap record has room for 101; "1900" is 25 signalling ports for 24 places; "@528 #5" gives a
    // client five addresses for its four places.
    const Case cases[] = {
        {GETMULTITRAP, SETMULTITRAP, "6600"},
        {GETMULTITRAP, SETMULTITRAP, "@88 20"},
        {GETPORTINFO, SETPORTINFO, "@2 8100"},
        {GETSTATIONINFO, SETSTATIONINFO, "@55 1d"},
        {GETVLANINFO, SETVLANINFO, "8100"},
        {GETFILTERS, SETFILTERS, "@129 ff"},
        {GETFILTERS, SETFILTERS, "@137 0d"},
        {GETFILTERPORTS, SETFILTERPORTS, "ffff"},
        {GETFILTERPORTS, SETFILTERPORTS, "@15 09"},  // there is no ninth filter
        {GETNETBIOSFILTERS, SETNETBIOSFILTERS, "@58 ffff"},
        {GETATMCELLCKTINFO, SETATMCELLCKTINFO, "@7 03 @26 ffff"},
        {GETSIGPORTINFO, SETSIGPORTINFO, "1900"},
        {GETLANEELANINFO, SETLANEELANINFO, "@46 2100"},
        {GETLANELECINFO, SETLANELECINFO, "@528 #5"},
        {GETLANELESBUSINFO, SETLANELESBUSINFO, "@488 0400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        std::vector<BYTE> record(c.get.recordSize);
        ASSERT_EQ(c.get.call(*session, record), 1);
        Patch(record, c.edit);
        network.ClearRequests();
        EXPECT_EQ(c.set.call(*session, record), swresult::kBadArgument);
        // Not even a GET may go out: the whole record is checked before the first request, so a
        // bad entry near its end cannot leave the switch half written.
        EXPECT_THAT(network.Requests(), IsEmpty());
    }
}

TEST_F(Tables, AnAgentThatDoesNotAdvanceEndsWalksAndDeletions) {
    ATMVCSTATISTIC circuits;
    // A stuck row keeps a GETNEXT walk from moving on. The walk must notice this and stop with
    // kNoProgress, or it would not end.
    Extend("for C 1 5\n stuck swPvcStats.$C.1\n end");
    EXPECT_EQ(Call(GETPVCSTATS, circuits), swresult::kNoProgress);

    ATM_CALL_ROUTE_CFG_ routes = Read(GETLANECALLINFO);
    // Brings row 2 back after each deletion, so that the table cannot become empty and the
    // deleting needs a limit of its own.
    Switch().OnSet("swRoute.8", [this](const simnet::Device::Change&) {
        Switch().AddRow("swRoute", {snmp::Value::Integer(2)});
    });
    routes.count = 0;
    EXPECT_EQ(Call(SETLANECALLINFO, routes), swresult::kNoProgress);
    // As many deletions as the table had rows when the row came back, and then a count that found
    // no fewer.
    EXPECT_THAT(TakeSets(), ElementsAre("swRoute[2] 8=2", "swRoute[2] 8=2", "swRoute[2] 8=2"));
}

// After each deletion the switch closes the gap, so the first row comes back under the number that
// was just deleted: the rewrite goes on until the table is empty, and creates the rows anew.
TEST_F(Tables, ATableThatRenumbersItsRowsIsRewrittenWhole) {
    struct Case {
        AnyOperation get, set;
        std::string table;
        Lines deletions;
        size_t entries, entrySize;  // where the entries lie in the record
    };
    // Traps are deleted three times under number 1, because the rows behind move up each time.
    // Routes go from 2 to 1. Deleting traps 1, 2 and 3 by their old numbers would miss rows that
    // had moved.
    const Case cases[] = {
        {GETMULTITRAP,
         SETMULTITRAP,
         "swTrap",
         {"swTrap[1] 2=4", "swTrap[1] 2=4", "swTrap[1] 2=4"},
         2,
         sizeof(TrapReceiver)},
        {GETLANECALLINFO,
         SETLANECALLINFO,
         "swRoute",
         {"swRoute[2] 8=2", "swRoute[1] 8=2"},
         4,
         sizeof(CallRoute)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Extend("renumber " + c.table);
        std::vector<BYTE> record(c.get.recordSize);
        ASSERT_EQ(c.get.call(*session, record), 1);
        network.ClearRequests();
        // Without its last entry.
        const size_t kept = --record[0];
        // The dropped entry is cleared because the whole record is compared below with one that
        // starts as zeros. For the traps two entries are kept, so the clearing starts at 2 + 2 *
        // sizeof(TrapReceiver).
        std::fill_n(record.begin() + c.entries + kept * c.entrySize, c.entrySize, 0);
        EXPECT_EQ(c.set.call(*session, record), 1);
        const Lines sets = TakeSets();
        // Guards the range below: with fewer SETs than expected deletions, its end would lie
        // beyond the vector.
        ASSERT_GE(sets.size(), c.deletions.size());
        EXPECT_THAT(Lines(sets.begin(), sets.begin() + c.deletions.size()),
                    testing::ElementsAreArray(c.deletions));
        EXPECT_EQ(Switch().Rows(c.table).size(), kept);
        // Read into a fresh record, so that equality proves what the switch holds after the
        // rewrite, row numbers closed up and contents in order.
        std::vector<BYTE> after(c.get.recordSize);
        ASSERT_EQ(c.get.call(*session, after), 1);
        EXPECT_TRUE(SameBytes(after, record));
    }
}

// After the failure the cache must not claim that the switch still holds the old traps. If it did,
// writing `before` would look like no change, and the lost rows would not be restored.
TEST_F(Tables, ARewriteThatBrokeOffCanBeUndone) {
    _TRAPCONFIG before = Read(GETMULTITRAP);
    _TRAPCONFIG changed = before;
    changed.count = 1;
    Refuse("swTrap.3");
    EXPECT_EQ(Call(SETMULTITRAP, changed), -45);
    refusing = false;
    EXPECT_EQ(Call(SETMULTITRAP, before), 1);
    EXPECT_EQ(Read(GETMULTITRAP).count, 3);
}

TEST_F(Tables, AfterAFailureOnlyTheRestIsSent) {
    _VLAN_CONFIG vlans = Read(GETVLANINFO);
    vlans.vlans[0].typeWord.type = vlans.vlans[2].typeWord.type = 0;
    ATM_CONFIG_CB cells = Read(GETATMCELLCKTINFO);
    // Two separate edits. One gets through and the other, in row 4, is refused; this is why the
    // changed flag is set after this failure and why the retry sends row 4 alone.
    Patch(BytesOf(cells), "@7 03 @25 03");
    Refuse("swVlan.3.2.20");
    Refuse("swCell.7.4");
    EXPECT_EQ(Call(SETVLANINFO, vlans), -45);
    EXPECT_EQ(*session->changedFlag, 0);
    EXPECT_EQ(Call(SETATMCELLCKTINFO, cells), -45);
    EXPECT_EQ(*session->changedFlag, 1);

    refusing = false;
    // Drops the refused attempts, so that the list below holds only what the retry sends.
    network.ClearRequests();
    EXPECT_EQ(Call(SETVLANINFO, vlans), 1);
    EXPECT_EQ(Call(SETATMCELLCKTINFO, cells), 1);
    EXPECT_THAT(TakeSets(), ElementsAre("bg1 swVlan[2.20] 3=1 1=2 2=20 8=1", "swCell[4] 7=2"));
}

// Bit n of the mask stands for port n + 1 of the slot: 0b1000101 asks for ports 1, 3 and 7. The
// refusal at port 1 must not keep port 3 from being written, and it still decides the result.
TEST_F(Tables, SetPortsGoesOnAfterAFailureAndReportsIt) {
    EXPECT_EQ(SETPORTS({}, &*session, kDisablePorts, 0, 1), swresult::kNotRead);
    Read(GETPORTINFO);
    Refuse("swIf.7.1");
    EXPECT_EQ(SETPORTS({}, &*session, kDisablePorts, 0, 0b1000101), -45);
    EXPECT_THAT(TakeSets(), ElementsAre("swIf[1] 7=2", "swIf[3] 7=2"));
    refusing = false;
    // Only port 1 is sent, as port 3 was disabled by the failed call. The next call, which enables
    // ports 2 and 3, sends only port 3, since port 2 is already enabled.
    EXPECT_EQ(SETPORTS({}, &*session, kDisablePorts, 0, 0b101), 1);
    EXPECT_EQ(SETPORTS({}, &*session, 0, 0, 0b110), 1);
    EXPECT_THAT(TakeSets(), ElementsAre("swIf[1] 7=2", "swIf[3] 7=1"));
    const _VPORT_CONFIG ports = Read(GETPORTINFO);
    EXPECT_EQ(ports.ports[0].adminStatus, 2);
    EXPECT_EQ(ports.ports[2].adminStatus, 1);
}

TEST_F(Tables, APortThatIsLeftOutLeavesItsGroupAndSilenceIsNotTakenForSuccess) {
    _VPORT_CONFIG ports = Read(GETPORTINFO);
    // Removes the fourth port by moving the last one into its place, which also changes the order
    // of the entries.
    ports.ports[3] = ports.ports[--ports.count];
    // SETs get no answer while GETs do, so the outcome of a write can be learned only by reading
    // back. Together with the refusal the value does not arrive, and the result has to be a
    // timeout.
    Switch().OnAnswer([](const snmp::Message& request, snmp::Message&) {
        return request.type != snmp::PduType::SetRequest;
    });
    Refuse("swMember");
    EXPECT_EQ(Call(SETPORTINFO, ports), wireresult::kTimeout);
    refusing = false;
    network.ClearRequests();
    // The SETs are still unanswered; success comes from reading the value back. The same request
    // may be sent more than once, so the check looks at the content of the SETs and not at their
    // number.
    EXPECT_EQ(Call(SETPORTINFO, ports), 1);
    EXPECT_THAT(TakeSets(), testing::Each("bg3 swMember[2.1.1.4] 5=2"));
    EXPECT_THAT(Switch().GetView("bg3").Rows("swMember"), IsEmpty());
    EXPECT_THAT(TakeBoxes(), IsEmpty());
}

TEST_F(Tables, PortsThatShareTheirByteAreNotConfused) {
    Extend("swMap.3.4 integer 17");  // port 1/17 has the byte of port 2/1
    _VPORT_CONFIG ports = Read(GETPORTINFO);
    // Port 17 counted from zero is 16, which spills into the slot bits: slot 0 and port 16 give
    // 0x10, the same byte as slot 1 and port 0. The rest of the test needs this clash.
    ASSERT_EQ(ports.ports[3].slotPort, ports.ports[4].slotPort);
    EXPECT_EQ(ports.ports[3].groupNumber, 0);
    EXPECT_EQ(ports.ports[4].groupNumber, 1);

    ports.ports[3].adminStatus = 2;
    EXPECT_EQ(Call(SETPORTINFO, ports), 1);
    // Slot 1, bit 0 means port 2/1, and so interface 5. A search by the byte alone would stop at
    // interface 4, which shares it.
    EXPECT_EQ(SETPORTS({}, &*session, kDisablePorts, 1, 1), 1);
    EXPECT_THAT(TakeSets(), ElementsAre("swIf[4] 7=2", "swIf[5] 7=2"));

    ports.ports[3] = ports.ports[--ports.count];
    // One entry with the shared byte is left, and nothing in it tells which of the two ports was
    // removed. The SET has to refuse rather than guess.
    EXPECT_EQ(Call(SETPORTINFO, ports), swresult::kBadArgument);
}

TEST_F(Tables, PortSetsNeverUseAMapOlderThanThePortsAndFailForAPortWithoutIfIndex) {
    Read(GETPORTINFO);
    EXPECT_EQ(SETPORTS({}, &*session, kDisablePorts, 0, 0b1), 1);
    EXPECT_THAT(TakeSets(), ElementsAre("swIf[1] 7=2"));

    // The port is added while the map just used is still fresh. The GET that follows must
    // therefore renew the map, or the SET for bit 4, port 1/5, would not find interface 14.
    Extend(
        "use switch_interface 14 \"Ethernet 1/5\" 7 10000000 1 1 5 1\n"
        "table swEthernetPort\n row 14 1 0 1 1\n end");
    Read(GETPORTINFO);
    EXPECT_EQ(SETPORTS({}, &*session, kDisablePorts, 0, 0b10000), 1);
    EXPECT_THAT(TakeSets(), ElementsAre("swIf[14] 7=2"));

    Extend("remove swMap.1.14");
    // Outlasts the 15 seconds of the cached map, so the SET reads it again and finds no interface
    // for the port. It then fails without sending anything.
    Wait(std::chrono::seconds(16));
    EXPECT_EQ(SETPORTS({}, &*session, 0, 0, 0b10000), swresult::kBadArgument);
    EXPECT_THAT(TakeSets(), IsEmpty());
}

// The ports that the GETs saw on interface 1, which has left the map since; and a NetBIOS port on
// slot 5, where there is none.
TEST_F(Tables, ASetThatCannotAddressItsPortFails) {
    // `prepare` is a GET that must come before the one under test, `sets` the number of SETs that
    // still go out before the failure, and `lostInterface` the interface taken out of the map.
    struct Case {
        AnyOperation prepare, get, set;
        const char* edit;
        size_t sets = 0;
        int lostInterface = 1;
    };
    const Case cases[] = {
        {{}, GETPORTINFO, SETPORTINFO, "@8 02"},
        // A fixed ring speed takes three requests, none of which may go out.
        {{}, GETPORTINFO, SETPORTINFO, "@145 03", 0, 5},
        {GETFILTERS, GETFILTERPORTS, SETFILTERPORTS, "@5 e0"},
        // The ports before it are written.
        {{}, GETNETBIOSFILTERS, SETNETBIOSFILTERS, "0300 @80 00 40", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        // Every case starts with a new switch, because the interface removed by one case would be
        // missing in the next.
        Restart();
        Identify();
        // Filter ports refer to filters, so their GET needs the filters to be read first. The
        // other cases leave `prepare` empty.
        if (c.prepare.call) {
            std::vector<BYTE> prepared(c.prepare.recordSize);
            ASSERT_EQ(c.prepare.call(*session, prepared), 1);
        }
        std::vector<BYTE> record(c.get.recordSize);
        ASSERT_EQ(c.get.call(*session, record), 1);
        Extend("for C 1 9\n remove swMap.$C." + std::to_string(c.lostInterface) + "\n end");
        // While the cached map is fresh the SET could still find the interface; the wait makes it
        // notice the loss.
        Wait(std::chrono::seconds(16));
        Patch(record, c.edit);
        network.ClearRequests();
        EXPECT_EQ(c.set.call(*session, record), swresult::kBadArgument);
        EXPECT_THAT(TakeSets(), testing::SizeIs(c.sets));
    }
}

// Agent slot 4 has no interfaces: its ports have no filter mode to write, and their lists can still
// be changed and cleared.
TEST_F(Tables, AFilterPortWithoutAnInterfaceIsWrittenWithoutItsMode) {
    Extend("table swFirstList\n row 4 9 1 1 \"ipx\\0\\0\\0\\0\\0\"\n end");
    Read(GETFILTERS);
    _FILTERPORTCONFIG_2 ports = Read(GETFILTERPORTS);
    ASSERT_EQ(ports.count, 3);
    // 0x38 is library slot 3, port 8, counted from zero: agent port 4/9. The last of these five
    // bytes, at offset 20, selects the filter and is the one patched below.
    ASSERT_TRUE(HasImage(BytesOf(ports).subspan(16, 5), "38 80 00 01 01"));
    const auto setsOfThePort = [this] {
        Lines sets = TakeSets();
        // Keeps the SETs whose instance begins with 4.9, because the calls may also write the
        // other ports.
        std::erase_if(sets, [](const std::string& set) { return set.find("[4.9.") == set.npos; });
        return sets;
    };

    Patch(BytesOf(ports), "@20 02");  // "mirror" in place of "ipx"
    EXPECT_EQ(Call(SETFILTERPORTS, ports), 1);
    // A changed entry is replaced: the old row is deleted first and then created under the same
    // instance with the new name. No SET of the mode may appear, as there is no interface to
    // address.
    EXPECT_THAT(setsOfThePort(), ElementsAre("swFirstList[4.9.1] 4=2",
                                             "swFirstList[4.9.1] 1=4 2=9 3=1 4=1 5='mirror'/8"));
    --ports.count;
    EXPECT_EQ(Call(SETFILTERPORTS, ports), 1);
    EXPECT_THAT(setsOfThePort(), ElementsAre("swFirstList[4.9.1] 4=2"));
    EXPECT_EQ(Switch().Rows("swFirstList").size(), 2u);
}

TEST_F(Tables, AFilterPortBeyondWhatTheRecordNamesIsLeftOutAndReportedOnce) {
    // With four bits for the port, the record can name ports 1 to 16 of a slot, so neither 17 nor
    // 18 fits. The box names the first of them only.
    Extend(
        "table swFirstList\n row 1 17 1 1 \"ipx\\0\\0\\0\\0\\0\"\n"
        " row 1 18 1 1 \"ipx\\0\\0\\0\\0\\0\"\n end");
    Read(GETFILTERS);
    _FILTERPORTCONFIG_2 ports = Read(GETFILTERPORTS);
    EXPECT_EQ(ports.count, 2);
    EXPECT_THAT(TakeBoxes(), ElementsAre("Record Full: 127.0.10.1: the record has no room for "
                                         "port 1/17, which is left out."));
    ports.count = 0;
    EXPECT_EQ(Call(SETFILTERPORTS, ports), 1);
    // The two rows left are the added ones. An empty record clears the ports it could have named
    // and does not touch those it had to leave out.
    EXPECT_EQ(Switch().Rows("swFirstList").size(), 2u);

    // On wide boards the second rule of "ipx" names agent port 1/17 too.
    Extend("swSystem.2.0 oid enterprises.930.1.3");
    // Identified again because the new type changes how slot and port are packed.
    Identify();
    TakeBoxes();
    _FILTERCONFIG2 filters = Read(GETFILTERS);
    EXPECT_EQ(filters.count, 2);
    EXPECT_THAT(TakeBoxes(), ElementsAre("Record Full: 127.0.10.1: the record has no room for "
                                         "port 1/17, which is left out."));
    EXPECT_EQ(Call(SETFILTERS, filters), 1);
    EXPECT_THAT(TakeSets(), IsEmpty());
    // "mirror" can be changed, but "ipx" cannot be rewritten without losing the port.
    filters.filters[116 + offsetof(FilterHeader, name)] = 'n';
    EXPECT_EQ(Call(SETFILTERS, filters), 1);
    EXPECT_THAT(TakeSets(),
                ElementsAre(StartsWith("swRule[109.105"), StartsWith("swRule[110.105")));
    filters.filters[offsetof(FilterHeader, name)] = 'j';
    // Renaming "ipx" would delete its rules and create them from the record, which lacks the port
    // that did not fit. The refusal comes before any SET, and the three rules stay.
    EXPECT_EQ(Call(SETFILTERS, filters), swresult::kOverflow);
    EXPECT_THAT(TakeSets(), IsEmpty());
    EXPECT_EQ(Switch().Rows("swRule").size(), 3u);
}

// The flag must report what happened on the switch and not the result of the call: both failing
// calls below have changed something before they fail. Clearing the flags between the parts keeps
// one from passing on the mark of another.
TEST_F(Tables, AMajorChangeIsRaisedByTheCallThatMadeItAndNoOther) {
    LECS_ATMF_ELAN_CFG elans = Read(GETLANEELANINFO);
    elans.elans[0].value4 ^= 1;
    elans.elans[1].value4 ^= 1;
    Refuse("swLecsElan.6.2");
    EXPECT_EQ(Call(SETLANEELANINFO, elans), wireresult::kGenErr);
    EXPECT_EQ(*session->majorChangeFlag, 1);  // the first ELAN has changed

    // The switch takes a row's settings and refuses its name: the settings have changed.
    *session->changedFlag = *session->majorChangeFlag = 0;
    elans = Read(GETLANEELANINFO);
    elans.elans[0].value4 ^= 1;
    Refuse("swLecsElan.2.1");
    EXPECT_EQ(Call(SETLANEELANINFO, elans), wireresult::kGenErr);
    EXPECT_EQ(*session->majorChangeFlag, 1);

    *session->changedFlag = *session->majorChangeFlag = 0;
    STATIONCONFIG stations = Read(GETSTATIONINFO);
    --stations.count;
    EXPECT_EQ(Call(SETSTATIONINFO, stations), 1);
    EXPECT_EQ(*session->changedFlag, 1);
    // Removing a station is a change but not a major one. A mark left over from the failed ELAN
    // calls, had they kept one for later, would show here.
    EXPECT_EQ(*session->majorChangeFlag, 0);
}

TEST_F(Tables, AnUnknownKindOfInterfaceIsReportedAndKept) {
    Extend("swIf.3.2 integer 15");
    // The port keeps its place in the record with an unknown medium. Leaving it out would shift
    // the ports after it.
    EXPECT_EQ(Read(GETPORTINFO).ports[1].mediaClass, kMediaUnknown);
    EXPECT_THAT(TakeBoxes(),
                ElementsAre("GetPortInfo():  Unknown SNMP Interface Type: Unknown ifType:  15"));
}

TEST_F(Tables, PortsAreWrittenAgainAfterTheirFilterChanged) {
    _FILTERCONFIG2 filters = Read(GETFILTERS);
    _FILTERPORTCONFIG_2 ports = Read(GETFILTERPORTS);
    Patch(BytesOf(filters), "@18 07");
    ASSERT_EQ(Call(SETFILTERS, filters), 1);
    network.ClearRequests();
    // The port record is the one that was read, so comparing it with the cache would find no
    // difference. It is sent because a filter it refers to was rewritten in the meantime.
    EXPECT_EQ(Call(SETFILTERPORTS, ports), 1);
    EXPECT_THAT(TakeSets(),
                ElementsAre("swFirstList[1.1.1] 1=1 2=1 3=1 4=1 5='mirror'/8",
                            "swFirstList[1.1.2] 1=1 2=1 3=2 4=1 5='ipx'/8",
                            "swSecondList[1.1.1] 1=1 2=1 3=1 4=1 5='ipx'/8", "swMap[1] 4=1 5=2"));
}

TEST_F(Tables, ClearingAPortAlsoRemovesTheFiltersThatAreNotKnown) {
    // Gives an existing row a name that no filter has, so the record cannot refer to it. Clearing
    // must go by the rows on the switch, or this one would remain.
    Extend("swFirstList.5.1.1.1 string \"unknown!\"");
    Read(GETFILTERS);
    _FILTERPORTCONFIG_2 ports = Read(GETFILTERPORTS);
    EXPECT_TRUE(HasImage(ports.ports, "00 c0 01 01 0101  11 a0 01 00 02"));
    ports.count = 0;
    EXPECT_EQ(Call(SETFILTERPORTS, ports), 1);
    EXPECT_THAT(Switch().Rows("swFirstList"), IsEmpty());
}

TEST_F(Tables, NamesAreDeletedElevenAtATime) {
    Extend("table swPortName\n for N 3 25\n row 1 2 $N\n end\n end");
    NBFILTERCONFIG filters = Read(GETNETBIOSFILTERS);
    Patch(BytesOf(filters), "0100 0000 20 01 00 00 0000 0000");
    EXPECT_EQ(Call(SETNETBIOSFILTERS, filters), 1);
    std::vector<size_t> sizes;
    for (const simnet::Request& request : network.Requests()) {
        // Counts the requests whose first binding lies in column 4 for slot 1, so reads of other
        // columns and the remaining SETs do not count.
        if (request.message.bindings[0].name.StartsWith(network.Resolve("swPortName.4.1")))
            sizes.push_back(request.message.bindings.size());
    }
    // The port had two names and gets 23 more, 3 to 25. The 25 deletions are split into 11 + 11 +
    // 3, which keeps each message small; the last one carries the remainder.
    EXPECT_THAT(sizes, ElementsAre(11, 11, 3));
    EXPECT_THAT(Switch().Rows("swPortName"), IsEmpty());
}

// Ports 4/18 and 4/19 of a 24-port board filter names, and a slot and port in four bits each cannot
// name them. The other ports are read as before, and a SET leaves the two alone.
TEST_F(Tables, NameFilteringPortsBeyondWhatTheRecordNamesAreLeftOutAndReportedOnce) {
    // Kept from before the wide ports exist, to show below that leaving them out changes no byte
    // of the record.
    const NBFILTERCONFIG before = Read(GETNETBIOSFILTERS);
    Extend(
        "table swComponent\n row 3 4 0 swBoardType.478 5\n end\n"
        "use switch_interface 14 \"Ethernet 4/18\" 7 10000000 1 4 18 1\n"
        "use switch_interface 15 \"Ethernet 4/19\" 7 10000000 1 4 19 1\n"
        "swMap.6.14 integer 2 rw\n swMap.6.15 integer 2 rw\n"
        "table swPortName\n row 4 18 1 1 \"WIDEPORT        \" 1\n end");
    // The board in slot 4 is new, so the hardware must be identified again before its ports are
    // read.
    Identify();
    NBFILTERCONFIG filters = Read(GETNETBIOSFILTERS);
    EXPECT_TRUE(SameBytes(BytesOf(filters), BytesOf(before)));
    EXPECT_THAT(TakeBoxes(), ElementsAre("Record Full: 127.0.10.1: the record has no room for port "
                                         "4/18, which is left out."));

    filters.count = 0;
    EXPECT_EQ(Call(SETNETBIOSFILTERS, filters), 1);
    const Lines sets = TakeSets();
    // Proves that the SET did write something; the check after it, that no SET touches the wide
    // ports, would also pass on an empty list.
    EXPECT_THAT(sets, Contains(StartsWith("swMap[2] ")));
    EXPECT_THAT(sets, Each(Not(AnyOf(HasSubstr("[14]"), HasSubstr("[15]"), HasSubstr("[4.")))));
    EXPECT_EQ(Switch().Get("swMap.6.14"), snmp::Value::Integer(2));
    EXPECT_EQ(Switch().Rows("swPortName").size(), 1u);
}

// Reads the three records as its members are initialised, in the order of their declaration and
// after the base class has identified the switch. Each test then edits its copies and writes them
// back.
class Bridging : public Tables {
protected:
    // Leaves the deletion of group 2 pending.
    void DropSecondGroup() {
        // The last group moves into the second place and the count shrinks. The SET succeeds but
        // sends nothing, because this group still has VLANs; the session remembers it for the next
        // port write.
        groups.groups[1] = groups.groups[--groups.count];
        ASSERT_EQ(Call(SETBRIDGEINFO, groups), 1);
        ASSERT_THAT(TakeSets(), IsEmpty());
    }

    _VLAN_CONFIG vlans = Read(GETVLANINFO);
    BRIDGEGROUP groups = Read(GETBRIDGEINFO);
    BRIDGEPORT ports = Read(GETBRIDGEPORTINFO, nullptr);
};

TEST_F(Bridging, AGroupWithVlansIsDeletedByTheNextPortWriteAndOnlyOnce) {
    const BridgeGroup second = groups.groups[1];
    DropSecondGroup();
    Extend("view bg1\n swVlan.5.2.20 integer 0\n end");
    EXPECT_EQ(Call(SETBRIDGEPORTINFO, ports), 1);
    // The order matters within group 2: its members leave first, then the VLAN goes, and the group
    // itself comes last, when nothing is left in it.
    EXPECT_THAT(TakeSets(), ElementsAre("bg1 swVlan[2.20] 3=2", "bg2 swMember[3.163.2.1] 5=2",
                                        "bg2 swMember[3.163.2.2] 5=2", "bg2 swVlan[3.163] 3=2",
                                        "swGroup[2] 2=2"));

    // Creating the group anew shows that the deletion is done with. Had it stayed pending, the
    // port write below would remove the new group.
    groups.groups[groups.count++] = second;
    EXPECT_EQ(Call(SETBRIDGEINFO, groups), 1);
    EXPECT_EQ(Call(SETBRIDGEPORTINFO, ports), 1);
    EXPECT_THAT(TakeSets(), ElementsAre("swGroup[2] 2=1 3=4 4=5 5=3"));
}

// When a port leaves a VLAN of its group, the switch puts it back into the group's VLAN 1, whose
// row comes before the one just deleted.
TEST_F(Bridging, APendingGroupIsEmptiedOnASwitchThatMovesPortsBackToTheDefaultVlan) {
    Switch().OnSet("swMember.5", [](const simnet::Device::Change& change) {
        const snmp::Oid& row = change.instance;  // kind, VLAN, slot, port
        // Acts when a member row outside VLAN 1 has gone. Without the exception for VLAN 1, a port
        // could not be removed from there either and the group would not become empty.
        if (row.size() == 4 && row[1] != 1 && !change.view.Get(change.name)) {
            const auto number = [&row](size_t at) { return snmp::Value::Integer(row[at]); };
            change.view.AddRow("swMember", {number(0), snmp::Value::Integer(1), number(2),
                                            number(3), snmp::Value::Integer(1)});
        }
    });
    DropSecondGroup();
    EXPECT_EQ(Call(SETBRIDGEPORTINFO, ports), 1);
    EXPECT_THAT(TakeSets(), ElementsAre("bg2 swMember[3.163.2.1] 5=2", "bg2 swMember[3.1.2.1] 5=2",
                                        "bg2 swMember[3.163.2.2] 5=2", "bg2 swMember[3.1.2.2] 5=2",
                                        "bg2 swVlan[3.163] 3=2", "swGroup[2] 2=2"));
    EXPECT_THAT(Switch().GetView("bg2").Rows("swMember"), IsEmpty());
    EXPECT_THAT(session->pendingGroups, IsEmpty());
}

// Only a walk that has found a group may end on an answer that does not fit.
TEST_F(Bridging, AFirstAnswerThatDoesNotFitIsAFailureAndKeepsTheCache) {
    Extend("swGroup.1.1 string \"1\"");
    BRIDGEGROUP record;
    // The record was not initialised, so the count of 0 has to come from the call itself.
    EXPECT_EQ(Call(GETBRIDGEINFO, record), swresult::kInvalidResults);
    EXPECT_EQ(record.count, 0);
    network.ClearRequests();
    // The groups read by the fixture can still be written back, and are found unchanged. This
    // differs from a GET that overflows, after which the SET reports kNotRead.
    EXPECT_EQ(Call(SETBRIDGEINFO, groups), 1);
    EXPECT_THAT(TakeSets(), IsEmpty());
}

TEST_F(Bridging, AGroupThatCouldNotBeDeletedStaysPending) {
    DropSecondGroup();
    Refuse("swGroup.2");
    // The group must leave the pending list only once the switch has deleted it. The second port
    // write then finishes the work, and two groups remain.
    EXPECT_EQ(Call(SETBRIDGEPORTINFO, ports), -45);
    refusing = false;
    EXPECT_EQ(Call(SETBRIDGEPORTINFO, ports), 1);
    EXPECT_EQ(Read(GETBRIDGEINFO).count, 2);
}

TEST_F(Bridging, AGroupWithVlansSurvivesAChangeOfMode) {
    groups.groups[0].mode = kBridgeSourceRoutingTransparent;
    groups.groups[0].helloTime = 11;  // out of range, so the standard, which the switch has
    groups.groups[0].maxAge = 40;
    EXPECT_EQ(Call(SETBRIDGEINFO, groups), 1);
    // The row is changed in place, with no deletion, so its VLANs survive. Of the times only the
    // maximum age is sent, in hundredths of a second: 40 becomes 4000.
    EXPECT_THAT(TakeSets(), ElementsAre("swGroup[1] 2=1 3=5 4=4 5=2", "bg1 swBridge 2.12=4000"));
    EXPECT_THAT(session->pendingGroups, IsEmpty());
}

TEST_F(Bridging, AnUnansweredWriteCountsIfItReadsBack) {
    groups.groups[2].kind = 0;
    network.GetFaults().Fail(1, simnet::Fault::Drop);
    network.GetFaults().Fail(2, simnet::Fault::Drop);
    const Instant start = Now();
    // Both attempts go unanswered, which takes 16 seconds, and then the value is read back and
    // found in place. The write counts as done, and as a change.
    EXPECT_EQ(Call(SETBRIDGEINFO, groups), 1);
    EXPECT_EQ(Now() - start, std::chrono::seconds(16));
    EXPECT_EQ(*session->changedFlag, 1);
}

TEST_F(Bridging, AnEntryIsWrittenOnlyAtItsOwnPortNumber) {
    uint32_t numbers[96] = {};
    Read(GETBRIDGEPORTINFO, numbers);
    // The number 1 comes three times, so it does not identify a port by itself; places without a
    // port hold 0.
    EXPECT_THAT(std::vector(numbers, numbers + 6), ElementsAre(1, 2, 4, 1, 1, 0));

    // Assigning the entry to another group no longer agrees with the port that stands at this
    // place. The record is refused whole, before a SET goes out.
    ports.ports[0].groupNumber = 1;
    EXPECT_EQ(Call(SETBRIDGEPORTINFO, ports), swresult::kBadArgument);
    EXPECT_THAT(TakeSets(), IsEmpty());
}

TEST_F(Tables, ASwitchWithoutGroupsCanBeGivenOne) {
    for (const snmp::Oid& row : Switch().Rows("swGroup"))
        Switch().RemoveRow("swGroup", row);
    BRIDGEGROUP groups = Read(GETBRIDGEINFO);
    // An empty table is a successful GET and not a failure, and so it allows the SET that creates
    // the first group.
    EXPECT_EQ(groups.count, 0);
    groups.groups[groups.count++] = {.spanningTree = 255};
    EXPECT_EQ(Call(SETBRIDGEINFO, groups), 1);
    EXPECT_THAT(TakeSets(), ElementsAre("swGroup[1] 2=1 3=3 4=1 5=2"));
}

// The switch keeps no policies or TLVs: their records stay with the caller, and nothing is sent.
TEST_F(Tables, RecordsThatAreOnlyKeptSendNothing) {
    const std::pair<AnyOperation, AnyOperation> kept[] = {
        {GETLANEPOLICYINFO, SETLANEPOLICYINFO},
        {GETLANEPOLICYATMINFO, SETLANEPOLICYATMINFO},
        {GETLANEPOLICYMACINFO, SETLANEPOLICYMACINFO},
        {GETLANEPOLICYRDINFO, SETLANEPOLICYRDINFO},
        {GETLANETLVINFO, SETLANETLVINFO},
        {GETHARDWAREINFO, SETHARDWAREINFO},
    };
    for (const auto& [get, set] : kept) {
        std::vector<BYTE> record(get.recordSize);
        // The pattern does not repeat within 256 bytes, so a record that is cleared, shifted or
        // partly filled differs from the copy.
        for (size_t i = 0; i < record.size(); ++i)
            record[i] = static_cast<BYTE>(i * 7 + 1);
        // GETHARDWAREINFO does fill its record, so it is not asked to leave the bytes alone; the
        // size of the record singles it out.
        if (get.recordSize != sizeof(HARDWAREINFO)) {
            const std::vector<BYTE> given = record;
            EXPECT_EQ(get.call(*session, record), swresult::kOk);
            EXPECT_EQ(record, given);
        }
        EXPECT_EQ(set.call(*session, record), swresult::kOk);
        // Different contents on the second SET rule out that nothing was sent merely because
        // nothing had changed.
        std::ranges::fill(record, 0xEE);
        EXPECT_EQ(set.call(*session, record), swresult::kOk);
    }
    EXPECT_THAT(network.Requests(), IsEmpty());
    EXPECT_EQ(*session->changedFlag, 0);
}

// An answer that does not fit its column ends a walk as the end of the column does, with its rows.
TEST_F(Tables, AWalkEndsWithItsRowsAtAnAnswerThatDoesNotFit) {
    size_t walkSteps = 0;
    Switch().OnAnswer([&](const snmp::Message& request, snmp::Message& answer) {
        // Spoils the second step of the walk, after one group has been found. Changed on the first
        // step, the value would make the GET fail instead of ending it.
        if (request.type == snmp::PduType::GetNextRequest && ++walkSteps == 2)
            answer.bindings.back().value = snmp::Value::Text("spoilt");
        return true;
    });
    BRIDGEGROUP groups{};
    EXPECT_EQ(Call(GETBRIDGEINFO, groups), swresult::kOk);
    EXPECT_EQ(groups.count, 1);
    EXPECT_THAT(TakeBoxes(), IsEmpty());
    // The shortened record is now what the session knows of the switch. Writing it back must not
    // take the groups behind the break for deleted ones.
    EXPECT_EQ(Call(SETBRIDGEINFO, groups), swresult::kOk);
    EXPECT_THAT(TakeSets(), IsEmpty());
}

}  // namespace
}  // namespace marquent
