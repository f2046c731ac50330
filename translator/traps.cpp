// Received traps: each becomes a block for the translator's owner, decoded through the template
// that the owner registered for it.
#include "host/objhelp/discard.h"
#include "host/tarsik/tarsik.h"
#include "platform/system/clock.h"
#include "platform/system/text.h"
#include "translator/index_fields.h"
#include "translator/value_fields.h"
#include "translator/work_area.h"

namespace marquent::xltr {
namespace {

constexpr WORD kReceivedTrapTemplateId = 0x1140;

bool LeadsTo(HGLOBAL identifier, const snmp::Oid& enterprise) {
    snmp::Oid registered;
    // The registered identifier has to be a prefix: 1.3.6.1.4.1.500 also covers 1.3.6.1.4.1.500.2.
    // Only the low words of the trap's ids are compared, so an id of 70000 matches a registered
    // 4464.
    return AppendCountedOid(LockedBlock(identifier).Data(), registered) &&
           std::ranges::equal(registered, enterprise.First(registered.size()), {}, {}, LOWORD);
}

// The last entry whose identifier leads to the trap's is the only one that counts.
TrapCode iFindTrapRegistration(const LockedBlock& table, const snmp::TrapHeader& trap) {
    const bool specific = trap.generic == snmp::kEnterpriseSpecific;
    // Generic traps are looked up under the identifier of the MIB-II snmp group, with the generic
    // number as their code: a linkDown is code 2 under 1.3.6.1.2.1.11.
    const snmp::Oid enterprise = specific ? trap.enterprise : snmp::Oid{1, 3, 6, 1, 2, 1, 11};
    const int32_t code = specific ? trap.specific : trap.generic;

    // The table is a WORD count with the entries right behind it. Without a table the count is
    // taken as 0, and no registration is found.
    const auto* count = table.As<Unaligned<WORD>>();
    const auto entries = table.Array<TrapRegistration>(sizeof(WORD), count ? WORD{*count} : 0);
    const auto entry = std::find_if(entries.rbegin(), entries.rend(), [&](const auto& each) {
        return LeadsTo(each.enterprise, enterprise);
    });
    if (entry == entries.rend())
        return {};
    const LockedBlock codes(entry->codes);
    for (const TrapCode& each : codes.Array<TrapCode>(0, entry->codeCount)) {
        // The first entry with this code decides. If it lacks its template or its id, the trap
        // counts as unregistered, and the search does not go on.
        if (each.code == code)
            return each.serviceTemplate && each.registrationId ? each : TrapCode{};
    }
    return {};
}

size_t RecordSize(const snmp::Message& trap) {
    // The enterprise's ids follow the fixed record as WORDs, so 9 ids add 18 bytes. MakeBlock and
    // StoreBindings both rely on this size, one to reserve the place and the other to find the
    // values behind it.
    return sizeof(TrapRecord) + trap.trap.enterprise.size() * sizeof(WORD);
}

void WriteRecord(const snmp::Message& trap, const NETADDRESS& source, Bytes place) {
    TrapRecord& record = *ViewAs<TrapRecord>(place);
    record.size = static_cast<WORD>(RecordSize(trap));
    // A trap message has room only for an IP agent address, so over IPX the datagram's sender
    // stands in for it. Over IP the address in the message is used, not the sender's.
    record.agent =
        source.kind == NetAddrKind::Ipx ? source : NETADDRESS::FromBytes(trap.trap.agentAddress);
    record.genericTrap = trap.trap.generic;
    record.specificTrap = trap.trap.specific;
    record.time = static_cast<DWORD>(WallTime());
    CopyText(record.community, trap.community);
    record.enterpriseLength = static_cast<WORD>(trap.trap.enterprise.size());
    WriteShortIds(trap.trap.enterprise, place.subspan(sizeof record));
}

// The empty handle if there is no memory.
HGLOBAL MakeBlock(HWND owner, const TrapCode& registration, const snmp::Message& trap,
                  const NETADDRESS& source) {
    const LockedBlock templateLock(registration.serviceTemplate);
    const MibTemplate layout(templateLock.Data());
    // Room for the record comes first, then the width of each object field, but only for
    // enterprise-specific traps, as StoreBindings decodes no values for the others.
    size_t capacity = RecordSize(trap);
    for (const FieldDescriptor& field : layout.Descriptors()) {
        if (field.IsObject() && trap.trap.generic == snmp::kEnterpriseSpecific)
            capacity += field.width;
    }
    // valueCapacity is a WORD, so the capacity must not exceed 65535.
    capacity = std::min<size_t>(capacity, UINT16_MAX);

    const size_t recordOffset = kTrapDataOffset + layout.PrefixSize();
    const LockedBlock block(hTrackAlloc(kSharedBlock, recordOffset + capacity));
    if (!block)
        return {};
    *block.As<XLTRREQUEST>() = {.layout = BlockLayout::Trap,
                                .requester = owner,
                                .templateId = kReceivedTrapTemplateId,
                                .templateHandle = registration.serviceTemplate,
                                .templateReference = registration.registrationId,
                                .hasData = 1,
                                .valueCapacity = static_cast<WORD>(capacity),
                                .prefixSize = static_cast<WORD>(layout.PrefixSize())};
    WriteRecord(trap, source, block.Data().subspan(recordOffset));
    return block.Handle();
}

XltrStatus StoreBinding(const OpenRequest& block, const TemplateObject& object,
                        const snmp::VarBind& binding, NetAddrKind transport, Bytes values) {
    size_t columnLength = 0;
    // CheckBinding sets columnLength, the number of leading ids that name the column. For
    // 1.3.6.1.2.1.2.2.1.10.3 and a length of 10, the index to decode is the single id 3.
    XltrStatus status = CheckBinding(block, object, binding, columnLength);
    if (!Failed(status) && object.IsColumn())
        status = iDecodeIndex(block, object, binding.name.Ids().subspan(columnLength), transport);
    if (Failed(status))
        return status;
    const FieldType type = object.field->type;
    if (type == FieldType::ImpliedOctets)
        return XltrStatus::BadValueType;
    return StoreValueAs(type == FieldType::OctetAddress ? FieldType::Address : type, object,
                        binding.value, values);
}

XltrStatus StoreBindings(OpenRequest& block, const snmp::Message& trap, NetAddrKind transport) {
    // A trap without a registration has no template to decode by; its owner gets the bare record
    // with the status Ok.
    if (!block.Header().templateHandle)
        return XltrStatus::Ok;
    XltrStatus status = block.Resolve();
    if (!Failed(status) && block.Kind() == RequestKind::Walk)
        status = XltrStatus::BadRequestKind;
    if (Failed(status) || trap.trap.generic != snmp::kEnterpriseSpecific)
        return status;

    status = block.FindObjects();
    // The values start right behind the record that WriteRecord has stored, so both must measure
    // it with RecordSize.
    const Bytes values = SliceFrom(block.Values(), RecordSize(trap));
    // Bindings are matched to the template's objects by position, and the first failure ends the
    // loop. With 3 objects, a fourth binding gives NotAnObject, while only 2 bindings give
    // WrongInstance further down.
    for (size_t i = 0; i < trap.bindings.size() && !Failed(status); ++i) {
        status = i < block.Objects().size()
                     ? StoreBinding(block, block.Objects()[i], trap.bindings[i], transport, values)
                     : XltrStatus::NotAnObject;
    }
    const bool incomplete = !Failed(status) && trap.bindings.size() < block.Objects().size();
    return incomplete ? XltrStatus::WrongInstance : status;
}

void iFinishTrap(OpenRequest& block, XltrStatus status) {
    block.Header().status = status;
    // The owner is read while the block is still open, since Close gives it up. The block is
    // posted whatever the status, so the owner also learns of traps that could not be decoded.
    const HWND owner = block.Header().requester;
    PostRequestBlock(owner, WM_XLTR_TRAP, 0, block.Close());
}

}  // namespace

void iOnTrapPdu(XLTRWORKAREA& work, const snmp::Message& trap, const NETADDRESS& source) {
    const TrapCode registration = iFindTrapRegistration(work.trapRegistrations, trap.trap);
    // An empty registration still produces a block. Only when no block can be made or opened is
    // the trap dropped without a message.
    OpenRequest block(MakeBlock(work.owner, registration, trap, source), work.templates);
    if (block)
        iFinishTrap(block, StoreBindings(block, trap, source.kind));
}

}  // namespace marquent::xltr
