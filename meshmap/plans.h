// The requests that there are: the plans for the seed, and the steps of a module's walk.
#pragma once

#include <string_view>
#include <vector>

#include "host/xltr/service_template.h"

namespace marquent::meshmap {

// The registered messages under which the replies come.
inline constexpr std::string_view kNmmTableReply = "Req Nmm Tbl";
inline constexpr std::string_view kIfIndexReply = "Req If Index";
inline constexpr std::string_view kRepIfIndexReply = "Req Rep If Index";
inline constexpr std::string_view kShowNodesReply = "Req Show Node Tbl";
inline constexpr std::string_view kHostTableReply = "Req Host Tbl";
inline constexpr std::string_view kStationTableReply = "Req TR Node Tbl";
inline constexpr std::string_view kBasicInfoReply = "Req Basic Info.";
inline constexpr std::string_view kGroupTableReply = "Req Grp Table";
inline constexpr std::string_view kComponentTableReply = "Req Chas Com Tbl";
inline constexpr std::string_view kSysObjectIdReply = "Req SysObjectID";
inline constexpr std::string_view kPrimaryAddressReply = "Req PrimAddr";
inline constexpr std::string_view kBoxInfoReply = "Req Box Info";
inline constexpr std::string_view kAttachmentTableReply = "Req Att Table";
inline constexpr std::string_view kRepAttachmentTableReply = "Req Rep Att Tbl";

struct Question {
    std::string_view objects;  // separated by '\n'
    RequestKind kind{};        // Get or RangeWalk
    std::string_view message;
};

inline constexpr Question kAskSysObjectId{"sysObjectID", RequestKind::Get, kSysObjectIdReply};
inline constexpr Question kAskIfIndex{"ipAdEntIfIndex", RequestKind::Get, kIfIndexReply};
inline constexpr Question kAskRepIfIndex{kAskIfIndex.objects, RequestKind::Get, kRepIfIndexReply};

// The offset of a field that an entry does not have.
inline constexpr size_t kAbsent = SIZE_MAX;

// Where the fields lie in a packed entry that describes a module. An entry is on the seed's
// segment if the reporter is the seed and the local flag is 1, as far as it has those fields.
struct ModuleEntryLayout {
    size_t size;
    size_t reporter = kAbsent;
    size_t ip;
    size_t mac;
    size_t slot;
    size_t port = kAbsent;
    size_t chassis;
    size_t backplane;
    size_t local = kAbsent;
};

// The same for an entry that describes a module's ring. Numbers are in network order.
struct RingEntryLayout {
    size_t size;
    size_t ip;
    size_t ringNumber;
    size_t ringSpeed;
};

struct SeedPlan {
    Question question;
    WORD next = 0;
    WORD defaultIfIndex = 0;  // 0: the seed is asked for it
    const ModuleEntryLayout* modules = nullptr;
    const RingEntryLayout* rings = nullptr;

    bool ReadsStations() const { return question.message == kStationTableReply; }
};

// Plans are numbered from 1 and steps from 0. The settings name them by these numbers.
inline constexpr WORD kSeedPlanCount = 14;
inline constexpr WORD kWalkStepCount = 20;

const SeedPlan& GetSeedPlan(WORD plan);

// The questions of a step and of those that follow it.
std::vector<Question> GetWalkChain(WORD firstStep);

}  // namespace marquent::meshmap
