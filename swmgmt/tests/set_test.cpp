// Every SET that writes, against the demo's switch.
#include "platform/system/text.h"
#include "swmgmt/tests/operation_case.h"

namespace marquent {
namespace {

using testing::IsEmpty;

// Turns an edit of a typed record into one of plain bytes, so that cases with different record
// types share the `edit` field of one table. The type is deduced from the function's parameter,
// and the edit works in the caller's buffer.
template <typename Record>
std::function<void(Bytes)> Typed(void (*edit)(Record&)) {
    return [edit](Bytes record) { edit(*ViewAs<Record>(record)); };
}

// Keeps only the pointer, so the image has to outlive the function; the string literals in kCases
// do.
std::function<void(Bytes)> Patched(const char* image) {
    return [image](Bytes record) { Patch(record, image); };
}

// Closes the gap of the entry at `at`, which must be below the count. With 3 entries and `at` 0,
// entries 1 and 2 move to 0 and 1, and entry 2 is then cleared.
template <typename Record, typename Entry, size_t kRoom>
void Erase(Record& record, Entry (&entries)[kRoom], size_t at) {
    std::shift_left(entries + at, entries + record.count, 1);
    // The slot that falls out of use is cleared because ExpectOnSwitch compares whole records,
    // entries past the count included.
    entries[--record.count] = {};
}

void EditSystem(SYSTEMCONFIG& system) {
    CopyText(system.sysContact, "noc");
    // Above 32767, so that a word taken as signed would be sent as a negative number.
    system.switchWord = 40000;
    system.mode15 = 1;
    // XOR changes these bits whatever the switch had, so the options are sure to differ from what
    // was read.
    system.options ^= kSystemOption0 | 0x10 | kSystemOption7;
    system.addressFlag = 0;
    system.address3[3] = 127;
    CopyText(system.snmpText2, "third");
    system.snmpEnableAuthenTraps = 0;
}

// The receivers behind the erased one move up, so the SET deletes rows 1, 2 and 7 and creates rows
// 1 and 2 anew. A created row starts enabled on this switch, hence the extra request that puts 3
// into the state of row 1.
void EditReceivers(_TRAPCONFIG& traps) {
    Erase(traps, traps.receivers, 0);
}

// The first port's change travels in one request that also takes its interface down and up again
// (swIf[1] 7=2 7=1). For the ATM port, flags go out as 1 or 2 and the mode one higher than in the
// record: flag11 = 0, flag5 = 1 and mode16 = 0 become 11=2, 5=1 and 16=1.
void EditPorts(_VPORT_CONFIG& record) {
    record.ports[0].speed = 1;
    record.ports[0].mode = 0;
    record.ports[1].adminStatus = 2;
    record.ports[2].membership.number = 1;
    // Groups count from 0 in the record and from 1 on the switch: group 2 is reached through bg3.
    record.ports[2].groupNumber = 2;
    record.ports[4].speed = 3;
    record.ports[4].mode = 2;
    record.ports[6].atm.flag11 = 0;
    record.ports[6].atm.flag5 = 1;
    record.ports[6].atm.mode16 = 0;
}

// The new station comes before all others.
void EditStations(STATIONCONFIG& record) {
    // Copied before its place is taken. The former second station is overwritten, which is what
    // makes the SET delete its row; the moved one is deleted and created again for its new text.
    record.stations[1] = record.stations[0];
    CopyText(record.stations[1].text, "plotter");
    record.stations[0] = {0, 3, {2, 0, 0, 10, 2, 1}, 1, kStationWithText};
}

void EditGroups(BRIDGEGROUP& record) {
    // Goes out as 400: the record holds seconds and the bridge MIB hundredths of a second.
    record.groups[0].helloTime = 4;
    record.groups[0].kind = 1;
    // The third group is replaced as a whole, so its row is deleted and created again. Its
    // priority 0x8000 takes no request of its own, whereas the 100 of the group added below does
    // (bg4 swBridge 2.2=100).
    record.groups[2] = {kBridgeSourceRouting, 0, 1, 2, 20, 15, 0x8000, 0, 1, {}, 0, 2};
    record.groups[record.count++] = {kBridgeTransparent, 1, 1, 2, 20, 15, 100, 0, 0, {}, 1, 3};
}

// One changed field brings the port's other values along: the fourth port's new hopCount also
// sends 5=1, 2=32 and 2=62.
void EditBridgePorts(BRIDGEPORT& record) {
    record.ports[1].pathCost = 5;
    record.ports[2].state = 1;
    record.ports[3].hopCount = 3;
}

void EditVlans(_VLAN_CONFIG& record) {
    // Set before the copy, so that VLAN 7 has the new type too: both requests carry 8=4.
    record.vlans[0].typeWord.type = 3;
    record.vlans[record.count] = record.vlans[0];
    record.vlans[record.count++].vlanWord.number = 7;
}

// Rows go by the index that a circuit holds and not by its position: the circuit that moves to the
// front is still row 2, and the new one with index 8 becomes row 9.
void EditPacketCircuits(ATM_PKT_CKT_CFG_& record) {
    Erase(record, record.circuits, 0);
    record.circuits[0].value9 = 7;
    record.circuits[record.count++] = {8, {.flag4 = 1, .mark = 1, .flag3 = 1}, 1, 2, 0x23};
}

void EditAtmElans(ATM_ELAN_CFG_& record) {
    record.elans[0].value9 = 0;
    // Index 1 is row 2 on the switch, while the entry overwritten here stood for row 3. That gives
    // one row to create and one to delete (swElan[3] 8=2).
    record.elans[1] = {.index = 1, .value2 = 9, .slotPort = 0x20};
}

void EditSignallingPorts(ATM_SIG_PORT_CFG_& record) {
    record.ports[0].flag15 = 0;
    // The slotPort 0x22 is port 3/3: the slot is in the high four bits, the port in the low four,
    // and both count from 0.
    record.ports[2] = {0x22, 0, 1, 1, 1};
}

void EditLecsElans(LECS_ATMF_ELAN_CFG& record) {
    record.elans[0].value5 = 0;
    // Index 4 is row 5, and the overwritten entry loses its row 2. The name follows the other
    // values in a request of its own.
    record.elans[1] = {4, 5, "guest", 0, 1, 2, 3};
}

// ELAN 2's first server follows ELAN 1's second, which goes.
void EditServers(LECS_ATMF_LES_CFG_& record) {
    Erase(record, record.servers, 1);
    // Erase has already moved the entries, so index 1 is ELAN 2's first server here and the count
    // points at the slot that was freed.
    record.servers[record.count] = record.servers[1];
    record.servers[record.count].lesIndex = 4;
    record.servers[record.count++].active = 0;
}

void EditClients(_LECCONFIG& record) {
    // Refers to the second client, after the first has been copied over it. The edits below leave
    // the first alone, so no request names it. Index 5 is row 6, and the overwritten client loses
    // its row 10.
    LecClient& client = record.clients[1] = record.clients[0];
    client.index = 5;
    // An address with nothing but a type goes out as 20 zero bytes, ''/20. It takes position 2 of
    // the list, and the address of type 4 follows as 3.
    client.otherAddresses[client.otherCount++] = {.type = 1};
    // Too large for a signed char: these bytes are also part of a row's index in swLecAddress,
    // where they must appear as 200.
    std::ranges::fill(client.atmAddress, 200);
}

void EditLesBuses(LESBUSCONFIG_& record) {
    record.services[0].value9 = 90;
    // A service with a new index is another row: row 3 is created and row 2 deleted.
    record.services[1].index = 2;
}

// Reads the filters, and clears the marks that earlier SETFILTERS calls left for every later
// SETFILTERPORTS: one that only reorders the record sends nothing and leaves no filter marked.
// A second round clears them also after an unfinished SETFILTERS, which adds to its marks.
int ReadFiltersUnmarked(HWND window, CSNMPCOMM* session, _FILTERCONFIG2* record) {
    for (int round = 0; round < 2; ++round) {
        if (const int result = GETFILTERS(window, session, record); result != swresult::kOk)
            return result;
        // Filters lie end to end: a header, whose ruleCount says how many rules follow, and then
        // the rules. Where a filter starts is therefore known only from the sizes of those before
        // it.
        const auto sizeAt = [record](size_t at) {
            return sizeof(FilterHeader) +
                   record->filters[at + offsetof(FilterHeader, ruleCount)] * sizeof(FilterRule);
        };
        size_t end = 0;
        for (size_t i = 0; i < record->count; ++i)
            end += sizeAt(end);
        // Moves the first filter behind the last, which changes the order and not the contents.
        // There must be at least one filter, since the first one's size may not lie past `end`.
        std::rotate(record->filters, record->filters + sizeAt(0), record->filters + end);
        if (const int result = SETFILTERS(window, session, record); result != swresult::kOk)
            return result;
    }
    return swresult::kOk;
}

// A GET, the SET that belongs to it, an edit made between them and what that edit has to send.
// `requests` has one string for each SET request, in the order of sending and in the notation of
// SwitchTest::Describe.
struct SetCase {
    const char* name;
    AnyOperation get;
    AnyOperation set;
    std::function<void(Bytes)> edit;
    Lines requests;
    // What majorChangeFlag has to be once the edit is written.
    bool major = false;
    // Empty in most cases, and Prepare then only identifies the switch. BridgePorts needs the
    // VLANs read first, and FilterPorts the filters read and unmarked.
    AnyOperation prepare;
    // Where a fresh GET differs from the record that was written.
    const char* readsBack = "";
};

// clang-format off
const SetCase kCases[] = {
    {"System", GETSYSTEMINFO, SETSYSTEMINFO, Typed(EditSystem),
     {"swConfig 6=40000 swSystem 4='noc' swConfig 15=2 25.2=2 1.3.6.1.4.1.45.1.6.14.1.1=4"
      " swConfig 28=2",
      "swConfig 14.1.6=1 14.1.3=127.0.10.127",
      "swConfig 19.2='third' 1.3.6.1.2.1.11.30=2"}, true},
    {"SecondAddress", GETMULTIIP, SETMULTIIP, Patched("@8 7f000a07 @16 00 00"),
     {"swAddress[2] 1=2 5=127.0.10.7 6=1 7=2"}, true},
    {"TrapReceivers", GETMULTITRAP, SETMULTITRAP, Typed(EditReceivers),
     {"swTrap[1] 2=4", "swTrap[2] 2=4", "swTrap[7] 2=4",
      "swTrap[1] 2=5 3=1 4=7f000a65 5='spare'", "swTrap[1] 2=3",
      "swTrap[2] 2=5 3=2 4=7f000a66 5='night shift'"}},
    {"Ports", GETPORTINFO, SETPORTINFO, Typed(EditPorts),
     {"swEthernetPort[1] 2=2 swIf[1] 7=2 7=1 swEthernetPort[1] 4=1",
      "swIf[2] 7=2",
      "bg3 swMember[2.1.1.3] 1=2 2=1 3=1 4=3 5=1",
      "swRingPort[5] 4=3", "swRingPort[5] 3=1", "swRingPort[5] 4=3", "swRingPort[5] 2=2",
      "swAtmPort[3.1] 11=2 16=1 5=1"}},
    {"Stations", GETSTATIONINFO, SETSTATIONINFO, Typed(EditStations),
     {"swStatic[2.6.2.0.0.10.2.1.1.4] 6=1 10=''",
      "swStatic[2.6.2.0.0.10.2.16.1.2] 6=2", "swStatic[2.6.2.0.0.10.2.16.1.2] 6=1 10='plotter'",
      "swStatic[3.6.2.0.0.10.2.48.2.1] 6=2"}},
    {"BridgeGroups", GETBRIDGEINFO, SETBRIDGEINFO, Typed(EditGroups),
     {"swGroup[1] 5=3", "bg1 swBridge 2.13=400",
      "swGroup[3] 2=2", "swGroup[3] 2=1 3=4 4=4 5=2", "bg3 swBridge 3.3=2",
      "swGroup[4] 2=1 3=3 4=5 5=3", "bg4 swBridge 2.2=100"}},
    {"BridgePorts", {GETBRIDGEPORTINFO, nullptr}, SETBRIDGEPORTINFO, Typed(EditBridgePorts),
     {"swGroupPort[1.2] 5=1", "bg1 swBridge[15.1.2.2] 2=128 swBridge[15.1.5.2] 2=5",
      "swGroupPort[1.4] 5=3",
      "swGroupPort[2.1] 5=1", "bg2 swBridge[15.1.2.1] 2=32 swBridge[15.1.5.1] 2=62",
      "bg2 swBridge[1.1.2.1] 3=3 swBridge[1.1.3.1] 3=17"}, false, GETVLANINFO},
    {"Vlans", GETVLANINFO, SETVLANINFO, Typed(EditVlans),
     {"bg1 swVlan[2.1] 3=1 1=2 2=1 8=4", "bg1 swVlan[2.7] 3=1 1=2 2=7 8=4"}},
    // "ipx" gets a new first rule, and "mirror" becomes "monitor".
    {"Filters", GETFILTERS, SETFILTERS, Patched("@18 07 @120 'monitor'"),
     {"swRule[105.112.120.0.0.0.0.0.2] 3=2", "swRule[105.112.120.0.0.0.0.0.1] 3=2",
      "swRule[105.112.120.0.0.0.0.0.1] 1='ipx'/8 2=1 3=1 4=5 5=2 9=7 10=2 6=12 7=8137 8=9",
      "swRule[105.112.120.0.0.0.0.0.2] 1='ipx'/8 2=2 3=1 4=0 5=1 9=0 10=0 6=14 7=ffff 11=0110 8=3",
      "swRule[109.105.114.114.111.114.0.0.1] 3=2",
      "swRule[109.111.110.105.116.111.114.0.1] 1='monitor'/8 2=1 3=1 4=1 5=1 9=3 10=4 6=0 7=''"
      " 12='!' 8=6"}},
    // Port 1/1 keeps one filter, 1/3 gets one, 2/2 loses its own.
    {"FilterPorts", GETFILTERPORTS, SETFILTERPORTS,
     Patched("@4 00 e0 00 01 01  02 80 01 00 02  0000"),
     {"swMap[1] 4=2 5=2", "swFirstList[1.1.2] 4=2", "swFirstList[1.1.1] 4=2",
      "swSecondList[1.1.1] 4=2",
      "swFirstList[1.1.1] 1=1 2=1 3=1 4=1 5='ipx'/8", "swMap[1] 4=4 5=2",
      "swSecondList[1.3.1] 1=1 2=3 3=1 4=1 5='mirror'/8", "swMap[3] 4=2",
      "swMap[6] 4=2 5=2", "swSecondList[2.2.1] 4=2"}, false, ReadFiltersUnmarked},
    // The names move from port 1/2 to port 1/4.
    {"NetBiosFilters", GETNETBIOSFILTERS, SETNETBIOSFILTERS, Patched("@4 28 03 02"),
     {"swPortName[1.4.1] 1=1 2=4 5='FILESERVER      ' 6=1",
      "swPortName[1.4.2] 1=1 2=4 5='PRINTSERVER     ' 6=2", "swMap[4] 8=2 7=2 6=2",
      "swMap[12] 6=2", "swPortName[1.2.2] 4=2 swPortName[1.2.1] 4=2", "swMap[2] 8=1 7=2 6=1"},
     false, {}, "@4 08"},
    // Circuit 1 is modified, 9 created and 4 deleted.
    {"CellCircuits", GETATMCELLCKTINFO, SETATMCELLCKTINFO,
     Patched("@2 0300 0000 60 02 @14 2200 @22 0800 70 01 0100 02 03 0500 0600  0300 00 03 0000"),
     {"swCell[1] 2=1 6=0000000300000001000000000000002200000003000000020000000100000121",
      "swCell[9] 7=1 4=2 3=1 2=1 5=1 6=00000003000000040000000500000006",
      "swCell[4] 7=2"},
     false, {}, "@2 0200 @7 00 @25 00 @34 000000000000"},
    {"PacketCircuits", GETATMPKTCKTINFO, SETATMPKTCKTINFO, Typed(EditPacketCircuits),
     {"swPacket[1] 10=2", "swPacket[2] 10=1 1=2 4=1 3=2 2=1 5=8 6=1 7=50 8=6 9=7",
      "swPacket[9] 10=1 1=9 4=2 3=1 2=1 5=1 6=3 7=52 8=0 9=0"}, true},
    {"AtmElans", GETATMELANINFO, SETATMELANINFO, Typed(EditAtmElans),
     {"swElan[1] 1=1 2=4 3=1 8=1 9=1", "swElan[2] 1=2 2=9 3=2 8=1 9=1", "swElan[3] 8=2"}},
    {"SignallingPorts", GETSIGPORTINFO, SETSIGPORTINFO, Typed(EditSignallingPorts),
     {"swAtmPort[3.1] 15=2", "swAtmPort[3.3] 12=2 14=3 15=1 13=3"}, true},
    {"Signalling", GETATMSIGNALINFO, SETATMSIGNALINFO, Patched("#41 #32 P000002"),
     {"swSignalling 1=32 2=41 3=P000002"}, true},
    {"CallRoutes", GETLANECALLINFO, SETLANECALLINFO, Patched("@58 6900"),
     {"swRoute[2] 8=2", "swRoute[5] 8=2", "swRoute[1] 8=1 3=2 2='-'/20 4=3 5=1 6=0",
      "swRoute[2] 8=1 3=1 2=P000500 4=3 5=2 6=105"}},
    {"LecsElans", GETLANEELANINFO, SETLANEELANINFO, Typed(EditLecsElans),
     {"swLecsElan[1] 6=4 4=3 5=1 3=2", "swLecsElan[1] 2='default'", "swLecsElan[2] 6=6",
      "swLecsElan[5] 6=5 4=2 5=3 3=4", "swLecsElan[5] 2='guest'"}, true},
    {"LecsServers", GETLANELESINFO, SETLANELESINFO, Typed(EditServers),
     {"swLes[1.2] 3=6", "swLes[2.5] 3=5 2=P020100"}},
    // The settings move to index 2, where the fields that are never written start empty.
    {"LecsSettings", GETLANELECSINFO, SETLANELECSINFO, Patched("@4 0100 00"),
     {"swLecs[1] 10=6", "swLecs[2] 9=2 3=P030300 4=P030400 10=4",
      "swLecs[2] 9=2 3=P030300 4=P030400 10=4"},
     false, {}, "@48 #0 #0 #0 #0 #0 #0 #0 ffffffff"},
    {"LecClients", GETLANELECINFO, SETLANELECINFO, Typed(EditClients),
     {"swLec[6] 2=4 4=1 5=2 6=3 7='default'/32 swLecAddress[6.20.200.200.200.200.200.200.200.200"
      ".200.200.200.200.200.200.200.200.200.200.200.200] 2=4"
      " swLec[6] 10=10 11=11 13=13 9=9 14=14 15=15 16=16 17=17 18=18 19=19",
      "swLec[6] 20=20 21=21 22=22 23=2300 12=120000",
      "swLecList[6.1] 4=1 2=2 3=P050100", "swLecList[6.2] 4=1 2=1 3=''/20",
      "swLecList[6.3] 4=1 2=4 3=P050200", "swLec[10] 2=6"}, true},
    {"LesBuses", GETLANELESBUSINFO, SETLANELESBUSINFO, Typed(EditLesBuses),
     {"swLesBus[1] 12=2 6=2 5='default' 8=8 2=P060200 3=P060300", "swLesBus[1] 9=90",
      "swLesBusExtra[1] 2=1", "swLesBusExtra[1] 3=7", "swLesBusExtra[1] 4=P070400",
      "swLesBusPair[1.1] 5=1 3=P080300 4=P080400",
      "swLesBus[2] 13=6",
      "swLesBus[3] 13=4 12=3 6=3 5='lab' 8=1 2=P061200 3=P061300", "swLesBus[3] 9=1",
      "swLesBusExtra[3] 2=2", "swLesBusExtra[3] 3=0", "swLesBusExtra[3] 4=P071400"},
     false, {}, "@408 #0 #0 #0 #0 #0 @468 #0 #0 #0 #0 #0"},
};
// clang-format on

class Set : public OperationTest<SetCase> {
protected:
    using Record = std::vector<BYTE>;

