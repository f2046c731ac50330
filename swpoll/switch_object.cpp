#include "swpoll/switch_object.h"

#include "platform/system/string_table.h"
#include "platform/system/text.h"

namespace marquent::swpoll {
namespace {

// No switch has as many; an agent that goes on giving rows must not fill our memory.
constexpr size_t kMaxRows = UINT16_MAX;
constexpr size_t kMaxObjectsShown = 49;

enum class ReplyCode {
    Ok = 0,
    TimeOut = 1004,
    NoSuchName = 1005,
    More = 1006,
    TooManyRows = 1007,
    Other = 1008
};

ReplyCode iMapReplyStatus(WORD status) {
    if (BlockStatusOf(status) == XltrStatus::CountTooLarge)
        return ReplyCode::TooManyRows;
    if (BlockStatusOf(status) == XltrStatus::BlockFull)
        return ReplyCode::More;
    switch (OutcomeOf(status)) {
    case AgentOutcome::Ok:
    // A walk that the end of the agent's view cost a column: its rows are valid, and the block
    // marks the column that they lack, which the read names.
    case AgentOutcome::ErrorIndex:
        return ReplyCode::Ok;
    case AgentOutcome::TimeOut:
        return ReplyCode::TimeOut;
    case AgentOutcome::NoSuchName:
        return ReplyCode::NoSuchName;
    default:
        return ReplyCode::Other;
    }
}

// The objects of a walk's columns that some rows lack. A lacking cell is zero, so a row whose
// field holds a value was given it; one that holds zero may not have been.
std::vector<std::string> ObjectsLacking(const MibReply& reply) {
    std::vector<std::string> objects;
    for (const size_t column : reply.ColumnsWithHoles())
        objects.push_back(reply.ObjectName(column));
    return objects;
}

}  // namespace

bool CSwitchObject::bPrepareJob(HWND owner, const SwitchJobRequest& request,
                                const AGENTINFO& agent) {
    if (!Create({.placement = {}, .parent = owner}))
        return false;
    m_agent.emplace(m_hWnd, TargetOf(request));
    m_agentInfo = agent;
    m_encodeFactor = static_cast<WORD>(
        LeadingInteger(bReadIniValue("ENCODEFACTOR", TextOf(agent.szAgent), "0")));
    return true;
}

void CSwitchObject::Run(JobKind kind) {
    if (kind == JobKind::Read)
        Read();
    else if (kind != JobKind::Write && kind != JobKind::Remove)
        End(JobStatus::WriteFailed);
    else if (TakeInput())
        kind == JobKind::Write ? Write() : Remove();
}

bool CSwitchObject::TakeInput() {
    SwitchJobRequest request;
    std::optional<DtGroupContents> input;
    const bool found = m_jobs.bCopyJob(m_jobId, request, input);
    if (!input) {
        End(found ? JobStatus::WriteFailed : JobStatus::JobLost);
        return false;
    }
    m_input = std::move(*input);
    m_finishFlag = request.kind & kJobFinalStep;
    return true;
}

LRESULT CSwitchObject::WindowProc(WORD message, WPARAM wParam, LPARAM lParam) {
    if (message != m_message)
        return CFrameWnd::WindowProc(message, wParam, lParam);
    MibReply reply(ReplyBlockOf(lParam));
    if (m_onReply && ReplyTagOf(lParam) == m_tag)
        std::exchange(m_onReply, {})(wParam, reply);
    return 0;
}

// The switch has been identified, as far as it can be, before the object is made.
AgentCall CSwitchObject::Expect(const char* message, ReplyHandler handler) {
    m_message = RegisterWindowMessage(message);
    m_onReply = std::move(handler);
    return {.message = m_message, .notify = m_hWnd, .noIds = true};
}

void CSwitchObject::ReadRows(const ReadRequest& request, std::function<void(const Rows&)> next) {
    std::optional<RequestDefinition> definition = iReadRequestDef(m_agentInfo, request.section);
    if (!definition)
        return End(request.onNoDefinition);
    m_reading = {request, std::move(*definition), std::move(next)};
    iSendObjects({});
}

void CSwitchObject::iSendObjects(HGLOBAL continuation) {
    const ReadRequest& request = m_reading.request;
    const std::string& objects = m_reading.definition.objects;
    const AgentCall call = Expect(
        request.message, [this](WORD status, MibReply& reply) { iDecodeReply(status, reply); });
    const int result = continuation
                           ? m_agent->iSubmitBlock(call, continuation, m_tag)
                           : m_agent->iRequestObjects(call, vCommaToNewline(objects), request.kind,
                                                      &request.instance, m_tag);
    if (result == 0)
        return;
    End(request.onFailure);
    vMessageBox(Format(LoadString(IDS_CANNOT_SUBMIT), objects.substr(0, kMaxObjectsShown).c_str(),
                       SwitchAddress().c_str(), result),
                MB_ICONSTOP);
}

std::string CSwitchObject::SwitchAddress() const {
    NETADDRESS address;
    m_agent->vGetTarget(&address);
    return vNetAddrToText(address);
}

void CSwitchObject::RefuseEntry(const DtEntry& entry, std::string_view why, JobStatus status) {
    SayEntry(IDS_CANNOT_WRITE_ENTRY, entry, why, status);
}

void CSwitchObject::RefuseRemoval(const DtEntry& entry, std::string_view why) {
    SayEntry(IDS_CANNOT_REMOVE_ENTRY, entry, why, JobStatus::WriteFailed);
}

void CSwitchObject::SayEntry(TextId text, const DtEntry& entry, std::string_view why,
                             JobStatus status) {
    End(status);
    const std::string_view type = DtTypeName(entry.type);
    vMessageBox(
        Format(LoadString(text), unsigned{entry.index},
               type.empty() ? std::to_string(WORD(entry.type)).c_str() : std::string(type).c_str(),
               SwitchAddress().c_str(), std::string(why).c_str()),
        MB_ICONSTOP);
}

std::string CSwitchObject::WhyLeftOut(const FieldRow& row,
                                      const std::vector<std::string>& lacking) const {
    const RequestDefinition& definition = m_reading.definition;
    for (const std::string_view field : m_reading.request.needed) {
        const auto object = definition.fieldObjects.find(field);
        if (object == definition.fieldObjects.end() || !row.IsZero(field))
            continue;
        if (std::ranges::any_of(lacking, [&](const std::string& name) {
                return EqualsIgnoreCase(name, object->second);
            }))
            return Format("it did not give %s", object->second.c_str());
    }
    if (const std::string misfit = row.Misfit(); !misfit.empty())
        return Format("it answered %s, which does not fit its field", misfit.c_str());
    return {};
}

void CSwitchObject::iDecodeReply(WORD status, MibReply& reply) {
    const ReadRequest& request = m_reading.request;
    const ReplyCode code = iMapReplyStatus(status);
    const bool isEmpty =
        code == ReplyCode::NoSuchName && (IsWalk(request.kind) || request.mayBeAbsent);
    if ((code != ReplyCode::Ok && code != ReplyCode::More && !isEmpty) ||
        m_reading.rows.size() + reply.RowCount() > kMaxRows)
        return End(request.onFailure);

    // Kept modulo its field, a value would name another entry, or another type; a lacking one
    // would read as zero.
    const std::vector<std::string> lacking = ObjectsLacking(reply);
    for (const MibRow& row : reply.Rows()) {
        FieldRow fields(m_reading.definition, row);
        if (std::string why = WhyLeftOut(fields, lacking); !why.empty()) {
            if (m_reading.leftOut++ == 0)
                m_reading.firstLeftOut = std::move(why);
            continue;
        }
        m_reading.rows.push_back(std::move(fields));
    }
    if (const HGLOBAL rest = reply.TakeContinuation())
        return iSendObjects(rest);
    const Reading finished = std::exchange(m_reading, {});
    if (finished.leftOut > 0)
        vMessageBox(Format(LoadString(IDS_ROWS_LEFT_OUT), SwitchAddress().c_str(),
                           finished.firstLeftOut.c_str(), finished.leftOut,
                           finished.leftOut == 1 ? " is" : "s are"),
                    MB_ICONSTOP);
    if (finished.leftOut > 0 && finished.request.mustBeWhole)
        return End(finished.request.onFailure);
    finished.next(finished.rows);
}

void CSwitchObject::Set(const SetRequest& request, Step next) {
    std::vector<std::string> objects;
    std::vector<std::string> values;
    for (const Assignment& assignment : request.assignments) {
        objects.push_back(assignment.object);
        values.push_back(assignment.value);
    }
    std::array<char, MibInstance::kMaxName> name{};
    CopyText(name, request.name);
    const FarMapping<char> nameMapping{std::span<char>(name)};
    MibInstance instance = request.instance;
    if (!request.name.empty())
        instance.lpName = instance.lpNameBytes = nameMapping.Pointer();

    const AgentCall call = Expect(
        request.message, [this, next = std::move(next), refused = request.onRefusal](
                             WORD status, MibReply&) { status == 0 ? next() : End(refused); });
    if (m_agent->iSetObjects(call, Join(objects, "\n") + "\n", Join(values, "\n") + "\n", &instance,
                             m_tag) != 0)
        End(JobStatus::WriteFailed);
}

void CSwitchObject::SetInTurn(std::vector<SetRequest> requests, Step next) {
    if (requests.empty())
        return next();
    const SetRequest first = std::move(requests.front());
    requests.erase(requests.begin());
    Set(first, [this, rest = std::move(requests), next = std::move(next)]() mutable {
        SetInTurn(std::move(rest), std::move(next));
    });
}

void CSwitchObject::FinishWith(const SetRequest& finalStep) {
    if (m_finishFlag)
        Set(finalStep, [this] { End(JobStatus::Done); });
    else
        End(JobStatus::Done);
}

void CSwitchObject::FinishRead(const DtGroupContents& result, size_t room) {
    OwnedDtGroup group = MakeDtGroup(result, room);
    End(group.Handle() ? JobStatus::Done : JobStatus::ReadFailed);
    m_jobs.SetResult(m_jobId, std::move(group));
}

}  // namespace marquent::swpoll
