#pragma once

#include "translator/agent_srv.h"

namespace marquent::swpoll {

// Finds out what kind of agent the object's target has, asking the user whether to try again when
// it cannot. It waits, and messages are delivered meanwhile; it gives up without a word as soon as
// `stillWanted` is false.
bool bIdentifySwitch(CAgentSrv& agent, AGENTINFO& info, const Condition& stillWanted);

bool IsVandrelAgent(const AGENTINFO& agent);

}  // namespace marquent::swpoll
