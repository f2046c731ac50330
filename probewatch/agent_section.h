// An agent-dependent data set holds no objects of its own: for each kind of agent it names the
// section that does. That section takes its place in the slot once the agent is known.
#pragma once

#include "probewatch/ini_entry.h"
#include "probewatch/slot.h"

namespace marquent::probewatch {

// Whether the slot still names a data set that depends on its agent.
bool AwaitsAgentSection(const CINIEntry& file, const Slot& slot);

// Takes the section for the slot's agent id, whether the request carried that id or the daemon
// found it. False, and the slot as it was, if the data set names none for that kind of agent.
bool TakeAgentSection(const CINIEntry& file, Slot& slot);

}  // namespace marquent::probewatch
