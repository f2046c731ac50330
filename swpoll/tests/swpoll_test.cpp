// swpoll through swpollaux, on the demo's two switches.
#include "swpoll/include/swpoll.h"

#include <gmock/gmock.h>

#include "host/tarsik/tarsik.h"
#include "platform/system/text.h"
#include "testing/network_test.h"

namespace marquent {

void PrintTo(JobStatus status, std::ostream* out) {
    *out << static_cast<int>(status);
}

namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;
using Entries = std::vector<DtEntry>;

constexpr const char* kZephyr = "127.0.81.1";
constexpr const char* kVandrel = "127.0.81.2";
// Takes a group's other filters, and the port filters that name it, with one filter of it.
constexpr const char* kDropping = "127.0.81.3";
constexpr MacAddress kAnn{{2, 0, 0, 0, 0, 0xA}};
constexpr MacAddress kBob{{2, 0, 0, 0, 0, 0xB}};
const std::vector<PortEntry> kMonitor{{0, 2, 16}};
const DtEntry kMirror{1, DtType::PortMirror, kMonitor, {{0, 3, 7}}};
const DtEntry kPair{2, DtType::InterStation, kMonitor, {}, {{{0, 1, 5}, kAnn}, {{0, 3, 7}, kBob}}};

// An entry of each type, numbered as a Zephyr switch will number them.
Entries EveryType(bool withVlans) {
    Entries entries{kMirror, kPair};
    const auto add = [&](DtEntry entry) {
        entry.index = static_cast<WORD>(entries.size() + 1);
        entry.monitorPorts = kMonitor;
        entries.push_back(entry);
    };
    for (const WORD type : {2, 3, 4, 12})
        add({.type = DtType{type}, .ports = {{0, 3, 7}, {0, 4, type}}});
    for (const WORD type : {6, 7, 8})
        add({.type = DtType{type}, .ports = {{0, 5, 1}}, .stations = {{{}, kAnn}}});
    if (withVlans) {
        add({.type = DtType::IntraVlanPortPort, .ports = {{0, 1, 1}, {0, 1, 2}}, .vlans = {70000}});
        add({.type = DtType::InterVlan, .vlans = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}});
        add({.type = DtType::VlanMirror,
             .vlans = {9},
             .state = DtState::Disabled,
             .adminStatus = DtState::Disabled});
    }
    return entries;
}

class SwpollTest : public NetworkTest {
protected:
    SwpollTest() {
        network.LoadPath(DataDirectory() / "demo" / "dovetap.net");
        AddEmptySwitches();
        EXPECT_TRUE(WinExec(swpoll::kProgram, "", SW_HIDE));
    }

    void AddEmptySwitches() {
        network.Load(
            "device 127.0.81.1\n use dovetap-zephyr\n end\n"
            "device 127.0.81.2\n use dovetap-vandrel\n end\n"
            "device 127.0.81.3\n use dovetap-vandrel-dropping\n end");
    }

    // -1 if there was no memory for it.
    int Book(const char* address, JobKind kind, const Entries& entries = {}, WORD flags = 0) {
        SwitchJobRequest request{
            static_cast<WORD>(static_cast<WORD>(kind) | flags), {}, 0, "reader", "writer"};
        iTextToNetAddr(request.address, address);
        OwnedDtGroup input;
        if (kind != JobKind::Read)
            input = MakeDtGroup({entries, DtState::Disabled, 0, login}, entries.size());
        request.input = input.Handle();
        const int id = BookSwitchJob(request);
        if (id > 0)
            std::ignore = input.Release();
        return id;
    }

    static JobStatus Await(int id) {
        EXPECT_TRUE(RunUntil([&] { return SwitchJobStatus(id) != JobStatus::Running; }, 10min));
        return SwitchJobStatus(id);
    }

    JobStatus Run(const char* address, JobKind kind, const Entries& entries = {}, WORD flags = 0) {
        network.ClearRequests();
        const int id = Book(address, kind, entries, flags);
        const JobStatus status = Await(id);
        result = ReadDtGroup(TakeSwitchJob(id).Handle());
        RemoveSwitchJob(id);
        return status;
    }

