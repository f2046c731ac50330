// The requests to modules whose replies are awaited.
#pragma once

#include "meshmap/requests.h"
#include "platform/framework/object_list.h"

namespace marquent::meshmap {

class CTagObject : public CObject {
public:
    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }

    CTagObject() = default;
    CTagObject(size_t moduleIndex, const Question& question)
        : m_moduleIndex(moduleIndex), m_question(question) {}

    // The module's place in the NMM list.
    size_t GetIndex() const { return m_moduleIndex; }
    bool IsRequest(WORD id) const { return m_request.IsRequest(id); }

    bool Send(CAgentSrv& agent, const MibInstance* instance) {
        return m_request.Send(agent, m_question, instance);
    }
    // Once only; the tag then waits for that request's reply.
    bool SendAgain(CAgentSrv& agent, const std::optional<NETADDRESS>& device) {
        return m_request.SendAgain(agent, device);
    }
    size_t TakeRowsToSkip(size_t rows) { return m_request.TakeRowsToSkip(rows); }
    // Continued: the rest of the table has been asked for, and the tag has that request's id.
    Request::Progress Continue(CAgentSrv& agent, Reply& reply) {
        return m_request.Continue(agent, reply);
    }

private:
    size_t m_moduleIndex = 0;
    Question m_question;
    Request m_request;
};

// Owns its tags. Its limit is the throttle on requests that are out at once.
class CTagList : public CObList {
public:
    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }

    ~CTagList() override;

    void SetLimit(size_t limit) { m_limit = limit; }
    bool HasRoom(size_t count) const { return m_limit >= count + static_cast<size_t>(GetCount()); }

    void Add(std::unique_ptr<CTagObject> tag) { AddTail(tag.release()); }
    // Null if no tag waits for this request.
    CTagObject* Find(WORD requestId) const;
    void Delete(CTagObject* tag);

private:
    size_t m_limit = 5;
};

}  // namespace marquent::meshmap
