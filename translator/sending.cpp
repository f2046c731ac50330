// From a submitted block to a message on its way.
#include "host/tarsik/tarsik.h"
#include "platform/system/text.h"
#include "translator/index_fields.h"
#include "translator/value_fields.h"
#include "translator/work_area.h"

namespace marquent::xltr {
namespace {

using snmp::PduType;

enum class Step { First, Later };

std::optional<PduType> PduTypeOf(RequestKind kind) {
    if (kind == RequestKind::Get)
        return PduType::GetRequest;
    if (kind == RequestKind::Set)
        return PduType::SetRequest;
    if (kind == RequestKind::SendTrap)
        return PduType::Trap;
    if (kind == RequestKind::GetNext || IsWalk(kind))
        return PduType::GetNextRequest;
    return std::nullopt;
}

// GetNext on the result gives the first row at or after the instance.
void LowerByOne(snmp::Oid& instance) {
    if (instance.empty())
        return;
    if (const size_t last = instance.size() - 1; instance[last] != 0)
        --instance[last];
    else
        instance.Truncate(last);
}

XltrStatus ColumnInstance(const OpenRequest& request, const TemplateObject& column, Step step,
                          snmp::Oid& instance) {
    if (step == Step::Later || !IsRangeWalk(request.Kind()))
        return BuildInstance(request, column, instance);
    XltrStatus status = CheckRange(request, column);
    if (!Failed(status))
        status = BuildInstance(request, column, instance);
    LowerByOne(instance);
    return status;
}

// A walk leaves out the objects that have ended.
XltrStatus BuildNames(const OpenRequest& request, Step step, const std::vector<bool>& ended,
                      snmp::Message& message) {
    message.bindings.clear();
    snmp::Oid rowInstance;
    snmp::Oid name;
    for (size_t i = 0; i < request.Objects().size(); ++i) {
        const TemplateObject& object = request.Objects()[i];
        name.Clear();
        XltrStatus status = request.AppendOid(*object.field, name);
        if (!Failed(status) && object.IsColumn())
            status = ColumnInstance(request, object, step, rowInstance);
        if (Failed(status))
            return status;
        if (object.field->kind == DescriptorKind::Scalar)
            name.Append(0);
        else
            name.Append(rowInstance);
        if (name.size() > snmp::Oid::kMaxLength)
            return XltrStatus::OidTooLong;
        if (i >= ended.size() || !ended[i])
            message.bindings.push_back({.name = name});
    }
    return XltrStatus::Ok;
}

XltrStatus BuildValues(const OpenRequest& request, snmp::Message& message) {
    for (size_t i = 0; i < message.bindings.size(); ++i) {
        const XltrStatus status =
            LoadValue(request, request.Objects()[i], message.bindings[i].value);
        if (Failed(status))
            return status;
    }
    return XltrStatus::Ok;
}

XltrStatus BuildTrapHeader(const OpenRequest& request, snmp::Message& message) {
    const TrapRecord* record = ViewAs<TrapRecord>(request.DataBlock());
    if (!record || !AppendShortIds(request.DataBlock().subspan(sizeof(TrapRecord)),
                                   record->enterpriseLength, message.trap.enterprise))
        return XltrStatus::NoPdu;
    message.community = TextOf(record->community);
    message.trap.agentAddress = record->agent.Ip().bytes;
    message.trap.generic = static_cast<int32_t>(record->genericTrap);
    message.trap.specific = static_cast<int32_t>(record->specificTrap);
    message.trap.timeStamp = record->time;
    return XltrStatus::Ok;
}

XltrStatus StartWalk(OpenRequest& request, XLTRPENDING& slot) {
    const FieldDescriptor* count = request.Template().RowCountField();
    if (!count)
        return XltrStatus::NoRowCount;
    // Rows or records of no size would never fill the block.
    if (count->rowSize == 0 || (IsPackedWalk(request.Kind()) && count->stride == 0))
        return XltrStatus::BadValueType;
    slot.walk = WalkContinuation{.rowSize = count->rowSize, .stride = count->stride};
    return request.ProvideValueArea();
}

XltrStatus iDecodeRequest(XLTRWORKAREA& work, OpenRequest& request, XLTRPENDING*& slot) {
    if (work.pending.FindKey(PendingKey(request.Header())))
        return XltrStatus::DuplicateKey;
    slot = work.pending.FindFree();
    if (!slot)
        return XltrStatus::PendingTableFull;
    if (const XltrStatus status = request.Resolve(); Failed(status))
        return status;
    if (request.Header().layout == BlockLayout::Trap)
        request.Header().errorIndex = 0;
    if (request.BindingCount() == 0 && request.Kind() != RequestKind::SendTrap)
        return XltrStatus::NoBindings;
    // The answer would rewrite a template that other requests use.
    if (request.Kind() == RequestKind::GetNext && request.HasSharedTemplate())
        return XltrStatus::NoTemplate;
    return XltrStatus::Ok;
}

XltrStatus iBuildPdu(OpenRequest& request, XLTRPENDING& slot) {
    const RequestKind kind = request.Kind();
    const std::optional<PduType> type = PduTypeOf(kind);
    if (!type)
        return XltrStatus::BadRequestKind;
    snmp::Message& message = slot.sent = snmp::Message{*type, std::string(request.Community())};

    XltrStatus status = IsWalk(kind) ? StartWalk(request, slot) : XltrStatus::Ok;
    if (!Failed(status) && kind == RequestKind::SendTrap)
        status = BuildTrapHeader(request, message);
    if (!Failed(status))
        status = request.FindObjects();
    if (!Failed(status) && request.Objects().size() != request.BindingCount())
        status = XltrStatus::BindFailed;
    if (!Failed(status) && IsWalk(kind))
        request.ClearHoles();  // each block of a walk says which rows it holds without a value
    if (!Failed(status))
        status = BuildNames(request, Step::First, {}, message);
    if (!Failed(status) && (kind == RequestKind::Set || kind == RequestKind::SendTrap))
        status = BuildValues(request, message);
    return status;
}

XltrStatus SendTrap(XLTRWORKAREA& work, const OpenRequest& request, const snmp::Message& trap) {
    const ConstBytes packet = snmp::Encode(trap, work.packetBuffer);
    if (packet.empty())
        return XltrStatus::EncodeFailed;
    return work.transports.SendTrap(request.Header().target, packet) ? XltrStatus::Ok
                                                                     : XltrStatus::SendRefused;
}

}  // namespace

void iProcessSubmit(XLTRWORKAREA& work, OpenRequest& request) {
    XLTRPENDING* slot = nullptr;
    XltrStatus status = iDecodeRequest(work, request, slot);
    if (Failed(status))
        return iFinishRequest(request, status);

    const bool isTrap = request.Kind() == RequestKind::SendTrap;
    status = iBuildPdu(request, *slot);
    if (isTrap)
        return iFinishTrapSend(request,
                               Failed(status) ? status : SendTrap(work, request, slot->sent));

    slot->block = request.Handle();
    slot->key = PendingKey(request.Header());
    if (!Failed(status))
        status = SendPending(work, request, *slot);
    if (Failed(status))
        iFinishWithError(request, *slot, status);
}

XltrStatus BuildWalkStep(const OpenRequest& request, const WalkContinuation& walk,
                         snmp::Message& message) {
    return BuildNames(request, walk.answered ? Step::Later : Step::First, walk.ended, message);
}

XltrStatus iSendWalkStep(XLTRWORKAREA& work, OpenRequest& request, XLTRPENDING& slot) {
    slot.walk->repeated = false;
    return SendPending(work, request, slot);
}

XltrStatus SendPending(XLTRWORKAREA& work, OpenRequest& request, XLTRPENDING& slot) {
    slot.sent.requestId = dwGetRequestId();
    const ConstBytes packet = snmp::Encode(slot.sent, work.packetBuffer);
    if (packet.empty())
        return XltrStatus::EncodeFailed;
    XLTRREQUEST& header = request.Header();
    if (!work.transports.Send(header, slot.sent.requestId, packet))
        return XltrStatus::SendRefused;
    slot.ticks = work.transports.TicksFor(header);
    return XltrStatus::Ok;
}

}  // namespace marquent::xltr
