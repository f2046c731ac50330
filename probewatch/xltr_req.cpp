/*
 * Keeps the table of requests and takes each from arrival to last response. Add checks a request
 * and gives it a slot, and Poll then moves the slots on: one in ToSend goes to the sender, one in
 * Waiting rests until OnAgentReply finds it by its tag, and one with a result is delivered. A
 * partial result sends the slot round again for the next piece, and any other ends it. Delivery
 * runs the client's code, which may come back into this class or close the daemon before it
 * returns.
 */
#include "probewatch/xltr_req.h"

#include <algorithm>

#include "host/linkbase/linkbase.h"
#include "host/typebase/typebase.h"
#include "host/unitgate/unitgate.h"
#include "probewatch/agent_section.h"
#include "probewatch/log.h"
#include "probewatch/replies.h"
#include "probewatch/set_steps.h"

namespace marquent::probewatch {
namespace {

LRESULT Refuse(Refusal refusal, TextId line) {
    Log(line);
    return refusal;
}

// Nothing if the handle, or the one in the request, names no block of its own.
std::optional<Request> CopyRequest(HGLOBAL block) {
    // GlobalSize gives zero for a handle that names no block, so this one test covers bad handles
    // and short blocks before anything is read.
    if (GlobalSize(block) < sizeof(Request))
        return std::nullopt;
    const Request request = *LockedBlock(block).As<Request>();
    if (request.instances && (request.instances == block || GlobalSize(request.instances) == 0))
        return std::nullopt;
    return request;
}

bool IsComplete(const Request& request) {
    return request.agent.kind != NetAddrKind::Empty && !TextOf(request.dataSet).empty() &&
           !TextOf(request.file).empty();
}

bool CompleteFromStore(Slot& slot, DeviceConnection store) {
    // The store is opened only if something is missing, so a request that brings its time-out and
    // both communities does not depend on it. Values from the request are never replaced.
    if (slot.target.timeOut != 0 && !slot.readCommunity.empty() && !slot.writeCommunity.empty())
        return true;
    // Access is opened before the connection, and the scopes close in the reverse order on every
    // way out.
    const DeviceUseScope access(store, bBeginDeviceAccess, vEndDeviceAccess);
    const DeviceUseScope connection(store, bBeginDeviceConn, vEndDeviceConn);
    if (!access || !connection)
        return false;
    const NETADDRESS& address = slot.target.address;
    if (slot.target.timeOut == 0)
        vGetTimeoutByConn(store, address, slot.target.timeOut);
    if (slot.readCommunity.empty())
        vGetCommunityByConn(store, address, CommunityKind::Read, slot.readCommunity);
    if (slot.writeCommunity.empty())
        vGetCommunityByConn(store, address, CommunityKind::Write, slot.writeCommunity);
    return true;
}

Status StatusOf(const Slot& slot) {
    // Failure outranks a continuation: a walk that fails halfway is over, not partial.
    if (slot.state == SlotState::Failed)
        return Status::Failed;
    return slot.continuation ? Status::Partial : Status::Complete;
}

// False if there is no memory for the response.
bool Respond(const Slot& slot) {
    const ConstBytes entries(reinterpret_cast<const BYTE*>(slot.objects.data()),
                             slot.objects.size() * sizeof(ObjectEntry));
    // Without entries the handle stays null, which is no error; the check below tells that from a
    // copy that failed.
    const OwnedBlock objects =
        entries.empty() ? OwnedBlock() : OwnedBlock::CopyOf(entries, kSharedBlock);
    const Response response{.transaction = slot.transaction,
                            .status = StatusOf(slot),
                            .error = slot.error,
                            .objectCount = static_cast<WORD>(slot.objects.size()),
                            .objects = objects.Handle(),
                            .results = slot.results.First()};
    const OwnedBlock block = OwnedBlock::CopyOf(BytesOf(response), kSharedBlock);
    if (!block || (!objects && !entries.empty()))
        return false;
    // SendMessage returns once the client has handled the message, and both blocks are freed after
    // that, so the client must copy what it wants to keep.
    SendMessage(slot.client, RegisterWindowMessage(kResponseMessage), 0, block.Handle());
    return true;
}

}  // namespace

bool CXltrReq::Initialise(HWND mainWindow) {
    m_mainWindow = mainWindow;
    return m_sender.emplace(mainWindow).IsReady();
}

LRESULT CXltrReq::Add(HGLOBAL requestBlock, DeviceConnection store) {
    const std::optional<Request> request = CopyRequest(requestBlock);
    if (!request)
        return Refuse(kRefusedBadArguments, IDS_LOG_NO_ARGUMENTS);
    // A slot frees its instance block with itself, so two must never hold the same one.
    if (request->instances && std::ranges::any_of(m_slots, [&](const Slot& slot) {
            return slot.instances.Handle() == request->instances;
        }))
        return Refuse(kRefusedBadArguments, IDS_LOG_NO_ARGUMENTS);
    if (m_slots.size() == kMaxRequests)
        return Refuse(kRefusedNoSlot, IDS_LOG_NO_SLOT);
    if (!IsComplete(*request))
        return Refuse(kRefusedBadArguments, IDS_LOG_INCOMPLETE);
    if (const std::optional<Refusal> refusal = CheckSet(*request))
        return Refuse(*refusal, IDS_LOG_SET_INCOMPLETE);

    // The id is taken here, so a request refused further down still uses one up.
    Slot slot(NextTransaction(), *request);
    const CINIEntry file(slot.file);
    // A Set reports no times.
    slot.sysUpTimePending = !slot.IsSet() && file.IsOn(slot.dataSet, "DependentOnSysUpTime");
    // With the agent's id at hand, its section is known now; if the data set names none, the
    // request fails when it is sent, as it does when the daemon has to find the id.
    if (slot.HasAgentIds() && AwaitsAgentSection(file, slot))
        TakeAgentSection(file, slot);
    // A Set that still waits for the agent's id has no known section, so its steps cannot be
    // checked yet and it is accepted.
    if (slot.IsSet() && !AwaitsAgentSection(file, slot) && !PrepareSet(file, slot)) {
        Log(IDS_LOG_NO_SET_OBJECTS, slot.file, slot.dataSet);
        return kRefusedNoSteps;
    }
    if (!CompleteFromStore(slot, store))
        return Refuse(kRefusedNoDeviceStore, IDS_LOG_DATABASES);
    // The slot enters the table last, so Poll never sees a refused request.
    return m_slots.emplace_back(std::move(slot)).transaction;
}

WORD CXltrReq::NextTransaction() {
    // After the ids have gone round, a long walk may still hold the next one.
    do {
        // Runs from 1 to 65535 and never gives 0: 65534 leads to 65535, and 65535 % 65535 + 1 is 1
        // again. The table is far smaller than the range, so a free id is always found.
        m_lastTransaction = m_lastTransaction % UINT16_MAX + 1;
    } while (std::ranges::find(m_slots, m_lastTransaction, &Slot::transaction) != m_slots.end());
    return m_lastTransaction;
}

bool CXltrReq::Poll() {
    const bool anyInUse = !m_slots.empty();
    // The window is checked before every slot, because the last response may have closed the
    // daemon. A list keeps this iterator good while clients add requests.
    for (auto slot = m_slots.begin(); slot != m_slots.end() && IsWindow(m_mainWindow);) {
        bool stays = true;
        if (!slot->beingServed) {
            // A Poll that starts during this step passes over the slot, and so can neither answer
            // it twice nor erase it under this loop.
            slot->beingServed = true;
            stays = Advance(*slot);
            slot->beingServed = false;
        }
        // The next slot is looked up only now, since an inner Poll may have erased the one that
        // followed.
        slot = stays ? std::next(slot) : m_slots.erase(slot);
    }
    return anyInUse;
}

// False when the request is over.
bool CXltrReq::Advance(Slot& slot) {
    if (slot.state == SlotState::Waiting)
        return true;
    if (slot.state == SlotState::ToSend) {
        m_sender->Send(slot);
        return true;
    }
    // Respond does not notice a client that is gone, and a walk would go on for nobody.
    if (!IsWindow(slot.client)) {
        Log(IDS_LOG_NOT_DELIVERED);
        return false;
    }
    if (!Respond(slot)) {
        // The client is waiting for this, so the next tick tries again.
        Log(IDS_LOG_NOT_DELIVERED);
        return true;
    }
    if (StatusOf(slot) != Status::Partial)
        return false;
    // Each response carries only its own rows, so the next piece starts empty.
    slot.results = {};
    slot.state = SlotState::ToSend;
    return true;
}

void CXltrReq::OnAgentReply(WORD status, WORD tag, HGLOBAL block) {
    MibReply reply(block);
    // The tag alone is not enough: a slot that no longer waits must not take a late reply.
    const auto slot = std::ranges::find_if(m_slots, [&](const Slot& each) {
        return each.state == SlotState::Waiting && each.agentTag == tag;
    });
    if (slot == m_slots.end())
        return Log(IDS_LOG_UNKNOWN_REPLY);
    // The communities are kept out of the log. The status holds two values, logged low byte first.
    Log(IDS_LOG_REPLY, tag, slot->target.address, kWithheld, kWithheld, LOBYTE(status),
        HIBYTE(status));
    TakeReply(*slot, reply);
}

}  // namespace marquent::probewatch