    Entries Read(const char* address) {
        EXPECT_EQ(Run(address, JobKind::Read), JobStatus::Done);
        return result.value_or(DtGroupContents{}).entries;
    }

    // Each SET of the last job, as "instance: value value ...".
    std::vector<std::string> Sets(size_t columnLength) const {
        std::vector<std::string> sets;
        for (const simnet::Request& request : network.Requests()) {
            if (request.message.type != snmp::PduType::SetRequest)
                continue;
            EXPECT_EQ(request.message.community, "writer");
            std::string& line = sets.emplace_back(
                request.message.bindings[0].name.After(columnLength).ToString() + ":");
            for (const auto& [name, value] : request.message.bindings)
                line += " " + (value.IsNumeric() ? std::to_string(value.Number())
                                                 : HexText(value.Bytes()));
        }
        return sets;
    }
    static constexpr size_t kColumnLength = 12;

    std::string login = "demo";
    std::optional<DtGroupContents> result;
};

TEST_F(SwpollTest, EveryTypeIsWrittenReadBackAndRemoved) {
    for (const char* address : {kZephyr, kVandrel, kDropping}) {
        SCOPED_TRACE(address);
        const Entries entries = EveryType(address == kZephyr);
        EXPECT_THAT(Read(address), IsEmpty());
        EXPECT_EQ(result->tableSize, address == kZephyr ? 256 : 5);
        EXPECT_EQ(Run(address, JobKind::Write, entries), JobStatus::Done);
        EXPECT_THAT(Read(address), ::testing::UnorderedElementsAreArray(entries));
        EXPECT_EQ(Run(address, JobKind::Remove, {entries.begin() + 1, entries.end()}),
                  JobStatus::Done);
        EXPECT_THAT(Read(address), ElementsAre(kMirror));
        // Nothing of the others is left to act, whether the switch drops a group's port filters
        // with it or not.
        if (address != kZephyr) {
            EXPECT_THAT(network.DeviceAt(address).Rows("filterGroupEntry"), SizeIs(1));
            EXPECT_THAT(network.DeviceAt(address).Rows("filterPortEntry"), SizeIs(1));
        }
    }
}

TEST_F(SwpollTest, AZephyrSwitchGetsThesePackedStrings) {
    Entries entries = EveryType(true);
    entries[0].ports.push_back({2, 3, 7});
    EXPECT_EQ(Run(kZephyr, JobKind::Write, entries, kJobFinalStep), JobStatus::Done);
    const auto row = [](const char* type, const char* expression, int admin = 2) {
        return Format("0: %s 00000001000418020010 %s %d 4", type, expression, admin);
    };
    EXPECT_THAT(Sets(kColumnLength),
                ElementsAreArray<std::string>({
                    row("1", "0000000100081803000718830007"),
                    row("5", "0000000500141801000502000000000a1803000702000000000b"),
                    row("2", "0000000200081803000718040002"),
                    row("3", "0000000300081803000718040003"),
                    row("4", "0000000400081803000718040004"),
                    row("12", "0000000c0008180300071804000c"),
                    row("6", "00000006000e1800000002000000000a18050001"),
                    row("7", "00000007000e1800000002000000000a18050001"),
                    row("8", "00000008000e1800000002000000000a18050001"),
                    row("9", "00000009000c180100011801000200011170"),
                    row("10",
                        "0000000a002c00000001000000020000000300000004000000050000000600000007"
                        "00000008000000090000000a0000000b"),
                    row("11", "0000000b000400000009", 1),
                    ": 1",
                }));

    DtEntry switchedOff = kPair;
    switchedOff.state = DtState::Disabled;
    switchedOff.removeMode = kSwitchInsteadOfDestroy;
    EXPECT_EQ(Run(kZephyr, JobKind::Remove, {kMirror, switchedOff}), JobStatus::Done);
    EXPECT_THAT(Sets(kColumnLength), ElementsAre("1: 6", "2: 1"));
    EXPECT_EQ(Read(kZephyr).at(0).state, DtState::Disabled);
    EXPECT_EQ(result->globalStatus, DtState::Disabled);
}

