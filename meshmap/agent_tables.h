// What MESHMAP.INI says about each kind of agent.
//
// The entry for an agent's own version comes before the one for "*.*". An entry that names no
// usable plan or step counts as missing.
#pragma once

#include "meshmap/include/meshmap.h"

namespace marquent::meshmap {

struct AgentKind {
    std::string name;
    std::string version;
};

struct AgentPlan {
    WORD seedPlan = 0;
    WORD stationPlan = 0;  // 0: none
    NetworkType networkType{};
};

// For a seed whose topology tables can be read, and for one that can only describe itself.
std::optional<AgentPlan> iFindAgentPlan(const AgentKind& agent);
std::optional<AgentPlan> iFindBasicPlan(const AgentKind& agent);

// The first step of the agent's walk; 0 if it is not listed.
WORD iFindWalkChain(const AgentKind& agent);

// The requests of a module's walk, without the one for its sysObjectID.
size_t iCountNmmRequests(const AgentKind& agent, BYTE ifIndex);

bool IsInFamilyList(const AgentKind& agent);

// These devices appear in topology tables, but are no hubs.
bool IsSkippedKind(const AgentKind& agent);

}  // namespace marquent::meshmap
