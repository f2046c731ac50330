// Which flat networks are found behind each family of hub, switch and ring.
#include "hubscan/tests/site_test.h"

namespace marquent {
namespace {

class FamilyTest : public SiteTest {
protected:
    // A Talus switch that the walk finds 50.<host> behind, if it takes it for a switch.
    void TalusWithHub(int host) {
        Switch(Name(41, host), kTalus);
        Sees(Name(41, host), 1, Name(50, host));
        Module(Name(50, host));
    }

    void FilterSubnets() {
        // The mask clears the lowest bit of the third number, so 40 and 41 fall into one subnet,
        // while 39 becomes 38 and 50 stays 50, both outside it.
        SetHostSetting("SubnetMask", "255.255.254.0");
        Set("FilterOtherSubNets", "1");
    }
};

TEST_F(FamilyTest, EachKindOfHubIsAskedForItsOwnTables) {
    for (int host = 1; host <= 4; ++host)
        TalusWithHub(host);
    // Each table of the hub leads to a switch of its own, so the networks found tell which tables
    // were read: 50.1 for hsBrioSees, 50.2 for hsCairnSees, 50.3 for hsSees. A dual hub has two of
    // them read, and the order shows hsSees coming first.
    const std::pair<int, Names> cases[] = {{kBrio, {"50.1"}},
                                           {kCairn, {"50.2"}},
                                           {kMultiSegment, {"50.3"}},
                                           {kDual, {"50.3", "50.2"}}};
    for (auto [type, expected] : cases) {
        const std::string hub = Name(40, type);
        Module(hub, type);
        Row(hub, "hsBrioSees", 1, 1, "41.1", kOpenBox);
        // Nothing is set up at 40.99, so asking it would raise a message box. The empty BoxTexts
        // at the end shows that a hub seen by a hub is not followed.
        Row(hub, "hsBrioSees", 1, 2, "40.99", kHubBox);
        Row(hub, "hsCairnSees", hub, 1, 1, "41.2", kOpenBox);
        // This row belongs to the module 40.99, not to the hub that is asked, so the switch it
        // names must get no request at all.
        Row(hub, "hsCairnSees", "40.99", 1, 1, "41.4", kOpenBox);
        Sees(hub, 1, "41.3", kOpenBox);
        expected.insert(expected.begin(), hub);
        EXPECT_EQ(Scan("-n" + Full(hub)), expected);
    }
    EXPECT_EQ(RequestsTo("41.4"), 0U);
    EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(FamilyTest, AHubWithoutAMultiSegmentTableStillHasItsCairnTableRead) {
    Module("40.1", kDual);
    // Answers to requests that start in the multi-segment table are turned into NoSuchName, which
    // is how an SNMPv1 agent says that there is nothing further. The walk must take that as the
    // end of this one table and go on to the Cairn table, whose row leads over 41.1 to 50.1.
    network.DeviceAt("127.0.40.1")
        .OnAnswer([this](const snmp::Message& request, snmp::Message& answer) {
            if (request.bindings.front().name.StartsWith(network.Resolve("hsSegEntry")))
                answer.errorStatus = snmp::ErrorStatus::NoSuchName;
            return true;
        });
    Row("40.1", "hsCairnSees", "40.1", 1, 1, "41.1", kTalusBox);
    TalusWithHub(1);
    EXPECT_THAT(Scan(), ElementsAre("40.1", "50.1"));
}

TEST_F(FamilyTest, SettingsDecideWhatAChassisTypeIs) {
    Module("40.1");
    // Host n gets the nth type and has 50.n behind it, so a result of 50.5 alone means that only
    // type 61 counts as a switch by default.
    const int chassis[] = {2, 16, 6, 5, 61};
    for (int host = 1; host <= 5; ++host) {
        TalusWithHub(host);
        Row("40.1", "hsBrioSees", 1, host, Name(41, host), chassis[host - 1]);
    }
    EXPECT_THAT(Scan(), ElementsAre("40.1", "50.5"));

    // Type 16 is fixed, the first pair for a type holds, and the count leaves out the last pair.
    Set("RecognizeSwitchesInBrioBox", "1");
    // In a pair, 2 makes the type a switch and 1 does not. The leading 4 admits the pairs up to
    // 61:1, so 5:2 is not read. Type 6 becomes a switch by 6:2 and the later 6:1 changes nothing;
    // 61 stops being one. Type 2 is in no pair and gets in through the setting above. Hence 50.1
    // and 50.3.
    SetSetting("TARSIK.INI", "Chassis Types", "Switches", "4, 16:2, 6:2,6:1 61:1, 5:2");
    EXPECT_THAT(Scan(), UnorderedElementsAre("40.1", "50.1", "50.3"));
}

TEST_F(FamilyTest, ATalusPortHasOneFlatNetwork) {
    SeedWithSwitch(kTalus, kTalusBox);
    Modules({"40.2", "40.3", "40.4", "40.5", "40.6", "40.7", "50.2"});
    Sees("40.1", 2, "40.4");
    // A row for slot 0, port 0 is no port to walk, so 40.7 must not turn up.
    Row("41.1", "hsSees", 0, 0, "40.7", kHubBox, 0);
    // The first module on a port takes it: 40.2 is listed and 40.3 is not.
    Sees("41.1", 1, "40.2");
    Sees("41.1", 1, "40.3");
    Sees("41.1", 2, "40.4");  // which the seed has seen
    Sees("41.1", 2, "40.5");
    // The same port number in slot 2 is another port, so 40.6 is listed although port 2 of slot 1
    // is already used up.
    Row("41.1", "hsSees", 2, 2, "40.6", kHubBox, 0);
    // Neither a row without an address nor one with a switch uses up port 3, so 50.2, the third
    // row there, is still found.
    network.Extend("127.0.41.1", "use hsSees 1 3 0.0.0.0 60 0");
    Sees("41.1", 3, "41.2", kTalusBox);
    Sees("41.1", 3, "50.2");
    Switch("41.2", kTalus);
    EXPECT_THAT(Scan(), ElementsAre("40.1", "40.2", "50.2", "40.6"));
}

TEST_F(FamilyTest, AModuleOfAnotherSubnetIsLeftOutAndDoesNotUseUpItsPort) {
    SeedWithSwitch(kTalus);
    Modules({"39.1", "41.5", "41.6", "50.1"});
    for (const char* module : {"39.1", "41.5", "41.6"})
        Sees("41.1", 2, module);
    Sees("41.1", 3, "50.1");
    // Without the filter 39.1 comes first on port 2 and shuts out 41.5 and 41.6.
    EXPECT_THAT(Scan(), ElementsAre("40.1", "39.1", "50.1"));

    FilterSubnets();
    // The first scan did ask 39.1, so the count has to start again before the filtered one.
    network.ClearRequests();
    // Now 39.1 is skipped without being asked and leaves port 2 open. That port goes to 41.5,
    // which shuts out 41.6, and 50.1 is outside the subnet as well.
    EXPECT_THAT(Scan(), ElementsAre("40.1", "41.5"));
    EXPECT_EQ(RequestsTo("39.1"), 0U);
    // Each seed has its own subnet.
    EXPECT_THAT(ScanFrom({"40.1", "50.1"}), ElementsAre("40.1", "41.5", "50.1"));
}

class ZephyrTest : public FamilyTest {
protected:
    // The seed's hub has two segments, which meet the stack in the domains 1 and 2.
    ZephyrTest() {
        SeedWithSwitch(kZephyr, kZephyrBox);
        // The seed's row about itself gives its place as slot 3, port 5, the same index under
        // which Attach sets the attachment number.
        Row("40.1", "hsSees", 3, 5, "40.1", kHubBox, 0);
        Switch("41.2", kZephyr);
        Switch("41.3", kZephyr);
        Modules({"51.1", "52.1", "50.1", "51.2", "52.2", "52.3"});
        // The unit 41.1 is left out of its own list here. ListSeedUnit adds it, and the tests
        // differ in whether they call it.
        Row("41.1", "hsUnit", 2, "41.2", kMaster);
        Row("41.1", "hsUnit", 3, "41.3", kMember);

        Port(1, 1, 1, "40.1", 603001);
        Port(1, 2, 2, "40.1", 603002);
        Port(1, 3, 1, "51.1");
        Port(1, 4, 2, "52.1");
        Sees("41.1", 5, "50.1", kOpenBox);  // in no domain
        Port(2, 3, 2, "52.2");
        Port(2, 4, 1, "51.2");
        Port(3, 1, 2, "52.3");
    }

    void Port(int unit, int port, int domain, const std::string& neighbour, int segment = 0) {
        // The domain of every unit's ports stands in the table of the master 41.2, while what a
        // port sees stands in the unit's own table. The walk has to join the two by unit and port
        // number.
        Row("41.2", "hsDomainPort", domain, unit, 1, port);
        Sees(Name(41, unit), port, neighbour, unit == 2 ? kOpenBox : kHubBox, segment);
    }
    void ListSeedUnit() { Row("41.1", "hsUnit", 1, "41.1", kMember); }
    void Attach(int number) {
        network.Extend("127.0.40.1", Format("hsAttachNumber.3.5 integer %d", number));
    }
};

TEST_F(ZephyrTest, TheSeedsSegmentChoosesTheDomain) {
    ListSeedUnit();
    // Without an attachment, the first port that sees the seed is the uplink.
    EXPECT_THAT(Scan(), UnorderedElementsAre("40.1", "51.1", "50.1", "51.2"));
    // The only port of unit 3 is in domain 2, so there is no reason to ask that unit. This must be
    // checked before the next scan, which does ask it.
    EXPECT_EQ(RequestsTo("41.3"), 0U);
    Attach(2);
    // Attachment 2 makes port 2 the uplink and so selects domain 2, which has a port on each of
    // the three units.
    EXPECT_THAT(Scan(), UnorderedElementsAre("40.1", "52.1", "50.1", "52.2", "52.3"));
    Attach(3);
    // No port sees the seed on a segment for attachment 3. Without an uplink nothing is walked,
    // not even the port in no domain.
    EXPECT_THAT(Scan(), ElementsAre("40.1"));
    EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(ZephyrTest, AUnitThatIsNotInItsOwnListHasAllItsPortsWalked) {
    // Only the ports of 41.1 itself are walked, whatever their domain: 51.2, 52.2 and 52.3, which
    // hang on the other units, stay out.
    EXPECT_THAT(Scan(), UnorderedElementsAre("40.1", "51.1", "52.1", "50.1"));
    Row("41.1", "hsUnit", 2, "41.2", kMember);  // no master is left
    EXPECT_THAT(Scan(), ElementsAre("40.1"));
}

TEST_F(FamilyTest, AVandrelBridgeGroupGoesOnInTheVandrelsBehindIt) {
    SeedWithSwitch(kVandrel, kVandrelBox);
    Switch("41.2", kVandrel);
    Switch("41.3", kSwitchNode);
    Modules({"57.1", "57.2", "57.3", "57.4", "58.1", "58.2"});
    const auto port = [this](const char* device, int number, int group, const char* neighbour,
                             int chassis = kHubBox) {
        // The interface index runs against the port number, 18 for port 2 and 14 for port 6, so a
        // walk that took the index for the port would find no group.
        Row(device, "hsInterface", 20 - number, 1, number, group);
        Sees(device, number, neighbour, chassis);
    };
    EXPECT_THAT(Scan(), ElementsAre("40.1"));

    Sees("41.1", 1, "40.1");  // on no interface, so the next uplink counts
    port("41.1", 2, 7, "40.1");
    // The uplink on port 2 is in group 7, which lets in 57.1. The second module on the port, 57.2,
    // is shut out, and port 4 is in group 8, so 58.1 is not even asked what it is.
    port("41.1", 3, 7, "57.1");
    Sees("41.1", 3, "57.2");
    port("41.1", 4, 8, "58.1", kOpenBox);
    port("41.1", 5, 7, "41.2", kOpenBox);
    port("41.1", 6, 7, "41.3", kOpenBox);
    // It has no uplink of its own to find a group by.
    port("41.2", 1, 7, "57.3");
    port("41.2", 2, 8, "58.2");
    // It finds its uplink by the segment of slot 1, port 6.
    Sees("41.3", 1, "41.1", kVandrelBox, 261);
    Sees("41.3", 2, "41.1", kVandrelBox, 262);
    Sees("41.3", 3, "58.2");
    Sees("41.3", 4, "57.4");
    // The uplink, port 2, shares VLAN 7 with port 4, which leads to 57.4. Port 3 shares VLAN 8
    // with the wrong uplink, so finding 58.2 would mean that the segment was ignored.
    for (const auto& [vlan, member] : {std::pair{8, 1}, {7, 2}, {8, 3}, {7, 4}})
        Row("41.3", "hsVlanMember", vlan, 1, member, 1);

    EXPECT_THAT(Scan(), UnorderedElementsAre("40.1", "57.1", "57.3", "57.4"));
    EXPECT_EQ(RequestsTo("58.1"), 0U);
}

TEST_F(FamilyTest, ASwitchNodeWalksTheVlansOfItsUplink) {
    SeedWithSwitch(kSwitchNode);
    for (int port = 2; port <= 5; ++port) {
        Module(Name(50, port));
        Sees("41.1", port, Name(50, port), kOpenBox);
    }
    Row("41.1", "hsVlanMember", 10, 1, 2, 1);
    Row("41.1", "hsVlanMember", 20, 1, 3, 1);
    Row("41.1", "hsVlanMember", 30, 1, 4, 1);
    // The last value is the status of the membership. With 2 the row does not count, so port 5
    // must stay out later, when the uplink joins VLAN 10.
    Row("41.1", "hsVlanMember", 10, 1, 5, 2);  // not valid
    EXPECT_THAT(Scan(), ElementsAre("40.1")) << "without an uplink";

    Sees("41.1", 1, "40.1");
    // An uplink in no VLAN sets no limit, so all four ports are walked.
    EXPECT_THAT(Scan(), ElementsAre("40.1", "50.2", "50.3", "50.4", "50.5")) << "in no VLAN";

    Row("41.1", "hsVlanMember", 10, 1, 1, 1);
    Row("41.1", "hsVlanMember", 20, 1, 1, 1);
    // The uplink is now in VLANs 10 and 20, which adds up to ports 2 and 3. Port 4 is in VLAN 30
    // only.
    EXPECT_THAT(Scan(), ElementsAre("40.1", "50.2", "50.3"));
}

class RingTest : public FamilyTest {
protected:
    RingTest() {
        Switch("41.1", kVandrel);
        Switch("41.2", kVandrel);
        Switch("41.3", kTalus);
        for (const char* module : {"39.1", "41.11", "41.12", "41.13", "41.14", "41.15"})
            Module(module, kCairnRing);
        // This row lists the parent 40.13 in group 5, and that group decides which other stations
        // are walked: not 41.12, which is in group 6, and not 41.13, which is only a member.
        Station("41.1", "40.13", 5, 1);
        Station("41.1", "39.1", 5, 2);
        Station("41.1", "41.11", 5, 3);
        Station("41.1", "41.12", 6, 4);
        Station("41.1", "41.13", 5, 5, kMember);
        Station("41.1", "41.2", 5, 6);
        Station("41.1", "41.3", 5, 7);
        Station("41.2", "41.14", 5, 1);
        Station("41.2", "41.15", 6, 2);
    }

    void Station(const char* device, const char* station, int group, int port, int role = kMaster) {
        Row(device, "hsRingV2Sees", device, station, role, group, 1, port);
    }
};

TEST_F(RingTest, ASwitchLeadsToTheRingsOfItsParentsBridgeGroup) {
    Module("40.13", kBrioRing);
    Row("40.13", "hsBrioRingSees", "41.1", kMember);
    // A switch that is merely a member of the ring is not followed, and not asked either.
    EXPECT_THAT(Scan("-n127.0.40.13"), ElementsAre("40.13"));
    EXPECT_EQ(RequestsTo("41.1"), 0U);

    Row("40.13", "hsBrioRingSees", "41.1", kMaster);
    // Group 5 goes on from 41.1 into 41.2, where it lets in 41.14 and keeps out 41.15 of group 6.
    EXPECT_THAT(Scan("-n127.0.40.13"), ElementsAre("40.13", "39.1", "41.11", "41.14"));
    EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(RingTest, ASwitchThatDoesNotListItsParentWalksEveryGroup) {
    Module("40.14", kCairnRing);
    Module("40.17", kRingV2);
    Row("40.14", "hsCairnRingSees", "40.99", "41.1", kMaster);  // another module's row
    Row("40.14", "hsCairnRingSees", "40.14", "41.2", kMaster);
    Station("40.17", "41.2", 0, 0);
    // The table of 41.2 has no row for either parent, so no group can be chosen and both 41.14 and
    // 41.15 are taken. This differs from a bridge or VLAN walk, where a missing uplink yields
    // nothing.
    EXPECT_THAT(Scan("-n127.0.40.14"), ElementsAre("40.14", "41.14", "41.15"));
    EXPECT_THAT(Scan("-n127.0.40.17"), ElementsAre("40.17", "41.14", "41.15"));
}

TEST_F(RingTest, ARingPortHasOneModuleUnlessTheFirstIsOfAnotherSubnet) {
    Module("40.13", kBrioRing);
    Row("40.13", "hsBrioRingSees", "41.1", kMaster);
    Module("40.20", kBrio);
    // This puts a second module on port 2 of group 5, behind 39.1, which comes first in the table.
    Station("41.1", "40.20", 5, 2);
    EXPECT_THAT(Scan("-n127.0.40.13"), ElementsAre("40.13", "39.1", "41.11", "41.14"));
    FilterSubnets();
    // Here the foreign 39.1 stays in the list, unlike on a Talus port, but it no longer uses up
    // the port, so 40.20 is taken as well. Its type 10 is no ring type, which raises a box without
    // removing it from the list.
    EXPECT_THAT(Scan("-n127.0.40.13"), ElementsAre("40.13", "39.1", "40.20", "41.11", "41.14"));
    EXPECT_THAT(BoxTexts(), ElementsAre("NMM Type for 127.0.40.20 has invalid value: 10\n"));
}

TEST_F(FamilyTest, CyclesSilenceAndUnknownModulesEndInAHandBack) {
    SeedWithSwitch(kTalus);
    Switch("41.2", kTalus);
    Module("50.1");
    Module("50.2", 15);
    Device("50.3", "silent");
    // Both switches list themselves, each other, the seed and one shared module, which in turn
    // lists 41.1. The walk must come to an end and name each module once.
    for (const char* device : {"41.1", "41.2"}) {
        Sees(device, 1, "41.1", kTalusBox);
        Sees(device, 2, "41.2", kTalusBox);
        Sees(device, 3, "40.1");
        Sees(device, 4, "50.1");
    }
    Row("50.1", "hsBrioSees", 1, 1, "41.1", kTalusBox);
    Sees("41.2", 5, "50.2");
    Sees("41.2", 6, "50.3", kOpenBox);
    Sees("41.2", 7, "50.4", kZephyrBox);  // nothing is there

    EXPECT_THAT(Scan(), ElementsAre("40.1", "50.1", "50.2"));
    // The boxes are compared in order, 50.4 before 50.3 although its port comes later. The check
    // is an ASSERT because boxes[0] is read next.
    ASSERT_THAT(BoxTexts(), ElementsAre("NMM Type for 127.0.50.2 has invalid value: 0\n",
                                        "127.0.50.4 could not be read, nor what lies behind it\n",
                                        "127.0.50.3 could not be read, nor what lies behind it\n"));
    EXPECT_EQ(boxes[0].caption, "Hubscan Windows Application");
    EXPECT_EQ(errors, 3);
}

TEST_F(FamilyTest, ASiteDescribesItsOwnDevices) {
    // The site's entries end at 1.3 and 1.4, while the devices identify themselves as 3.9 and 4.9,
    // so an entry has to match by its leading part.
    WriteFile("units/site.unit", R"(
unit hsRoot.1.3
    KVRXDBType SWITCH
unit hsRoot.1.4
    KVRXDBType BOX
)");
    Module("40.1");
    Row("40.1", "hsBrioSees", 1, 1, "41.1", kOpenBox);
    Row("40.1", "hsBrioSees", 1, 2, "41.2", kOpenBox);
    Device("41.1", "use hsDevice 3.9 switch");
    Device("41.2", "use hsDevice 4.9 box");
    // The list of networks is the same whatever the site says about these two devices, so only the
    // trace can show how they were taken: the switch leaves one reply to wait for, the box none.
    Set("TraceLevel", "5");
    EXPECT_THAT(Scan(), ElementsAre("40.1"));
    EXPECT_THAT(TraceText(), HasSubstr(".40.1.3.9 SWITCH,3, WaitCount: 1\n"));
    EXPECT_THAT(TraceText(), HasSubstr(".40.1.4.9 BOX, WaitCount: 0\n"));
    EXPECT_THAT(TraceText(), HasSubstr("Req:  Zephyr  SwitchListTable from 127.0.41.1 "));
}

}  // namespace
}  // namespace marquent