TEST_F(SwpollTest, AVandrelSwitchGetsTheseFilters) {
    const DtEntry vlans{9, DtType::InterVlan};
    const DtEntry station{12, DtType::StationPorts, {{0, 8, 32}}, {{0, 3, 7}}, {{{}, kAnn}}};
    EXPECT_EQ(Run(kVandrel, JobKind::Write, {vlans, kPair, station}, kJobFinalStep),
              JobStatus::Done);
    // DT050002, DT050003 and DT060012 as instances and as values.
    const std::string n1 = "8.68.84.48.53.48.48.48.50", n2 = "8.68.84.48.53.48.48.48.51",
                      n3 = "8.68.84.48.54.48.48.49.50";
    EXPECT_THAT(Sets(kColumnLength),
                ElementsAre(": 0264656d6f",
                            n1 + ".1: 4454303530303032 1 1 2 1 0 02000000000a02000000000b 7 0 0 2f",
                            n2 + ".1: 4454303530303033 1 1 2 1 0 02000000000b02000000000a 7 0 0 2f",
                            "1.5.1: 1 5 1 1 4454303530303033", "3.7.1: 3 7 1 1 4454303530303032",
                            n3 + ".1: 4454303630303132 1 1 2 1 6 02000000000a 7 0 2 ff",
                            n3 + ".2: 4454303630303132 2 1 2 1 0 02000000000a 7 0 0 ff",
                            "3.7.2: 3 7 2 1 4454303630303132", ": 2"));

    // Each filter of the group, and its port filter first.
    EXPECT_EQ(Run(kVandrel, JobKind::Remove, {{12, DtType::StationPorts}}), JobStatus::Done);
    EXPECT_THAT(Sets(kColumnLength),
                ElementsAre(": 0264656d6f", "3.7.2: 2", n3 + ".1: 2", n3 + ".2: 2"));
    EXPECT_EQ(Run(kDropping, JobKind::Write, {station}), JobStatus::Done);
    EXPECT_EQ(Run(kDropping, JobKind::Remove, {station}), JobStatus::Done);
    EXPECT_THAT(Sets(kColumnLength), ElementsAre(": 0264656d6f", "3.7.1: 2", n3 + ".1: 2"));

    SetSetting("SWPOLL.INI", "PORTMIRROR", "O1", "4,mac,,14,F0f0zz,GT,5,6,sideways");
    EXPECT_EQ(Run(kVandrel, JobKind::Write, {kMirror}), JobStatus::Done);
    EXPECT_THAT(Sets(kColumnLength).at(1),
                ::testing::EndsWith(".4: 4454303130303031 4 1 4 2 14 f0f0 5 5 6"));
}

TEST_F(SwpollTest, ReadsMakeSenseOfWhatOthersWrote) {
    network.Extend(kZephyr, R"(table kxDtConfEntry
        row 1 1 00000001ffff0fff00011002000238000003180200 000000010006180200011802 2 2
        row 2 0 "" "" 2 1
        row 3 6 0000 "" 1 1
    end)");
    SetSetting("SWPOLL.INI", "ENCODEFACTOR", "Zephyr", "4");
    EXPECT_THAT(
        Read(kZephyr),
        ElementsAre(
            DtEntry{1,
                    DtType::PortMirror,
                    {{0, 6, 1}},
                    {{0, 0xFFFF, 1}, {2, 0, 2}, {}},
                    {},
                    {},
                    DtState::NotActive},
            DtEntry{
                3, DtType::StationPorts, {}, {}, {}, {}, DtState::Disabled, DtState::Disabled}));
    SetSetting("SWPOLL.INI", "General", "ZephyrGetOne", "1");
    EXPECT_THAT(Read(kZephyr), SizeIs(1));
    network.DeviceAt(kZephyr).RemoveRow("kxDtConfEntry", {1});
    EXPECT_THAT(Read(kZephyr), IsEmpty());
    EXPECT_EQ(Run(kZephyr, JobKind::Write, {{0, DtType::PortMirror, {{0, 6, 1}}, {{0, 7, 1}}}}),
              JobStatus::Done);
    EXPECT_THAT(Sets(kColumnLength),
                ElementsAre("1: 1 00000001000418020001 00000001000418030001 2 4"));

    network.Extend("127.0.80.2", R"(table filterPortEntry
        row 4 1 1 1 "dt010001"
        row 4 2 1 1 "DTX"
        row 4 3 1 2 "DT030001"
        row 4 4 1 1 "DT050007"
    end)");
    const MacAddress station{{2, 0, 0, 0xAA, 1, 0xA}};
    EXPECT_THAT(
        Read("127.0.80.2"),
        ElementsAre(DtEntry{1, DtType::PortBroadcast, kMonitor, {{0, 1, 3}, {0, 1, 4}}},
                    DtEntry{2, DtType::StationToPorts, kMonitor, {{0, 3, 7}}, {{{}, station}}},
                    DtEntry{6, DtType::InterStation, {}, {}, {{{0, 4, 4}}, {}}}));
}

