/*
 * Finds out which profile fits an agent by asking for its sysObjectID and sysDescr.
 * iRequestProfileInfo puts a Query into g_queries, and its constructor sends the first request.
 * From then on timers and answers drive it, until End sets a status other than pending.
 * iGetProfileInfo polls the query, builds the result block and removes the query once it is over.
 */
#include "host/peerprofile/peerprofile.h"

#include "host/objgate/profiles.h"
#include "host/peerprofile/agent_link.h"
#include "host/tarsik/tarsik.h"
#include "platform/system/event_loop.h"
#include "platform/system/text.h"
#include "platform/system/window.h"

namespace marquent::peerprofile {
namespace {

using namespace std::chrono_literals;

// How long each attempt waits. An answer to an earlier one still counts.
constexpr std::array<Duration, 3> kWaits = {1s, 2s, 4s};

const snmp::Oid kSysDescr{1, 3, 6, 1, 2, 1, 1, 1, 0};
const snmp::Oid kSysObjectId{1, 3, 6, 1, 2, 1, 1, 2, 0};

// Gives an empty value if the object is missing or has another type, so Identify can go on with
// the other one.
snmp::Value ValueOf(const snmp::Message& answer, const snmp::Oid& name, snmp::Tag tag) {
    for (const snmp::VarBind& binding : answer.bindings) {
        if (binding.name == name && binding.value.GetTag() == tag)
            return binding.value;
    }
    return {};
}

class Query {
public:
    // The link's callback and the timer hold `this`, so a Query must not move; try_emplace builds
    // it in its place in the map. If there is no link, Attempt ends it at once, and the caller
    // learns of the failure from iGetProfileInfo.
    Query(std::string_view requesterName, const AGENTPROFILEREQ& request)
        : m_requesterName(requesterName),
          m_request(request),
          m_question{.community = std::string(TextOf(request.community)),
                     .requestId = dwGetRequestId(),
                     .bindings = {{kSysObjectId}, {kSysDescr}}},
          m_link(OpenAgentLink(request.target,
                               [this](const snmp::Message& answer) { OnAnswer(answer); })) {
        Attempt();
    }

    int Poll() {
        // This may run OnAnswer and change m_status, so the status is read afterwards.
        if (m_link)
            m_link->Poll();
        // A request without a window cannot be orphaned. A window that has gone outweighs even a
        // finished result.
        const bool orphaned = m_request.requester && !IsWindow(m_request.requester);
        return orphaned ? kProfileRequesterGone : m_status;
    }
    const ProfileRecord& Result() const { return m_result; }

    void CancelIfAskedBy(std::string_view requesterName) {
        // The cancelled query stays in the map, so that its owner can still collect
        // kProfileCancelled.
        if (m_status == kProfilePending && m_requesterName == requesterName)
            End(kProfileCancelled);
    }

private:
    void Attempt() {
        // The requests go out after 0, 1 and 3 seconds. The call at 7 seconds finds all three
        // waits used and ends the query.
        if (m_attempts == kWaits.size() || !m_link || !m_link->Send(m_question))
            End(kProfileFailed);
        else
            m_nextAttempt = ScheduledCall(kWaits[m_attempts++], [this] { Attempt(); });
    }

    void OnAnswer(const snmp::Message& answer) {
        // All attempts at one question share its id, which is why a late answer to an earlier one
        // passes here.
        if (m_status != kProfilePending || answer.type != snmp::PduType::GetResponse ||
            answer.requestId != m_question.requestId)
            return;
        if (!AskForLess(answer))
            Identify(answer);
    }

    // An agent that lacks one of the objects gives neither, but may be known by the other.
    bool AskForLess(const snmp::Message& answer) {
        std::vector<snmp::VarBind>& asked = m_question.bindings;
        if (answer.errorStatus == snmp::ErrorStatus::NoError || asked.size() == 1)
            return false;
        // errorIndex counts from 1, so 1 drops sysObjectID and any other value drops sysDescr.
        // With one object left there is nothing more to drop, and the answer goes to Identify.
        asked.erase(answer.errorIndex == 1 ? asked.begin() : asked.end() - 1);
        // A new id keeps late answers to the longer question out, and the shorter one gets all its
        // attempts.
        m_question.requestId = dwGetRequestId();
        m_attempts = 0;
        Attempt();
        return true;
    }

