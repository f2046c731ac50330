#include "meshmap/requests.h"

#include "meshmap/nmm_list.h"

namespace marquent::meshmap {

bool Request::Send(CAgentSrv& agent, const Question& question, const MibInstance* instance) {
    m_question = question;
    m_instance = instance ? std::optional(*instance) : std::nullopt;
    m_askedAgain = false;
    m_rowsSeen = 0;
    // The target has been identified, so sending never waits.
    m_call = {.message = RegisterWindowMessage(question.message), .noIds = true};
    if (question.kind == RequestKind::Get)
        return agent.iRequestObjects(m_call, question.objects, question.kind, instance, m_id) == 0;
    const MibInstance lowest;
    const MibInstance highest = MibInstance::Highest();
    return agent.iRequestObjectRange(m_call, question.objects, question.kind, &lowest, &highest,
                                     m_id) == 0;
}

bool Request::SendAgain(CAgentSrv& agent) {
    if (m_askedAgain || m_question.objects.empty())
        return false;
    const std::optional<MibInstance> instance = m_instance;
    const bool sent = Send(agent, m_question, instance ? &*instance : nullptr);
    m_askedAgain = true;
    return sent;
}

Request::Progress Request::Continue(CAgentSrv& agent, Reply& reply) {
    m_id = 0;
    m_rowsSeen += reply.RowCount();
    const HGLOBAL rest = reply.TakeContinuation();
    if (!rest)
        return Progress::Complete;
    if (m_rowsSeen >= kMaxTableRows) {
        vFreeMIBSvcHandle(rest);
        return Progress::Cut;
    }
    return agent.iSubmitBlock(m_call, rest, m_id) == 0 ? Progress::Continued : Progress::Broken;
}

}  // namespace marquent::meshmap