// Kept modulo 2^16, each of these would read as another entry, or another type of entry; a value
// that the switch did not give would read as zero. The row is left out, and the rest is read.
TEST_F(SwpollTest, ARowThatCannotBeReadAsItCameIsLeftOutAndNamed) {
    const char* const good[] = {
        "kxDtConfEntry\n row 3 11 0000000b000400000064 0000000100041802000f 2 1",
        "filterGroupEntry\n row \"DT010001\" 1 1\n end\n"
        "table filterPortEntry\n row 1 1 1 1 \"DT010001\""};
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {kZephyr, "row 1 65541 \"\" \"\" 2 1", "it answered Type 65541, which does not fit"},
        {kZephyr, "row 1 -1 \"\" \"\" 2 1", "it answered Type -1, which does not fit"},
        {kZephyr, "row 65537 1 \"\" \"\" 2 1", "it answered Index 65537, which does not fit"},
        {kZephyr, "row 4 1 \"\" \"\" - 1", "it did not give kxDtConfAdminStatus"},
        {kZephyr, "row 4 - \"\" \"\" 2 1", "it did not give kxDtConfType"},
        {kZephyr, "row 4 1 \"\" - 2 1", "it did not give kxDtConfMonPort"},
        {kVandrel, "row 65537 1 1 1 \"DT010001\"", "it answered CardNumber 65537, which does"},
        {kVandrel, "row 1 2 1 1 -", "it did not give filterPortGroupName"},
    };
    for (const auto& [address, row, why] : cases) {
        SCOPED_TRACE(why);
        network.RemoveDevices();
        AddEmptySwitches();
        network.Extend(address, Format("table %s\n %s\n end", good[address == kVandrel], row));
        boxes.clear();
        const Entries entries = Read(address);
        ASSERT_THAT(entries, SizeIs(1));
        EXPECT_EQ(entries[0].type, address == kZephyr ? DtType::VlanMirror : DtType::PortMirror);
        ASSERT_THAT(boxes, SizeIs(1));
        EXPECT_THAT(boxes[0].text, StartsWith(Format("%s: %s", address, why)));
        EXPECT_THAT(boxes[0].text, ::testing::EndsWith("; 1 row is left out."));
    }
    // The row without a name may be the entry's, so a remove cannot say that the entry is gone.
    EXPECT_EQ(Run(kVandrel, JobKind::Remove, {{1, DtType::PortMirror}}), JobStatus::WriteFailed);
    EXPECT_THAT(network.Writes(), SizeIs(1));
}

TEST_F(SwpollTest, TablesOfSeveralBlocksKeepEveryRowOnce) {
    network.Extend(kZephyr,
                   "table kxDtConfEntry\n for N 1 130\n row $N 11 0000000b0004000000${N:x} \"\" 2 "
                   "1\n end\n end");
    const Entries rows = Read(kZephyr);
    ASSERT_THAT(rows, SizeIs(130));
    for (DWORD n = 1; n <= rows.size(); ++n)
        EXPECT_THAT(rows[n - 1].vlans, ElementsAre(n));

    network.Extend(kVandrel, R"(
        table filterGroupEntry
            row "DT010001" 1 1
        end
        table filterPortEntry
            for N 1 500
                row 1 1 $N 1 "DT010001"
            end
            for N 10 39
                row 2 1 $N 1 "DT0100$N"
            end
        end)");
    const Entries entries = Read(kVandrel);
    ASSERT_THAT(entries, SizeIs(21));
    EXPECT_THAT(entries[0].ports, SizeIs(500));
    EXPECT_EQ(Run(kVandrel, JobKind::Write, {{40, DtType::PortMirror, kMonitor, {{0, 1, 1}}}}),
              JobStatus::Done);
    EXPECT_THAT(Sets(kColumnLength).back(), StartsWith("1.1.501:"));
}