    void Identify(const snmp::Message& answer) {
        const snmp::Value objectId = ValueOf(answer, kSysObjectId, snmp::Tag::ObjectId);
        const snmp::Value description = ValueOf(answer, kSysDescr, snmp::Tag::OctetString);
        const AgentProfile* profile =
            Profiles::Current().Match(objectId.ToOid(), description.Text());
        if (!profile) {
            End(kProfileFailed);
            return;
        }
        m_result = {.ids = {.ulVendorID = profile->VendorId(),
                            .ulDeviceDBID = profile->DeviceId(),
                            .ulAgentDBID = profile->AgentId(),
                            .wDeviceType = m_request.deviceType},
                    .target = m_request.target,
                    .instance = m_request.instance};
        CopyText(m_result.description, description.Text());
        End(0);
    }

    void End(int status) {
        m_status = status;
        // Without this the timer would send again, or turn a finished query into a failed one.
        m_nextAttempt.Cancel();
    }

    std::string m_requesterName;
    AGENTPROFILEREQ m_request;
    snmp::Message m_question;
    std::unique_ptr<AgentLink> m_link;
    // How many requests the current question has cost, and so the index of the next wait.
    size_t m_attempts = 0;
    ScheduledCall m_nextAttempt;
    int m_status = kProfilePending;
    ProfileRecord m_result;
};

std::map<int, Query> g_queries;
int g_lastQuery = 0;

HGLOBAL MakeResultBlock(int query, const ProfileRecord& record) {
    const struct [[gnu::packed]] {
        ProfileResultHeader header;
        ProfileRecord record;
    } result{{static_cast<WORD>(query), 1}, record};
    return OwnedBlock::CopyOf(BytesOf(result), kSharedBlock).Release();
}

}  // namespace

MARQUENT_EXPORT int iRequestProfileInfo(std::string_view requesterName, HGLOBAL request) {
    const LockedBlock lock(request);
    const auto* contents = lock.As<AGENTPROFILEREQ>();
    if (!contents || bIsNullNetAddr(contents->target))
        return kProfileFailed;
    // Done before the new query is added, which would otherwise be cancelled too.
    for (auto& [number, query] : g_queries)
        query.CancelIfAskedBy(requesterName);
    // Runs from 1 to INT32_MAX and then starts at 1 again, so it does not overflow or meet the
    // negative codes.
    g_lastQuery = g_lastQuery % INT32_MAX + 1;
    // The Query copies the name and the request, so the caller may free the block on return.
    g_queries.try_emplace(g_lastQuery, requesterName, *contents);
    return g_lastQuery;
}

MARQUENT_EXPORT int iGetProfileInfo(int query, HGLOBAL& result) {
    result = {};
    const auto found = g_queries.find(query);
    if (found == g_queries.end())
        return kProfileFailed;
    int status = found->second.Poll();
    if (status == kProfilePending)
        return status;
    if (status == 0) {
        result = MakeResultBlock(query, found->second.Result());
        status = result ? 0 : kProfileFailed;
    }
    // Only now, as Result() refers into the query. Erasing also closes its link and drops its
    // timer.
    g_queries.erase(found);
    return status;
}

MARQUENT_EXPORT void vCancelProfileInfo(int query) {
    g_queries.erase(query);
}

MARQUENT_EXPORT void vGetAgentAddrText(const NETADDRESS& address, std::span<char> text) {
    CopyText(text, vNetAddrToText(address));
}

// Callers cast the exported addresses to these types, so a changed signature must fail here and
// not at the call.
static_assert(std::is_same_v<decltype(iRequestProfileInfo), RequestProfileInfoEntry> &&
              std::is_same_v<decltype(iGetProfileInfo), GetProfileInfoEntry> &&
              std::is_same_v<decltype(vCancelProfileInfo), CancelProfileInfoEntry> &&
              std::is_same_v<decltype(vGetAgentAddrText), GetAgentAddrTextEntry>);

}  // namespace marquent::peerprofile
