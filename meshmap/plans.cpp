#include "meshmap/plans.h"

#include <array>

namespace marquent::meshmap {
namespace {

constexpr Question Get(std::string_view objects, std::string_view message) {
    return {objects, RequestKind::Get, message};
}

constexpr Question Walk(std::string_view objects, std::string_view message) {
    return {objects, RequestKind::RangeWalk, message};
}

constexpr ModuleEntryLayout kQvEthernet{.size = 19,
                                        .ip = 2,
                                        .mac = 6,
                                        .slot = 0,
                                        .port = 1,
                                        .chassis = 12,
                                        .backplane = 13,
                                        .local = 14};
constexpr ModuleEntryLayout kJwEthernet{.size = 23,
                                        .reporter = 0,
                                        .ip = 6,
                                        .mac = 10,
                                        .slot = 4,
                                        .port = 5,
                                        .chassis = 16,
                                        .backplane = 17,
                                        .local = 18};
constexpr ModuleEntryLayout kJwMultiSegment{.size = 19,
                                            .ip = 2,
                                            .mac = 9,
                                            .slot = 0,
                                            .port = 1,
                                            .chassis = 15,
                                            .backplane = 16,
                                            .local = 17};
constexpr ModuleEntryLayout kQvTokenRing{
    .size = 26, .ip = 0, .mac = 4, .slot = 21, .chassis = 13, .backplane = 17};
constexpr ModuleEntryLayout kJwTokenRing{
    .size = 30, .reporter = 0, .ip = 4, .mac = 8, .slot = 25, .chassis = 17, .backplane = 21};

constexpr RingEntryLayout kQvRings{.size = 16, .ip = 0, .ringNumber = 4, .ringSpeed = 14};
constexpr RingEntryLayout kJwRings{.size = 20, .ip = 4, .ringNumber = 8, .ringSpeed = 18};

constexpr std::string_view kAttachments = "jwChasAttBrdIndx\njwChasAttIndx\njwChasAttCurAtt";

// clang-format off
constexpr std::array<SeedPlan, kSeedPlanCount> kSeedPlans{{
    /*  1 */ {Walk("qvEnetTopNmmSubset", kNmmTableReply), 14, 1, &kQvEthernet},
    /*  2 */ {Walk("qvTrTopNmmSubset", kNmmTableReply), 5, 1, nullptr, &kQvRings},
    /*  3 */ {Walk("jwEnTopNmmEos", kNmmTableReply), 13, 0, &kJwEthernet},
    /*  4 */ {Walk("jwTrTopNmmEos", kNmmTableReply), 6, 0, nullptr, &kJwRings},
    /*  5 */ {Walk("qvTrTopRingNmmSubset", kNmmTableReply), 14, 1, &kQvTokenRing},
    /*  6 */ {Walk("jwTrTopRingNmmEos", kNmmTableReply), 13, 0, &kJwTokenRing},
    /*  7 */ {Walk("qvTrNodeEntMacAddress\nqvTrNodeEntUna", kStationTableReply)},
    /*  8 */ {Walk("jwTrStaInfoSrcIndx\njwTrStaInfoStationStatus\njwTrStaInfoAddr\n"
                   "jwTrStaInfoLastNaun", kStationTableReply)},
    /*  9 */ {Get("qvAgentMySlotId\nqvChassisType\nqvChassisBkplType\nifPhysAddress\n"
                  "qvTrNmmRingNum\nqvTrNmmRingSpeed", kBasicInfoReply), 0, 1},
    /* 10 */ {Walk("jwEnMsTopNmmEos", kNmmTableReply), 12, 0, &kJwMultiSegment},
    /* 11 */ {Get("qvAgentMySlotId\nqvChassisType\nqvChassisBkplType\nifPhysAddress",
                  kBasicInfoReply), 0, 1},
    /* 12 */ {Walk(kAttachments, kRepAttachmentTableReply), 13},
    /* 13 */ {Get("jwAgMyComIndx", kBasicInfoReply)},
    /* 14 */ {Get("qvAgentMySlotId", kBasicInfoReply), 0, 1},
}};
// clang-format on

constexpr Question kQvRingNodes = Walk(
    "qvTrShowNodesSlotIndex\nqvTrShowNodesPortIndex\nqvTrShowNodesMacAddress", kShowNodesReply);
constexpr Question kQvNodes = Walk(
    "qvEnetShowNodesSlotIndex\nqvEnetShowNodesPortIndex\nqvEnetShowNodesMacAddress\n"
    "qvEnetShowNodesStatus",
    kShowNodesReply);
constexpr Question kQvHosts =
    Walk("qvEnetHostAddrType\nqvEnetHostNetAddr\nqvEnetHostMacAddress\nqvEnetHostTimeStamp",
         kHostTableReply);
constexpr Question kQvBox = Get("qvAgentMySlotId", kBoxInfoReply);
constexpr Question kJwHosts = Walk(
    "jwCmNetAddrMacAddr\njwCmNetAddrType\njwCmNetAddrAddr\njwCmNetAddrLastSeen", kHostTableReply);
constexpr Question kJwNodes =
    Walk("jwCmSNodeIfIndx\njwCmSNodeBrdIndx\njwCmSNodePortIndx\njwCmSNodeMacAddr\njwCmSNodeStatus",
         kShowNodesReply);
constexpr Question kJwGroups = Walk("jwChasGrpIndx\njwChasGrpEncodeFactor", kGroupTableReply);
constexpr Question kJwComponents =
    Walk("jwChasComGrpIndx\njwChasComIndx\njwChasComSubIndx\njwChasComType", kComponentTableReply);
constexpr Question kJwPlacedComponents =
    Walk("jwChasComGrpIndx\njwChasComIndx\njwChasComSubIndx\njwChasComRelPos\njwChasComType",
         kComponentTableReply);
constexpr Question kJwPrimaryMac = Get("jwEnTopNmmMacAddr", kPrimaryAddressReply);
constexpr Question kJwMultiSegmentMac = Get("jwEnMsTopNmmMacAddr", kPrimaryAddressReply);
constexpr Question kJwBox = Get("jwChasType\njwChasSerNum\njwAgMyComIndx", kBoxInfoReply);
constexpr Question kJwAttachments = Walk(kAttachments, kAttachmentTableReply);
constexpr Question kZtNodes =
    Walk("ztPortToMacSlotNum\nztPortToMacPortNum\nztPortToMacAddr", kShowNodesReply);

struct WalkStep {
    Question question;
    WORD next = 0;  // 0 ends the chain
};

constexpr std::array<WalkStep, kWalkStepCount> kWalkSteps{{
    /*  0 */ {kQvNodes},
    /*  1 */ {kQvNodes, 16},
    /*  2 */ {kQvNodes, 3},
    /*  3 */ {kQvHosts, 1},
    /*  4 */ {kQvRingNodes, 16},
    /*  5 */ {kJwNodes, 14},
    /*  6 */ {kJwComponents, 15},
    /*  7 */ {kJwNodes, 8},
    /*  8 */ {kJwHosts, 14},
    /*  9 */ {kJwGroups, 10},
    /* 10 */ {kJwPlacedComponents, 15},
    /* 11 */ {kJwPrimaryMac, 6},
    /* 12 */ {kJwMultiSegmentMac, 9},
    /* 13 */ {kZtNodes},
    /* 14 */ {kJwBox},
    /* 15 */ {kJwAttachments, 7},
    /* 16 */ {kQvBox},
    /* 17 */ {kJwNodes, 18},
    /* 18 */ {kJwHosts, 16},
    /* 19 */ {kJwMultiSegmentMac, 6},
}};

}  // namespace

const SeedPlan& GetSeedPlan(WORD plan) {
    return kSeedPlans.at(plan - 1);
}

std::vector<Question> GetWalkChain(WORD firstStep) {
    std::vector<Question> chain;
    WORD step = firstStep;
    do {
        chain.push_back(kWalkSteps.at(step).question);
        step = kWalkSteps.at(step).next;
    } while (step != 0);
    return chain;
}

}  // namespace marquent::meshmap