// Each list gives what the entry's strings or filters take of it, and the rest is left out.
TEST_F(SwpollTest, WhatAnEntryHasNoPlaceForIsLeftOut) {
    const std::vector<PortEntry> three{{0, 1, 1}, {0, 1, 2}, {0, 1, 3}};
    const std::vector<StationEntry> stations{{{0, 1, 5}, kAnn}, {{0, 3, 7}, kBob}, {{}, kAnn}};
    const auto trimmed = [](DtEntry entry, size_t portCount, size_t stationCount,
                            size_t vlanCount) {
        entry.ports.resize(std::min(entry.ports.size(), portCount));
        entry.stations.resize(std::min(entry.stations.size(), stationCount));
        entry.vlans.resize(std::min(entry.vlans.size(), vlanCount));
        return entry;
    };
    const Entries zephyr{
        {1, DtType::PortMirror},
        {2, DtType::InterStation, kMonitor, {}, {stations[0]}},
        {3, DtType::StationToPorts, kMonitor, three, stations},
        {4, DtType::IntraVlanPortPort, three, three, stations, {7, 8}},
        {5, DtType::VlanMirror, kMonitor, three, stations},
    };
    EXPECT_EQ(Run(kZephyr, JobKind::Write, zephyr), JobStatus::Done);
    EXPECT_THAT(Read(kZephyr),
                ElementsAre(zephyr[0], zephyr[1], trimmed(zephyr[2], 3, 1, 0),
                            trimmed(zephyr[3], 2, 0, 1), trimmed(zephyr[4], 0, 0, 0)));

    SetSetting("SWPOLL.INI", "PORTBCAST", "TotalObjs", "0");
    const Entries vandrel{
        {2, DtType::PortMirror, {kMonitor[0], {0, 1, 1}}, {{0, 1, 1}, {0, 1, 1}, {0, 1, 2}}},
        {4, DtType::InterStation, kMonitor, three, stations},
        {6, DtType::StationPorts, kMonitor, {{0, 5, 5}}, stations},
        {7, DtType::PortBroadcast, kMonitor, three},
        {8, DtType::PortMulticast, {}, {{0, 1, 4}}},
        {9, DtType::InterVlan, kMonitor, three, {}, {1}},
    };
    EXPECT_EQ(Run(kVandrel, JobKind::Write, vandrel), JobStatus::Done);
    const auto lastValues = [](const std::string& set) { return set.substr(set.rfind(" 7 0 ")); };
    const std::vector<std::string> sets = Sets(kColumnLength);
    // The multicast groups have no monitor destination, and read back with no monitor port.
    EXPECT_THAT(std::vector(sets.end() - 3, sets.end() - 1),
                ElementsAre(::testing::EndsWith(": 4454303430303038 1 1 2 1 0 01 7 0 2"),
                            ::testing::EndsWith(": 4454303430303038 2 1 2 1 0 3333 7 0 0")));
    EXPECT_EQ(lastValues(sets.at(1)), " 7 0 0 2f");
    DtEntry mirror = vandrel[0];
    mirror.monitorPorts.resize(1);
    DtEntry station = trimmed(vandrel[2], 1, 1, 0);
    station.stations[0].port = {};
    EXPECT_THAT(Read(kVandrel), ::testing::UnorderedElementsAre(
                                    mirror, trimmed(vandrel[1], 0, 2, 0), station, vandrel[4]));
    // What the switch has already stays as it is: a port listed twice has two filters, not four.
    EXPECT_EQ(Run(kVandrel, JobKind::Write, {mirror}), JobStatus::Done);
    EXPECT_THAT(Read(kVandrel), ::testing::Contains(mirror));
    EXPECT_THAT(boxes, IsEmpty());
}

