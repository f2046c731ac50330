#pragma once

#include "platform/framework/frame_wnd.h"
#include "swpoll/definitions.h"
#include "swpoll/job_table.h"
#include "swpoll/notices.h"

namespace marquent::swpoll {

// Runs one job on one switch, as a chain of steps: each request says what follows its reply.
// Whatever fails ends the job with a final status. It is a hidden window, which owns itself.
class CSwitchObject : public CFrameWnd {
public:
    CSwitchObject(JobTable& jobs, WORD jobId) : m_jobs(jobs), m_jobId(jobId) {}

    // False if its window cannot be made; the object is then gone.
    bool bPrepareJob(HWND owner, const SwitchJobRequest& request, const AGENTINFO& agent);
    void Run(JobKind kind);

protected:
    using Rows = std::vector<FieldRow>;
    using Step = std::function<void()>;

    struct ReadRequest {
        const char* message;
        const char* section;  // of SWPOLL.INI
        RequestKind kind;
        MibInstance instance;
        bool mayBeAbsent = false;  // noSuchName on a Get means no rows, as it does on a walk
        JobStatus onFailure = JobStatus::ReadFailed;
        JobStatus onNoDefinition = JobStatus::NoDefinition;
        // The fields that a row is worth nothing without. A row whose walk lacks a value for one
        // of them is left out, and named, as is a row with a value too wide for its field.
        std::vector<std::string_view> needed;
        // A step that must see every row fails instead.
        bool mustBeWhole = false;
    };
    struct Assignment {
        std::string object;
        std::string value;
    };
    struct SetRequest {
        const char* message;
        std::vector<Assignment> assignments;
        MibInstance instance;
        std::string name;  // for a table that has one in its index
        JobStatus onRefusal = JobStatus::WriteFailed;
    };

    virtual void Read() = 0;
    virtual void Write() = 0;
    virtual void Remove() = 0;

    // Reads all rows, through as many blocks as it takes.
    void ReadRows(const ReadRequest& request, std::function<void(const Rows&)> next);
    void Set(const SetRequest& request, Step next);

    // Each SET is sent when the one before it has succeeded.
    void SetInTurn(std::vector<SetRequest> requests, Step next);

    // Ends a write or remove job, after its final step if that was asked for.
    void FinishWith(const SetRequest& finalStep);
    void FinishRead(const DtGroupContents& result, size_t room);
    void End(JobStatus status) { m_jobs.bSetJobStatus(m_jobId, status); }
    // End a job, and say which entry and why: a write before anything is sent, a removal that
    // could not be achieved.
    void RefuseEntry(const DtEntry& entry, std::string_view why,
                     JobStatus status = JobStatus::WriteFailed);
    void RefuseRemoval(const DtEntry& entry, std::string_view why);

    const DtGroupContents& Input() const { return m_input; }
    WORD EncodeFactor() const { return m_encodeFactor; }

private:
    using ReplyHandler = std::function<void(WORD status, MibReply& reply)>;
    struct Reading {
        ReadRequest request;
        RequestDefinition definition;
        std::function<void(const Rows&)> next;
        Rows rows;
        size_t leftOut = 0;
        std::string firstLeftOut;  // why
    };

    LRESULT WindowProc(WORD message, WPARAM wParam, LPARAM lParam) override;
    AgentCall Expect(const char* message, ReplyHandler handler);
    bool TakeInput();
    void iSendObjects(HGLOBAL continuation);
    void iDecodeReply(WORD status, MibReply& reply);
    // Empty if the row is whole and every value fits its field; else why not.
    std::string WhyLeftOut(const FieldRow& row, const std::vector<std::string>& lacking) const;
    void SayEntry(TextId text, const DtEntry& entry, std::string_view why, JobStatus status);
    std::string SwitchAddress() const;

    JobTable& m_jobs;
    WORD m_jobId;
    std::optional<CAgentSrv> m_agent;
    AGENTINFO m_agentInfo;
    WORD m_encodeFactor = 0;
    DtGroupContents m_input;
    bool m_finishFlag = false;

    // The step under way.
    WORD m_message = 0;
    WORD m_tag = 0;
    ReplyHandler m_onReply;
    Reading m_reading{};
};

}  // namespace marquent::swpoll
