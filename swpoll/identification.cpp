#include "swpoll/identification.h"

#include <algorithm>

#include "platform/system/string_table.h"
#include "platform/system/text.h"
#include "swpoll/definitions.h"
#include "swpoll/notices.h"

namespace marquent::swpoll {
namespace {

constexpr auto kPauseForProfile = std::chrono::milliseconds(5000);

int Identify(CAgentSrv& agent, AGENTINFO& info) {
    if (const int result = agent.iGetAgentDBIds())
        return result;
    DWORD agentId = 0;
    agent.vGetAgentDBIds(nullptr, nullptr, &agentId);
    iGetAgentProfile(agentId, info);
    if (!TextOf(info.szAgent).empty())
        return 0;
    RunFor(kPauseForProfile);
    return AGENT_ERR_NOPROFILE;
}

}  // namespace

bool bIdentifySwitch(CAgentSrv& agent, AGENTINFO& info, const Condition& stillWanted) {
    NETADDRESS target;
    agent.vGetTarget(&target);
    const std::string address = vNetAddrToText(target);
    for (int attempt = 1; stillWanted(); ++attempt) {
        const int result = Identify(agent, info);
        if (result == 0 || !stillWanted())
            return result == 0;
        if (result == AGENT_ERR_NOMEM || result == AGENT_ERR_CALL ||
            result == AGENT_ERR_CANCELLED) {
            const TextId text =
                result == AGENT_ERR_CANCELLED ? IDS_CANNOT_IDENTIFY : IDS_IDENTIFICATION_FAILED;
            vMessageBox(Format(LoadString(text), address.c_str()), MB_ICONINFORMATION);
            return false;
        }
        // Any other code leaves the switch as far identified as it was, which is no failure.
        if (result != AGENT_ERR_NOPROFILE)
            return true;
        if (vMessageBox(Format(LoadString(IDS_TRY_AGAIN), address.c_str(), attempt), MB_YESNO) !=
            IDYES)
            return false;
    }
    return false;
}

bool IsVandrelAgent(const AGENTINFO& agent) {
    return std::ranges::any_of(
        SplitList(bReadIniValue("DeviceFamily", "VandrelFamily")),
        [&](const std::string& name) { return EqualsIgnoreCase(name, TextOf(agent.szAgent)); });
}

}  // namespace marquent::swpoll