TEST_F(SwpollTest, AnEntryThatCannotBeWrittenIsNamedAndNothingIsSent) {
    const std::vector<PortEntry> one{{0, 1, 1}};
    const std::tuple<const char*, DtEntry, const char*> cases[] = {
        {kZephyr,
         {1, DtType{13}, kMonitor, one},
         "Entry 1 (13) cannot be written to 127.0.81.1: "
         "its type is unknown."},
        {kZephyr, {2, DtType::PortMirror, kMonitor, {{32, 1, 1}}}, "a unit, slot or port"},
        {kZephyr, {3, DtType::PortMirror, kMonitor, {{1, 64, 1}}}, "a unit, slot or port"},
        {kZephyr, {4, DtType::PortMirror, kMonitor, std::vector(255, one[0])}, "a list is too"},
        {kZephyr, {5, DtType::PortMirror, std::vector(31, one[0]), one}, "a list is too long"},
        {kZephyr,
         {6, DtType::StationPorts, kMonitor, one},
         "Entry 6 (station-ports) cannot be written to 127.0.81.1: it has no station."},
        {kZephyr,
         {7, DtType::IntraVlanPortPort, kMonitor, one, {}, {1}},
         "it needs two ports and a VLAN."},
        {kZephyr, {8, DtType::IntraVlanPortPort, kMonitor, {one[0], one[0]}}, "two ports and a"},
        {kVandrel, {1, DtType::PortMirror, {{0, 9, 1}}, one}, "its monitor port must be on a"},
        {kVandrel, {2, DtType::PortMirror, kMonitor, {{0, 256, 1}}}, "a card or port is not"},
        {kVandrel, {10000, DtType::PortMirror, kMonitor, one}, "its index is above 9999."},
        {kVandrel, {4, DtType::StationPorts, kMonitor, one}, "it has no station."},
        {kVandrel,
         {2, DtType::InterStation, kMonitor, {}, {kPair.stations[0]}},
         "an inter-station entry needs two stations and an even index."},
        {kVandrel, {3, DtType::InterStation, kMonitor, {}, kPair.stations}, "an even index."},
        // Filters that no port filter attaches would never act, nor read back.
        {kVandrel,
         {2, DtType::InterStation, kMonitor, {}, {{{}, kAnn}, {{}, kBob}}},
         "Entry 2 (inter-station) cannot be written to 127.0.81.2: its stations have no port."},
        {kVandrel, {5, DtType::PortMirror, kMonitor}, "it has no port."},
        {kVandrel, {6, DtType::StationToPorts, kMonitor, {}, {{{}, kAnn}}}, "it has no port."},
    };
    for (size_t n = 0; const auto& [address, entry, box] : cases) {
        boxes.clear();
        EXPECT_EQ(Run(address, JobKind::Write, {kMirror, entry}), JobStatus::WriteFailed) << n;
        EXPECT_THAT(network.Writes(), IsEmpty()) << n;
        ASSERT_THAT(boxes, SizeIs(1)) << n++;
        EXPECT_THAT(boxes[0].text, ::testing::HasSubstr(box));
    }
    const DtEntry longest{1, DtType::PortMirror, std::vector(30, one[0]), std::vector(254, one[0])};
    EXPECT_EQ(Run(kZephyr, JobKind::Write, {longest}), JobStatus::Done);
    EXPECT_THAT(Read(kZephyr), ElementsAre(longest));

    OwnedDtGroup lying = MakeDtGroup({{kMirror}}, 1);
    LockedBlock(lying.Handle()).As<DtRecord>(sizeof(DtGroupHeader))->ports.count = 11;
    const NETADDRESS zephyr = NETADDRESS::FromIp({{127, 0, 81, 1}});
    for (const HGLOBAL input : {lying.Release(), HGLOBAL{}, HGLOBAL{77}})
        EXPECT_EQ(Await(BookSwitchJob({.kind = 2, .address = zephyr, .input = input})),
                  JobStatus::WriteFailed);
    EXPECT_EQ(Await(BookSwitchJob({.kind = 4, .address = zephyr})), JobStatus::WriteFailed);
}

