// From a datagram to the values in its request's block.
#include "translator/value_fields.h"
#include "translator/work_area.h"

namespace marquent::xltr {
namespace {

using snmp::ErrorStatus;

// The trap layout keeps the binding that the agent named in its error.
void NoteErrorIndex(OpenRequest& request, const snmp::Message& answer) {
    if (request.Header().layout == BlockLayout::Trap)
        request.Header().errorIndex =
            static_cast<BYTE>(std::clamp(answer.errorIndex, 0, UINT8_MAX));
}

bool IsEndOfView(const OpenRequest& request, const XLTRPENDING& slot, const snmp::Message& answer) {
    return answer.errorStatus == ErrorStatus::NoSuchName && slot.walk &&
           !IsPackedWalk(request.Kind()) && answer.errorIndex >= 1 &&
           static_cast<size_t>(answer.errorIndex) <= slot.sent.bindings.size();
}

XltrStatus TakeAgentError(OpenRequest& request, const XLTRPENDING& slot,
                          const snmp::Message& answer) {
    // This is how a version-1 agent says that its last table has ended.
    if (answer.errorStatus == ErrorStatus::NoSuchName && slot.walk && slot.walk->rowCount > 0)
        return XltrStatus::Ok;
    NoteErrorIndex(request, answer);

    // Any other number could add up to a status with a meaning of its own, success among them.
    if (answer.errorStatus < ErrorStatus::TooBig || answer.errorStatus > ErrorStatus::GenErr)
        return XltrStatus::GenErr;
    return static_cast<XltrStatus>(static_cast<int>(XltrStatus::AgentError) +
                                   static_cast<int>(answer.errorStatus));
}

bool SameValue(const snmp::Value& sent, const snmp::Value& answered) {
    if (sent.GetTag() != answered.GetTag())
        return false;
    return sent.IsNumeric() ? sent.Number() == answered.Number()
                            : std::ranges::equal(sent.Bytes(), answered.Bytes());
}

// An agent that answers noError carries the request's bindings back. One that names other objects,
// or gives other values (NULL, 0 or -1 are seen), has not said that it made the change.
XltrStatus CheckSetAnswer(const snmp::Message& sent, const snmp::Message& answer) {
    for (size_t i = 0; i < sent.bindings.size(); ++i) {
        if (answer.bindings[i].name != sent.bindings[i].name ||
            !SameValue(sent.bindings[i].value, answer.bindings[i].value))
            return XltrStatus::WrongObject;
    }
    return XltrStatus::Ok;
}

XltrStatus StoreGetValue(const OpenRequest& request, const TemplateObject& object,
                         const snmp::Oid& asked, const snmp::VarBind& binding) {
    size_t columnLength = 0;
    const XltrStatus status = CheckBinding(request, object, binding, columnLength);
    if (status == XltrStatus::WrongObject && binding.name.size() != asked.size())
        return XltrStatus::WrongInstance;
    if (Failed(status))
        return status;
    if (binding.name != asked)
        return XltrStatus::WrongInstance;
    return StoreValue(object, binding.value, request.Values());
}

XltrStatus StoreGetAnswer(const OpenRequest& request, const XLTRPENDING& slot,
                          const snmp::Message& answer) {
    XltrStatus status = XltrStatus::Ok;
    for (size_t i = 0; i < answer.bindings.size() && !Failed(status); ++i)
        status = StoreGetValue(request, request.Objects()[i], slot.sent.bindings[i].name,
                               answer.bindings[i]);
    return status;
}

// Nothing if the request goes on with another step; else the status with which it ends.
std::optional<XltrStatus> TakeAnswer(OpenRequest& request, XLTRPENDING& slot,
                                     const snmp::Message& answer) {
    XltrStatus status = request.Resolve();
    if (Failed(status))
        return status;
    if (IsEndOfView(request, slot, answer))
        return TakeEndOfView(request, slot, static_cast<size_t>(answer.errorIndex));
    if (answer.errorStatus != ErrorStatus::NoError)
        return TakeAgentError(request, slot, answer);
    if (answer.bindings.size() != slot.sent.bindings.size())
        return XltrStatus::WrongInstance;
    if (request.Kind() == RequestKind::Set)
        return CheckSetAnswer(slot.sent, answer);

    status = request.FindObjects();
    if (!Failed(status))
        status = request.ProvideValueArea();
    if (Failed(status))
        return status;
    const size_t ended = slot.walk ? std::ranges::count(slot.walk->ended, true) : 0;
    if (request.Objects().size() != answer.bindings.size() + ended)
        return XltrStatus::NotAnObject;
    if (slot.walk)
        return TakeWalkAnswer(request, slot, answer);
    return request.Kind() == RequestKind::GetNext ? StoreSelfDescribing(request, answer)
                                                  : StoreGetAnswer(request, slot, answer);
}

// Answers are matched by id and not by sender: a router may answer from another of its addresses.
// The slot of the request that an answer's id names, whose block `request` then holds. Null if
// there is none, or if its requester has let the block go.
XLTRPENDING* Match(XLTRWORKAREA& work, DWORD requestId, std::optional<OpenRequest>& request) {
    XLTRPENDING* slot = work.pending.FindRequestId(requestId);
    request.emplace(slot ? slot->block : HGLOBAL{}, work.templates);
    if (slot && *request && PendingKey(request->Header()) == slot->key)
        return slot;
    if (slot)
        slot->Free();
    ++work.counters.unmatchedAnswers;
    return nullptr;
}

void vOnGetResponse(XLTRWORKAREA& work, const snmp::Message& answer) {
    std::optional<OpenRequest> matched;
    XLTRPENDING* slot = Match(work, answer.requestId, matched);
    if (!slot)
        return;
    OpenRequest& request = *matched;
    if (const std::optional<XltrStatus> end = TakeAnswer(request, *slot, answer))
        iFinishWithError(request, *slot, *end);
    else if (const XltrStatus status = iSendWalkStep(work, request, *slot); Failed(status))
        iFinishWithError(request, *slot, status);
}

}  // namespace

XltrStatus CheckBinding(const OpenRequest& request, const TemplateObject& object,
                        const snmp::VarBind& binding, size_t& columnLength) {
    if (!HasTagFor(object.field->type, binding.value))
        return XltrStatus::WrongTag;
    snmp::Oid column;
    if (const XltrStatus status = request.AppendOid(*object.field, column); Failed(status))
        return status;
    columnLength = column.size();
    if (binding.name.size() < column.size())
        return XltrStatus::OidTooShort;
    return binding.name.StartsWith(column) ? XltrStatus::Ok : XltrStatus::WrongObject;
}

void vOnCutDatagram(XLTRWORKAREA& work, ConstBytes start) {
    const std::optional<snmp::Message> header = snmp::DecodeStart(start);
    if (!header || header->type != snmp::PduType::GetResponse) {
        ++work.counters.badMessages;
        return;
    }
    std::optional<OpenRequest> request;
    if (XLTRPENDING* slot = Match(work, header->requestId, request)) {
        std::ignore = request->Resolve();
        iFinishWithError(*request, *slot, XltrStatus::TooBig);
    }
}

void vDecodePacket(XLTRWORKAREA& work, ConstBytes datagram, const NETADDRESS& source) {
    if (!snmp::Decode(datagram, work.received))
        return;
    if (work.received.type == snmp::PduType::GetResponse)
        vOnGetResponse(work, work.received);
    else if (work.received.type != snmp::PduType::Trap)
        ++work.counters.badMessages;
    else if (work.trapsOn)
        iOnTrapPdu(work, work.received, source);
}

}  // namespace marquent::xltr
