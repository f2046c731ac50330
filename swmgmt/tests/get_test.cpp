// Every GET against the demo's switch. The images are worked out by hand from demo/switch.net.
#include "swmgmt/tests/operation_case.h"

namespace marquent {
namespace {

// One GET with the record it must produce and the requests that it may lose. Both tests below run
// for every case, so a new entry in kCases is checked for its contents and for its failures at
// once.
struct GetCase {
    const char* name;
    // Some operations take one more argument, given in braces. For the port statistics it is a
    // slot and a port in one word: 0x0100 returns as the bytes 00 01 at the start of the record,
    // and 0xFF04 as 04 ff.
    AnyOperation get;
    // Plain digits are hex bytes in the order they have in memory, so 2c01 is 300. A # starts a
    // decimal number of four bytes, quotes hold characters, and @ goes to a decimal offset. In
    // SystemStats, 01000000 0301000c #360000 0300 takes 4 + 4 + 4 + 2 bytes, and the next part is
    // at @14.
    const char* image;
    // An operation to run first, for a GET that builds on what another one has read, such as
    // GETFILTERPORTS after GETFILTERS. Empty braces mean none.
    AnyOperation prepare;
    // The requests, counted from 1, whose failure the GET passes over.
    std::vector<size_t> optionalRequests = {};
    // False for a GET that leaves some of the caller's bytes alone, as GetSystem does. Its record
    // then starts as zeros and not as 0xEE.
    bool clearsRecord = true;
};

// clang-format off
const GetCase kCases[] = {
    {"Hardware", GETHARDWAREINFO,
     "00 01 06 03 01 01 00 01 0a 02 04 00 04 02 0000 01020304 0200000a0000 60"
     " @28 00 02 02 00 01 04 04 19  @44 01 01 01 00 01 02 02 32"
     " @60 02 04 04 01 01 04 04 24  @92 04"},
    {"Leds", GETLEDSTATUS, "1c 01 02 03 04 @23 05 06  @203 0f @229 00 0a"},
    {"System", GETSYSTEMINFO,
     "'backbone' @256 0200000a0001 7f000a01 ffffff00 2c01 @274 'Quorell/Vandrel switch (simulated)'"
     " @530 'operations' @786 'machine room' @1058 02 @1060 #600 #70000 02 'backbone.cfg'"
     " @1197 09 61 @1200 01 01 7f000afe 7f000aff 7f000a09"
     " @1216 01 'first' @1249 'second' @1281 01 01 @1320 0500",
     {}, {3}, false},
    {"SecondAddress", GETMULTIIP, "7f000a02 ffffff00 7f000afd 7f000aff 01 02", {}, {}, false},
    {"TrapReceivers", GETMULTITRAP,
     "0300 01 7f000a64 01 03 'noc'  @42 01 7f000a65 00 05 'spare'"
     " @82 02 7f000a66 01 0b 'night shift'"},
    {"Ports", GETPORTINFO,
     "0000 0b00"
     " @4   00 000000 01 02 0000 0100 00 00 03 02 01"
     " @36  01 000000 01 02 0000 0100 00 00 03"
     " @68  02 000000 01 02 0000 1400 00 00 03"
     " @100 03 000000 01 02 0000 0100 00 02 03"
     " @132 10 000000 01 01 0000 a310 00 01 04 01 03"
     " @164 11 000000 01 01 0000 a310 00 01 04 03 01"
     " @196 20 000000 01 03 0000 0000 00 00 02 01 02 @226 80 aa"
     " @228 21 000000 01 03 0000 0000 00 00 02 01 02"
     " @260 22 000000 01 03 0000 0000 00 00 02 01 02"
     " @292 23 000000 01 03 0000 0000 00 00 02 01 02"
     " @324 d0 000000 01 04"},
    {"PortStates", GETPORTOPERINFO,
     "0000 0b00"
     " 00 000000 01 02 02 0000000000 0100 0000 03 01 01 00"
     " 01 000000 01 02 02 0000000000 0100 0000 03 00 00 00"
     " 02 000000 02 01 02 0000000000 1400 0000 03 00 00 00"
     " 03 000000 01 02 02 0000000000 0100 0002 03 00 00 00"
     " 10 000000 01 02 01 0000000000 a310 0001 04 04 00 00"
     " 11 000000 02 01 01 0000000000 a310 0001 04 03 00 00"
     " 20 000000 01 02 03 0000000000 0000 0000 00 00 01 02"
     " 21 000000 02 01 03 0000000000 0000 0000 00 00 01 02"
     " 22 000000 02 01 03 0000000000 0000 0000 00 00 01 02"
     " 23 000000 02 01 03 0000000000 0000 0000 00 00 01 02"
     " d0 000000 01 02 04"},
    {"Stations", GETSTATIONINFO,
     "0200 00 01 0200000a0210 01 01 00 07 07 00 'printer'  @44 01 00 0200000a0230 01 02", {}, {2}},
    {"BridgeGroups", GETBRIDGEINFO,
     "0300 0000"
     " 01 00 01 02 14 0f 0010 01 00 0000 00 00 0000"
     " 02 01 09 03 14 0f 0080 00 01 0000 01 01 0000"
     " 00 00 01 02 06 04 0000 00 00 0000 01 02 0000"},
    {"BridgePorts", {GETBRIDGEPORTINFO, nullptr},
     "0500"
     " 00 01 0000 40 02 1300 07 07 2c01"
     " 00 01 0100 80 02 6400 07 07 2c01"
     " 00 01 0200 80 00 0a00 07 07 2c01"
     " 01 00 a300 20 02 3e00 05 11 2c01"
     " 02 01 0310 80 01 0a00 07 07 2c01"},
    {"Vlans", GETVLANINFO,
     "0300  0100 001c dc05 00 ff  1400 002c dc05 00 ff  a310 003c 7811 01 ff", GETSYSTEMINFO},
    {"Filters", GETFILTERS,
     "0200 0000 'ipx' @12 01 02"
     " @16 ac 01 01 02 0c 02 8137 @34 ffff"
     " @68 08 00 00 00 0e 02 ffff @86 ffff 0200 0100"
     " @120 'mirror' @128 02 01"
     " @132 34 00 03 04 00 00 @150 0102"},
    {"FilterPorts", GETFILTERPORTS, "0200 0000  00 c0 01 02 020101  11 a0 01 00 02", GETFILTERS},
    {"NetBiosFilters", GETNETBIOSFILTERS,
     "0200 0000"
     " 80 01 00 00 0000 0200  01000000 'FILESERVER      '  81000000 'PRINTSERVER     '"
     " 18 12 01 00 a300 0100  81000000 'RINGSERVER      '",
     {}, {3, 4, 5, 6, 17, 18, 19}},  // the descriptions and the walks of names
    {"CellCircuits", GETATMCELLCKTINFO,
     "03 00 0200  0000 e0 00 0200  02 00 0000 2000  02 01 0100 2101"
     " 0300 30 00 0100  02 02 0200 4000"},
    {"PacketCircuits", GETATMPKTCKTINFO,
     "0200 0000  0000 f0 07 02 20 0000 0500 2c01  0100 20 08 00 21 0000 0600 2d01"},
    {"AtmElans", GETATMELANINFO, "0200 0000  00 04 21 00 a0 000000  02 05 20 00 70"},
    {"SignallingPorts", GETSIGPORTINFO,
     "0400 0000 20 01 02 01 01  @12 21 02  @20 22 02  @28 23 02", {}, {}, false},
    {"Signalling", GETATMSIGNALINFO, "#40 #31 P000001"},
    {"CallRoutes", GETLANECALLINFO,
     "0200 0000 00 '-' @26 0200 0000 0000  01 P000500 00 0200 0100 6800"},
    {"LecsElans", GETLANEELANINFO,
     "0200 0000 0000 0700 'default' @40 01 02 03 01  0100 0300 'lab'"},
    {"LecsServers", GETLANELESINFO,
     "0300 0000  0000 0000 #1 P010100  0100 0000 #0 P010200  0000 0100 #1 P020100"},
    {"LecsSettings", GETLANELECSINFO, "0100 0000 0000 01 00 P030300 P030400 P030500 #4500 #1 #1"},
    {"LecClients", GETLANELECINFO,
     "0200 0000 ffffff7f #0 #1 #0 01 01 02 00 'default' @56 P040100 0a 0b 0d 00"
     " 0900 0e00 0f00 1000 1100 1200 1300 1400 1500 1600 fc08 0000 #120000"
     " @124 #1 #2 P050100 @224 #1 P050200"
     " @308 ffffff7f #9 #2 #0 02 00 00 00 'lab' @360 P040a00 01 01 01 00"
     " 0100 0100 0100 0100 0100 0100 0100 0100 0100 0100 0100 0000 #1 @428 #1 #1 P050a00"},
    {"LesBuses", GETLANELESBUSINFO,
     "0200 0000 00 01 02 00 07 000000 'default' @44 #9 #8 #7000 #1 0000 01 07"
     " P060200 P060300 P060400 P070400 P060300 P070500 0100 0000 P080300 P080400"
     " @308 01 00 03 00 03 000000 'lab' @348 #1 #1 #0 #0 0000 00 00"
     " P061200 P061300 P061400 P071400 P061300 P071500"},
    {"SystemStats", GETSYSTEMSTATS,
     "01000000 0301000c #360000 0300"
     " @14  0000 1000 0200000a0301 10000200000a0301 0100"
     " @64  0100 8000 0200000a0302 10000200000a0301 0000 0100"
     " @114 0200 @132 0800",
     {}, {5, 6, 13, 14, 16, 18, 23}},  // the reads of a port's ifIndex and interface
    {"Resets", GETLASTRESETSTATUS,
     "0600  0000 #11 #12 #13 #14  0100 #21 #22 #23 #24  0200 #31 #32 #33 #34"
     " 0300 #41 #42 #43 #44  0400 #51 #52 #53 #54  0500 #61 #62 #63 #64"},
    {"EthernetStats", {GETETHERNETSTATS, 0x0100},
     "00 01 #2016 #2010 #2017 #2011 #2018 #2012 #2020 #2014"
     " #2002 #2003 #20013 #20011 #20010 #20016 #2004 #2005 0200000a0102"},
    {"RingStats", {GETTRSTATS, 0x0001},
     "01 00 #5017 #5011 #5018 #5012 #5002 #5003 #5004 #5008 #5009 #0 #5007 #50014 0200000a0105"},
    {"StatsOfAMissingPort", {GETETHERNETSTATS, 0xFF04}, "04 ff"},
    {"AtmStats", {GETATMSTATS, 0x0002}, "02 00 #70004 #70005 #70006 #70007 #70008 01 02"},
    {"CircuitStates", GETPVCSTATUS,
     "0000 0200 0000 0200 a0 00 0200000a0401  @20 0300 0000 40 00 0200000a0404"},
    {"CircuitStats", GETPVCSTATS,
     "0000 0200  0000 0000 #100000 #2000 #300 #4  0300 0000 #0 #0 #0 #70000"},
};
// clang-format on

using Get = OperationTest<GetCase>;

TEST_P(Get, FillsTheRecord) {
    Prepare();
    // Filled with 0xEE, so that a byte which the GET should have cleared but did not shows up
    // against the image.
    std::vector<BYTE> record(GetParam().get.recordSize, GetParam().clearsRecord ? 0xEE : 0);
    // Stops here on a failure, since comparing a record that was not filled would just add noise.
    ASSERT_EQ(GetParam().get.call(*session, record), swresult::kOk);
    EXPECT_TRUE(HasImage(record, GetParam().image));
    // Reading must change nothing on the switch, so no Set may have been sent, and a GET that
    // succeeds has nothing to tell the user.
    EXPECT_THAT(TakeSets(), testing::IsEmpty());
    EXPECT_THAT(TakeBoxes(), testing::IsEmpty());
}

// Makes one answer after another go wrong and expects the matching code each time, except where
// the case lists the request as one that may fail. This catches an error that is swallowed by
// mistake as well as one that is passed on where it should be tolerated.
TEST_P(Get, ReportsTheFailureOfAnyRequest) {
    Prepare();
    // Three ways to fail, each with its own code: no answer at all, an error reported by the
    // agent, and an answer that lacks one of the objects asked for.
    for (const auto& [fault, code] : {std::pair{simnet::Fault::Drop, wireresult::kTimeout},
                                      {simnet::Fault::GenErr, wireresult::kGenErr},
                                      {simnet::Fault::MissingBinding, wireresult::kBadAnswer}}) {
        // Lives outside the scenario because it counts runs, not requests within a run. The first
        // run spoils the first answer, the second run the second, so the count is also the number
        // of the failing request. It starts again for each kind of fault.
        size_t request = 0;
        const auto scenario = [&, expected = code](const SweepRun& run) {
            // A run that found the map still cached would send fewer requests, and the numbers in
            // optionalRequests would no longer fit.
            Wait(std::chrono::minutes(1));  // so that the ifIndex map is read in every run
            std::vector<BYTE> record(GetParam().get.recordSize);
            const int result = GetParam().get.call(*session, record);
            // The count must go up exactly once in each run, whether or not the fault was met, so
            // the increment stands outside the conditional below.
            const bool passedOver = std::ranges::count(GetParam().optionalRequests, ++request) != 0;
            // A run that sends fewer requests than the number of the spoiled answer meets no fault
            // and must succeed. So must one whose spoiled request is optional.
            EXPECT_EQ(result, run.metFault() && !passedOver ? expected : swresult::kOk);
        };
        SweepAnswers(scenario, fault);
    }
}

// The prefix is empty, so the tests are called Get.FillsTheRecord/ and so on, followed by what
// NameOf returns. GoogleTest requires these endings to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(, Get, testing::ValuesIn(kCases), Get::NameOf);

}  // namespace
}  // namespace marquent
