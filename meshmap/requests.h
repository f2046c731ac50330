// Sending a question, and following a table over several replies.
#pragma once

#include "meshmap/plans.h"
#include "translator/agent_srv.h"

namespace marquent::meshmap {

// A reply message, whose block it frees.
class Reply : public MibReply {
public:
    Reply(WPARAM status, LPARAM lParam)
        : MibReply(ReplyBlockOf(lParam)), m_status(status), m_requestId(ReplyTagOf(lParam)) {}

    WORD RequestId() const { return m_requestId; }
    bool HasValues() const { return m_status == 0 && *this; }
    // Also for a table without rows, which an agent with nothing after it ends with noSuchName.
    bool HasTable() const { return Succeeded() || Status() == XltrStatus::NoSuchName; }
    // No answer, or one that says nothing of what was asked. The agent's noSuchName says that it
    // does not have the object, which is an answer.
    bool IsLost() const { return !HasTable(); }

private:
    WORD m_status;
    WORD m_requestId;
};

// One question on its way. Its id is 0 while no reply is due.
class Request {
public:
    // Cut: the table has more rows than a walk takes, and the rest was not asked for.
    enum class Progress { Complete, Continued, Broken, Cut };

    // Asks the agent's target, or else `device` with the community that the device store has for
    // it. A Get is for `instance`, and a walk for the whole table.
    bool Send(CAgentSrv& agent, const Question& question, const MibInstance* instance,
              const std::optional<NETADDRESS>& device = std::nullopt);
    // Asks the last question once more, a walk from its start; false if that has been done
    // already, or if it cannot be sent. A walk then skips the rows that its replies gave before.
    bool SendAgain(CAgentSrv& agent, const std::optional<NETADDRESS>& device = std::nullopt);

    // Of a reply's first `rows` rows, those that an earlier try of the walk has given already.
    // Call it once for each reply whose rows are taken.
    size_t TakeRowsToSkip(size_t rows);

    // Call this once a table's reply has been read: it asks for the rest, if there is any.
    Progress Continue(CAgentSrv& agent, Reply& reply);

    bool IsRequest(WORD id) const { return id != 0 && id == m_id; }

private:
    AgentCall m_call;
    Question m_question;
    std::optional<MibInstance> m_instance;
    bool m_askedAgain = false;
    WORD m_id = 0;
    size_t m_rowsSeen = 0;    // of this try
    size_t m_rowsToSkip = 0;  // given by the try before
};

}  // namespace marquent::meshmap
