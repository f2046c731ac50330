#include "probewatch/agent_section.h"

#include "host/objgate/objgate.h"
#include "platform/system/text.h"

namespace marquent::probewatch {
namespace {

constexpr size_t kMaxAgentSection = 25;

}  // namespace

bool AwaitsAgentSection(const CINIEntry& file, const Slot& slot) {
    return !slot.agentSectionTaken && file.IsOn(slot.dataSet, "AgentDependent");
}

bool TakeAgentSection(const CINIEntry& file, Slot& slot) {
    AGENTINFO profile;
    iGetAgentProfile(slot.target.agentId, profile);
    const std::string section =
        file.FindAgentSection(slot.dataSet, TextOf(profile.szAgent), TextOf(profile.szVersion))
            .substr(0, kMaxAgentSection);
    if (section.empty())
        return false;
    slot.dataSet = section;
    slot.agentSectionTaken = true;
    // The agent's own section may say that its times count from the agent's start.
    slot.sysUpTimePending =
        slot.sysUpTimePending || (!slot.IsSet() && file.IsOn(section, "DependentOnSysUpTime"));
    return true;
}

}  // namespace marquent::probewatch
