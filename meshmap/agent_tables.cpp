/*
 * Looks up an agent's name and version in the settings file and turns the entry into plan numbers,
 * a walk step or a count of requests. Both plan lookups share one path and differ only in the
 * section they read. Plan numbers are checked against the seed plans before they are handed out.
 */
#include "meshmap/agent_tables.h"

#include <algorithm>

#include "meshmap/plans.h"
#include "meshmap/settings.h"

namespace marquent::meshmap {
namespace {

std::string Setting(std::string_view section, std::string_view key) {
    return GetPrivateProfileString(section, key, "", vIniPath(kAgentTablesFile));
}

// The general entry is read only when the exact one is empty. An exact entry with unusable plans
// therefore yields no plan, even if "*.*" has a good one.
std::string FindEntry(std::string_view section, const AgentKind& agent) {
    const std::string exact = Setting(section, agent.name + ":" + agent.version);
    return exact.empty() ? Setting(section, agent.name + ":*.*") : exact;
}

bool IsPlan(WORD plan, bool readsStations) {
    return plan >= 1 && plan <= kSeedPlanCount &&
           GetSeedPlan(plan).ReadsStations() == readsStations;
}

std::optional<AgentPlan> FindPlan(std::string_view section, const AgentKind& agent) {
    const auto [seedPlan, stationPlan, networkType] = ParseWords<3>(FindEntry(section, agent));
    if (!IsPlan(seedPlan, false) || (stationPlan != 0 && !IsPlan(stationPlan, true)))
        return std::nullopt;
    return AgentPlan{seedPlan, stationPlan, NetworkType{networkType}};
}

}  // namespace

std::optional<AgentPlan> iFindAgentPlan(const AgentKind& agent) {
    return FindPlan("Agent Plans", agent);
}

std::optional<AgentPlan> iFindBasicPlan(const AgentKind& agent) {
    return FindPlan("Basic Plans", agent);
}

WORD iFindWalkChain(const AgentKind& agent) {
    const auto [step] = ParseWords<1>(FindEntry("Walk Kinds", agent));
    // A step out of range becomes 0, the same as an agent that is not listed.
    return step < kWalkStepCount ? step : 0;
}

size_t iCountNmmRequests(const AgentKind& agent, BYTE ifIndex) {
    return GetWalkChain(iFindWalkChain(agent)).size() + (ifIndex == 0 ? 1 : 0);
}

bool IsInFamilyList(const AgentKind& agent) {
    return Setting("Family", "Agents").find(agent.name) != std::string::npos;
}

bool IsSkippedKind(const AgentKind& agent) {
    constexpr std::string_view kSkippedKinds[] = {"Zephyr", "VMQ", "Dune", "Talus", "QM415"};
    return std::ranges::count(kSkippedKinds, std::string_view(agent.name)) != 0;
}

}  // namespace marquent::meshmap