TEST_F(SwpollTest, AChainThatStopsSaysWhy) {
    login = "wrong";
    EXPECT_EQ(Run(kVandrel, JobKind::Write, {kMirror}), JobStatus::LoginRefused);
    EXPECT_THAT(network.Writes(), SizeIs(1));
    login = "demo";

    const struct {
        const char* section;
        const char* key;
        const char* value;
        JobKind kind;
        JobStatus status;
    } cases[] = {
        {"FILTERPORT", "Vandrel:*", "", JobKind::Read, JobStatus::NoDefinition},
        {"FILTERPORT", "Vandrel:*", "", JobKind::Write, JobStatus::WriteFailed},
        {"VANDRELLOGIN", "Vandrel:*", "Nothing", JobKind::Remove, JobStatus::NoDefinition},
        {"PORTMIRROR", "O1", "1,MAC,0", JobKind::Write, JobStatus::NoDefinition},
        {"FilterGroupTable", "O1", "noSuchObject", JobKind::Read, JobStatus::ReadFailed},
    };
    for (const auto& c : cases) {
        RemoveFile(PlatformFile("SWPOLL.INI"));
        SetSetting("SWPOLL.INI", c.section, c.key, c.value);
        EXPECT_EQ(Run(kVandrel, c.kind, {kMirror}), c.status) << c.section;
    }
    ASSERT_THAT(boxes, SizeIs(2));
    EXPECT_THAT(boxes[0].text, ::testing::EndsWith(": the templates of [PORTMIRROR] in "
                                                   "P:\\SWPOLL.INI cannot be read."));
    EXPECT_THAT(boxes[1].text,
                StartsWith("DT-039: Error in submitting MIB (noSuchObject,filterGroupIndex,"
                           "filterGroupStatus,f) for device 127.0.81.2 = "));

    // A type whose section is missing cannot be written; one whose section has no templates can.
    std::string settings = ReadFile((DataDirectory() / "etc" / "SWPOLL.INI").string()).value();
    settings.replace(settings.find("[PORTMIRROR]"), 12, "[ELSEWHERE]");
    WriteFile("SWPOLL.INI", settings);
    boxes.clear();
    EXPECT_EQ(Run(kVandrel, JobKind::Write, {kMirror}), JobStatus::NoDefinition);
    EXPECT_THAT(network.Writes(), IsEmpty());
    ASSERT_THAT(boxes, SizeIs(1));
    EXPECT_THAT(boxes[0].text, ::testing::MatchesRegex(
                                   "Entry 1 \\(port-mirror\\) cannot be written to "
                                   "127.0.81.2: .*SWPOLL.INI has no section \\[PORTMIRROR\\]."));
    settings.replace(settings.find("[ELSEWHERE]"), 11, "[PORTMIRROR]\nTotalObjs=0\n[ELSEWHERE]");
    WriteFile("SWPOLL.INI", settings);
    EXPECT_EQ(Run(kVandrel, JobKind::Write, {kMirror}), JobStatus::Done);

    boxAnswers = {IDYES, IDNO};
    EXPECT_EQ(Run("127.0.81.9", JobKind::Read), JobStatus::NoDefinition);
    EXPECT_EQ(
        boxes.back().text,
        "DT-004: Unable to identify device\n(Address: 127.0.81.9)\nRetry Count = 2\n\nTry Again?");
}

