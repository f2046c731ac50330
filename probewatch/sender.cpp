#include "probewatch/sender.h"

#include "probewatch/agent_section.h"
#include "probewatch/log.h"
#include "probewatch/set_steps.h"

namespace marquent::probewatch {
namespace {

constexpr std::string_view kSysUpTimeSection = "SysUpTime";
constexpr size_t kMaxGetNames = 1024;

bool LacksAgentIds(const CINIEntry& file, const Slot& slot) {
    return file.IsOn(slot.dataSet, "ProprietaryMIB") && !slot.HasAgentIds();
}

Error NotSent(const Slot& slot) {
    Log(slot.IsSet() ? IDS_LOG_SET_FAILED : IDS_LOG_GET_FAILED, slot.target.address, slot.file,
        slot.dataSet);
    return Error::NotSent;
}

Error Sent(const Slot& slot) {
    if (slot.IsSet())
        Log(IDS_LOG_SET_SENT, slot.target.address, kWithheld, slot.file, slot.dataSet);
    else
        Log(IDS_LOG_GET_SENT, slot.agentTag, slot.target.address, kWithheld, slot.file,
            slot.dataSet);
    return Error::None;
}

}  // namespace

// Send has seen to the ids where they are needed, so the agent object never waits for them.
Sender::Sender(HWND mainWindow)
    : m_agent(mainWindow),
      m_identifier(mainWindow),
      m_call{.message = RegisterWindowMessage(kAgentReplyMessage),
             .notify = mainWindow,
             .noIds = true} {}

void Sender::Send(Slot& slot) {
    Error error = Error::None;
    if (bIsNullNetAddr(slot.target.address)) {
        Log(IDS_LOG_BAD_ADDRESS);
        error = Error::NoAddress;
    } else if (slot.continuation) {
        error = SendContinuation(slot);
    } else {
        const CINIEntry file(slot.file);
        const bool awaitsSection = AwaitsAgentSection(file, slot);
        if (LacksAgentIds(file, slot) || (awaitsSection && !slot.HasAgentIds())) {
            if (m_identifying)
                return;
            error = Identify(slot);
        }
        if (error == Error::None && awaitsSection && !TakeAgentSection(file, slot))
            error = Error::NotIdentified;
        // A Set on such a data set is prepared once its section is known.
        if (error == Error::None && slot.IsSet() && slot.stepCount == 0 &&
            !PrepareSet(file, slot)) {
            Log(IDS_LOG_NO_SET_OBJECTS, slot.file, slot.dataSet);
            error = Error::NoObjects;
        }
        if (error == Error::None)
            error = slot.IsSet() ? SendSet(file, slot) : SendGet(file, slot);
    }
    if (error == Error::None)
        slot.state = SlotState::Waiting;
    else
        slot.Fail(error);
}

Error Sender::Identify(Slot& slot) {
    AgentTarget unknown = slot.Target();
    unknown.vendorId = unknown.deviceId = unknown.agentId = 0;
    m_identifier.vAssignNewTarget(unknown);
    m_identifying = true;
    const int result = m_identifier.iGetAgentDBIds();
    m_identifying = false;
    if (result != 0) {
        Log(IDS_LOG_NO_IDS, slot.target.address);
        return Error::NotIdentified;
    }
    m_identifier.vGetAgentDBIds(&slot.target.vendorId, &slot.target.deviceId, &slot.target.agentId);
    return Error::None;
}

Error Sender::SendContinuation(Slot& slot) {
    const int result = m_agent.iSubmitBlock(m_call, slot.continuation.Release(), slot.agentTag);
    return result == 0 ? Sent(slot) : NotSent(slot);
}

Error Sender::SendGet(const CINIEntry& file, Slot& slot) {
    const std::string_view section = slot.sysUpTimePending ? kSysUpTimeSection : slot.dataSet;
    ObjectList objects = ReadObjectList(file, section, kMaxGetNames);
    if (objects.entries.empty()) {
        Log(IDS_LOG_NO_OBJECTS, slot.file, section);
        return Error::NoObjects;
    }
    if (LacksAgentIds(file, slot)) {
        Log(IDS_LOG_NO_IDS, slot.target.address);
        return Error::NoAgentIds;
    }

    const LockedBlock bounds = slot.instances.Lock();
    const auto* lower = bounds.As<MibInstance>(offsetof(InstanceBounds, lower));
    const auto* upper = bounds.As<MibInstance>(offsetof(InstanceBounds, upper));
    RequestKind kind = upper ? RequestKind::RangeWalk : RequestKind::Walk;
    if (file.IsOn(section, "Atomic"))
        kind = RequestKind::Get;
    m_agent.vAssignNewTarget(slot.Target());
    if (m_agent.iRequestObjectRange(m_call, objects.names, kind, lower, upper, slot.agentTag) != 0)
        return NotSent(slot);

    if (!slot.sysUpTimePending)
        slot.objects = std::move(objects.entries);
    if (!upper)
        return Sent(slot);
    Log(IDS_LOG_RANGE_SENT, slot.agentTag, slot.target.address, kWithheld, slot.file, slot.dataSet,
        LongNumber{lower->lIndex}, LongNumber{upper->lIndex});
    return Error::None;
}

Error Sender::SendSet(const CINIEntry& file, Slot& slot) {
    if (slot.steps.empty())
        slot.steps = ComposeSteps(file, slot);
    if (slot.steps.empty()) {
        Log(IDS_LOG_NO_SET_OBJECTS, slot.file, slot.dataSet);
        return Error::NoObjects;
    }
    const SetStep& step = slot.steps.at(slot.stepsDone);
    const MibInstance row = MibInstance::AtIndex(slot.index);
    m_agent.vAssignNewTarget(slot.Target());
    const int result = m_agent.iSetObjects(m_call, step.objects, step.values, &row, slot.agentTag);
    return result == 0 ? Sent(slot) : NotSent(slot);
}

}  // namespace marquent::probewatch
