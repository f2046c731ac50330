#include "swpoll/job_table.h"

#include <algorithm>

#include "platform/system/text.h"
#include "swpoll/identification.h"
#include "swpoll/vandrel_object.h"
#include "swpoll/zephyr_object.h"

namespace marquent::swpoll {

AgentTarget TargetOf(const SwitchJobRequest& request) {
    return {request.address, TextOf(request.readCommunity), TextOf(request.writeCommunity),
            request.timeOut};
}

Job* JobTable::Find(WORD id) {
    const auto job = std::ranges::find(m_jobs, id, &Job::id);
    return id != 0 && job != m_jobs.end() ? &*job : nullptr;
}

Job* JobTable::FindUnstarted() {
    const auto job =
        std::ranges::find_if(m_jobs, [](const Job& each) { return each.id && !each.started; });
    return job != m_jobs.end() ? &*job : nullptr;
}

// An id travels in 16 bits, and a client takes a negative one for a refusal.
WORD JobTable::NextId() {
    do
        m_lastId = m_lastId == INT16_MAX ? 1 : m_lastId + 1;
    while (Find(m_lastId));
    return m_lastId;
}

int JobTable::iBookJob(HGLOBAL clientBlock) {
    constexpr size_t kBookedBytes = offsetof(SwitchJobRequest, reserved2);
    const auto job = std::ranges::find(m_jobs, 0, &Job::id);
    if (job == m_jobs.end() || GlobalSize(clientBlock) < kBookedBytes)
        return -1;
    std::ranges::copy(LockedBlock(clientBlock).Data().first(kBookedBytes),
                      BytesOf(job->request).begin());
    job->group = OwnedDtGroup(job->request.input);
    return job->id = NextId();
}

bool JobTable::iRunJobs(CAgentSrv& agent, HWND mainWindow) {
    const Job* next = m_identifying ? nullptr : FindUnstarted();
    if (!next)
        return false;
    const WORD id = next->id;
    const auto stillWanted = [&] { return IsWindow(mainWindow) && Find(id) != nullptr; };

    // A switch that cannot be identified is taken for a Zephyr switch without a name.
    AGENTINFO info;
    m_identifying = true;
    agent.vAssignNewTarget(TargetOf(next->request));
    bIdentifySwitch(agent, info, stillWanted);
    m_identifying = false;
    if (stillWanted())
        Start(*Find(id), info, mainWindow);
    return FindUnstarted() != nullptr;
}

void JobTable::Start(Job& job, const AGENTINFO& agent, HWND mainWindow) {
    job.started = true;
    const auto kind = static_cast<JobKind>(job.request.kind & ~kJobFinalStep);
    CSwitchObject* object = nullptr;
    if (IsVandrelAgent(agent))
        object = new CVandrelObject(*this, job.id);
    else
        object = new CZephyrObject(*this, job.id);
    if (!object->bPrepareJob(mainWindow, job.request, agent)) {
        job.status = kind == JobKind::Read ? JobStatus::ReadFailed : JobStatus::WriteFailed;
        return;
    }
    job.switchObject = object->GetSafeHwnd();
    object->Run(kind);
}

void JobTable::vRemoveJob(WORD id) {
    if (Job* job = Find(id)) {
        DestroyWindow(job->switchObject);
        *job = Job();
    }
}

JobStatus JobTable::iJobStatus(WORD id) {
    const Job* job = Find(id);
    return job ? job->status : JobStatus::Unknown;
}

bool JobTable::bSetJobStatus(WORD id, JobStatus status) {
    Job* job = Find(id);
    if (job)
        job->status = status;
    return job != nullptr;
}

HGLOBAL JobTable::hFetchJob(WORD id, bool take, JobStatus& status) {
    status = iJobStatus(id);
    if (status != JobStatus::Done)
        return {};
    if (!take)
        return Find(id)->group.Handle();
    const HGLOBAL group = Find(id)->group.Release();
    vRemoveJob(id);
    return group;
}

bool JobTable::bCopyJob(WORD id, SwitchJobRequest& request, std::optional<DtGroupContents>& input) {
    const Job* job = Find(id);
    if (job) {
        request = job->request;
        input = ReadDtGroup(job->group.Handle());
    }
    return job != nullptr;
}

void JobTable::SetResult(WORD id, OwnedDtGroup result) {
    if (Job* job = Find(id))
        job->group = std::move(result);
}

}  // namespace marquent::swpoll