TEST_F(SwpollTest, FiftyJobsRunAtOnceAndKeepTheirPlaceUntilTheyAreTaken) {
    simnet::Device& device = network.DeviceAt("127.0.80.1");
    device.OnAnswer([&](const snmp::Message& request, snmp::Message&) {
        // Identification is quick, and everything else slow.
        device.SetDelay(request.type == snmp::PduType::GetNextRequest ? 700ms : 0ms);
        return true;
    });
    for (int id = 1; id <= 50; ++id)
        ASSERT_EQ(Book("127.0.80.1", JobKind::Read), id);
    EXPECT_EQ(Book("127.0.80.1", JobKind::Read), -1);
    EXPECT_FALSE(TakeSwitchJob(1).Handle());
    RunFor(4s);
    for (int id = 1; id <= 50; ++id)
        EXPECT_EQ(SwitchJobStatus(id), JobStatus::Done) << id;

    const HWND server = FindWindow("", "Swpoll");
    const OwnedBlock block(GlobalAlloc(GHND, sizeof(SwitchJobRequest)));
    const auto fetch = [&](WPARAM id) {
        EXPECT_EQ(SendMessage(server, WM_SWPOLL_FETCHJOB, id, block.Handle()), 1);
        return *block.Lock().As<SwitchJobRequest>();
    };
    const HGLOBAL lent = fetch(7).result;
    EXPECT_EQ(GlobalSize(lent), 64U + 3 * 28);
    EXPECT_EQ(TakeSwitchJob(7).Handle(), lent);
    EXPECT_EQ(JobStatus{fetch(7).status}, JobStatus::Unknown);
    EXPECT_EQ(SendMessage(server, WM_SWPOLL_FETCHJOB, 8, 0), 0);
    EXPECT_EQ(SendMessage(server, WM_SWPOLL_BOOKJOB, 0, server), -1);

    // The one free slot serves until the ids have gone round, past those that are still in use.
    for (int id = 51; id <= INT16_MAX; ++id) {
        ASSERT_EQ(SendMessage(server, WM_SWPOLL_BOOKJOB, 0, block.Handle()), id);
        RemoveSwitchJob(id);
        TakeMessage(server, WM_SWPOLL_RUNJOBS);
    }
    EXPECT_EQ(Book(kZephyr, JobKind::Read), 7);
    EXPECT_EQ(Await(7), JobStatus::Done);
}

TEST_F(SwpollTest, AJobOrTheServerMayGoAtAnyMoment) {
    network.DeviceAt(kVandrel).SetDelay(100ms);
    SetMessageBoxHandler([](const MessageBoxRequest&) { return RunFor(2s), IDYES; });
    for (const bool shutDown : {false, true}) {
        // In the identification, in the chain, in a silent switch's wait, and in its dialog.
        for (const auto& [address, moment] :
             {std::pair(kVandrel, 50ms), std::pair(kVandrel, 250ms),
              std::pair("127.0.81.9", 3000ms), std::pair("127.0.81.9", 8000ms)}) {
            if (RunningTasks().empty())
                WinExec(swpoll::kProgram, "", SW_HIDE);
            const int id = Book(address, JobKind::Write, {kMirror});
            const int next = Book(kZephyr, JobKind::Read);
            const ScheduledCall interruption(moment, [&] {
                if (shutDown)
                    SendMessage(HWND_BROADCAST, RegisterWindowMessage(kShutdownMessage));
                else
                    RemoveSwitchJob(id);
            });
            RunFor(30s);
            EXPECT_EQ(SwitchJobStatus(next), shutDown ? JobStatus::Unknown : JobStatus::Done);
            RemoveSwitchJob(next);
            EXPECT_EQ(LeftBlocks(), "");
        }
    }
}

TEST_F(SwpollTest, EveryJobEndsInAFinalStatusWhateverFails) {
    const DtEntry entry{1, DtType::StationToPorts, kMonitor, {{0, 1, 1}}, {{{}, kAnn}}};
    for (const char* address : {kZephyr, kVandrel}) {
        ShutDown();
        SweepFailures([&](const SweepRun& run) {
            network.RemoveDevices();
            AddEmptySwitches();
            ASSERT_TRUE(WinExec(swpoll::kProgram, "", SW_HIDE));
            const bool written =
                Run(address, JobKind::Write, {entry}, kJobFinalStep) == JobStatus::Done;
            if (Run(address, JobKind::Read) == JobStatus::Done && written && result) {
                EXPECT_THAT(result->entries, ElementsAre(entry));
            }
            const bool removed = Run(address, JobKind::Remove, {entry}) == JobStatus::Done;
            const char* table = address == kZephyr ? "kxDtConfEntry" : "filterGroupEntry";
            EXPECT_TRUE(!removed || network.DeviceAt(address).Rows(table).empty());
            EXPECT_TRUE(run.metFault() || (written && removed));
        });
    }
}

}  // namespace
}  // namespace marquent
