#pragma once

#include <array>

#include "swpoll/include/swpoll.h"
#include "translator/agent_srv.h"

namespace marquent::swpoll {

struct Job {
    WORD id = 0;  // 0: the slot is free
    SwitchJobRequest request;
    OwnedDtGroup group;  // the input; after a read, the result
    bool started = false;
    HWND switchObject{};
    JobStatus status = JobStatus::Running;
};

class JobTable {
public:
    // The new job's id, or -1.
    int iBookJob(HGLOBAL clientBlock);

    // Identifies the switch of one booked job and starts its chain. This waits, so jobs may come
    // and go meanwhile. Returns whether it should be called again.
    bool iRunJobs(CAgentSrv& agent, HWND mainWindow);

    void vRemoveJob(WORD id);
    JobStatus iJobStatus(WORD id);
    bool bSetJobStatus(WORD id, JobStatus status);

    // The group of a job that is done; with `take` it passes to the caller and the job is removed.
    HGLOBAL hFetchJob(WORD id, bool take, JobStatus& status);

    // False if there is no such job.
    bool bCopyJob(WORD id, SwitchJobRequest& request, std::optional<DtGroupContents>& input);
    void SetResult(WORD id, OwnedDtGroup result);

private:
    Job* Find(WORD id);
    Job* FindUnstarted();
    WORD NextId();
    void Start(Job& job, const AGENTINFO& agent, HWND mainWindow);

    std::array<Job, kMaxJobs> m_jobs;
    WORD m_lastId = 0;
    bool m_identifying = false;
};

AgentTarget TargetOf(const SwitchJobRequest& request);

}  // namespace marquent::swpoll
