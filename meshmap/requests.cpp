#include "meshmap/requests.h"

#include <algorithm>

#include "meshmap/nmm_list.h"

namespace marquent::meshmap {

bool Request::Send(CAgentSrv& agent, const Question& question, const MibInstance* instance,
                   const std::optional<NETADDRESS>& device) {
    m_question = question;
    m_instance = instance ? std::optional(*instance) : std::nullopt;
    m_askedAgain = false;
    m_rowsSeen = 0;
    m_rowsToSkip = 0;
    // The target has been identified, so sending never waits.
    m_call = {.message = RegisterWindowMessage(question.message), .device = device, .noIds = true};
    if (question.kind == RequestKind::Get)
        return agent.iRequestObjects(m_call, question.objects, question.kind, instance, m_id) == 0;
    const MibInstance lowest;
    const MibInstance highest = MibInstance::Highest();
    return agent.iRequestObjectRange(m_call, question.objects, question.kind, &lowest, &highest,
                                     m_id) == 0;
}

bool Request::SendAgain(CAgentSrv& agent, const std::optional<NETADDRESS>& device) {
    if (m_askedAgain || m_question.objects.empty())
        return false;
    // A walk gives its rows in the order of their indexes, so the new try begins with the rows
    // that the first one gave.
    const size_t rowsGiven = m_rowsSeen;
    const std::optional<MibInstance> instance = m_instance;
    const bool sent = Send(agent, m_question, instance ? &*instance : nullptr, device);
    m_askedAgain = true;
    m_rowsToSkip = rowsGiven;
    return sent;
}

size_t Request::TakeRowsToSkip(size_t rows) {
    const size_t skipped = std::min(rows, m_rowsToSkip);
    m_rowsToSkip -= skipped;
    return skipped;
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