    // Starts from zeros, so that bytes which the GET leaves alone are equal in two reads. It uses
    // EXPECT because GoogleTest allows ASSERT only in functions that return void.
    Record Get() {
        Record record(GetParam().get.recordSize);
        EXPECT_EQ(GetParam().get.call(*session, record), swresult::kOk);
        network.ClearRequests();
        return record;
    }

    Record Edited() {
        Record record = Get();
        GetParam().edit(record);
        return record;
    }

    // Works on the caller's record itself, so a repeated call gets whatever the one before left in
    // it.
    int Write(Record& record) { return GetParam().set.call(*session, record); }

    // Takes a copy, so that patching in the known differences leaves the caller's record alone.
    void ExpectOnSwitch(Record written) {
        Patch(written, GetParam().readsBack);
        EXPECT_TRUE(SameBytes(Get(), written));
    }

    // From now on the switch neither carries out nor accepts its requests `first` to `last`: it
    // answers genErr, or nothing. Returns how many it has had.
    std::shared_ptr<size_t> Fail(size_t first, size_t last, bool silently) {
        // Shared with the handlers, which outlive this call, and with the test, which reads it
        // after the write.
        const auto count = std::make_shared<size_t>();
        const auto fails = [=, this](size_t n) { return refusing && n >= first && n <= last; };
        // Asked before the request is counted, hence the + 1: the check for the second request
        // finds a count of 1. The count does not move between the bindings of one request, so they
        // all get the same verdict.
        Switch().CheckSet("1.3", [=](const simnet::Device::Change&) {
            return fails(*count + 1) ? snmp::ErrorStatus::GenErr : snmp::ErrorStatus::NoError;
        });
        // Counts GETs too, which CheckSet does not cover, so that they can fail as well. Returning
        // false drops the answer.
        Switch().OnAnswer([=](const snmp::Message&, snmp::Message& answer) {
            if (!fails(++*count))
                return true;
            answer.errorStatus = snmp::ErrorStatus::GenErr;
            return !silently;
        });
        refusing = true;
        return count;
    }
};

// Writes three times: unedited, which must send nothing; edited, which must send the listed
// requests; and again, to show that the SET now takes its own values for the switch's state.
TEST_P(Set, SendsWhatChangedAndNothingElse) {
    Prepare();
    Record record = Get();
    ASSERT_EQ(Write(record), swresult::kOk);
    EXPECT_THAT(TakeSets(), IsEmpty());
    EXPECT_EQ(*session->changedFlag, 0);

    GetParam().edit(record);
    ASSERT_EQ(Write(record), swresult::kOk);
    EXPECT_EQ(TakeSets(), GetParam().requests);
    EXPECT_EQ(*session->changedFlag, 1);
    EXPECT_EQ(*session->majorChangeFlag, GetParam().major);

    ASSERT_EQ(Write(record), swresult::kOk);
    EXPECT_THAT(TakeSets(), IsEmpty());
    ExpectOnSwitch(record);
    EXPECT_THAT(TakeBoxes(), IsEmpty());
    // These are the fixture's settings: an operation that changes them for its own requests has to
    // put them back.
    EXPECT_EQ(PREFS.timeout, 2);
    EXPECT_EQ(PREFS.retries, 0);
}

TEST_P(Set, IsRefusedUntilItsGetHasSucceeded) {
    Record record(GetParam().set.recordSize);
    EXPECT_EQ(Write(record), swresult::kNotRead);
    EXPECT_THAT(network.Requests(), IsEmpty());

    // A GET that fails must count as none. The switch is identified first, so that the fault hits
    // the GET's own first request.
    Identify();
    network.GetFaults().Fail(1, simnet::Fault::GenErr);
    EXPECT_LT(GetParam().get.call(*session, record), 0);
    network.ClearRequests();
    EXPECT_EQ(Write(record), swresult::kNotRead);
    EXPECT_THAT(network.Requests(), IsEmpty());
}

// Two requests in a row are lost, because some SETs try twice.
TEST_P(Set, NeverClaimsWhatTheSwitchDidNotTakeAndSendsTheRestNextTime) {
    for (const bool silently : {false, true}) {
        // Fails each request of the write in turn. How many there are is not known beforehand, so
        // the loop ends at the first n that the write does not reach.
        for (size_t n = 1; !HasFailure(); ++n) {
            SCOPED_TRACE(Format("request %zu is %s", n, silently ? "lost" : "refused"));
            Restart();
            Prepare();
            Record record = Edited();
            Wait(std::chrono::minutes(1));  // so that the ifIndex map is read in every run
            // `silently` counts as 1 here: request n alone is refused, but n and n + 1 are lost.
            const auto requests = Fail(n, n + silently, silently);
            const int result = Write(record);
            refusing = false;
            if (*requests < n)
                break;

            if (!silently) {
                // Only a refusal has a fixed result. After a loss the write may still succeed,
                // when a later try gets through.
                EXPECT_EQ(result, wireresult::kGenErr);
            }
            if (result != swresult::kOk) {
                // The switch works again, and the same record has to complete what the failed
                // write left undone.
                EXPECT_EQ(Write(record), swresult::kOk);
            }
            EXPECT_EQ(*session->majorChangeFlag, GetParam().major);
            ExpectOnSwitch(record);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, Set, testing::ValuesIn(kCases), Set::NameOf);

}  // namespace
}  // namespace marquent
