#include "hubscan/flatnet.h"

#include "hubscan/fan_out.h"
#include "hubscan/ring.h"
#include "hubscan/table_trace.h"

namespace marquent::hubscan {
namespace {

std::string FamilyOf(NmmType type) {
    switch (type) {
    case NmmType::BrioEnet:
        return label::kBrioEnet;
    case NmmType::CairnEnet:
        return label::kCairnEnet;
    case NmmType::CairnMultiSegment:
        return label::kCairnMultiSegment;
    case NmmType::BrioRing:
        return label::kBrioRing;
    case NmmType::CairnRing:
        return label::kCairnRing;
    case NmmType::MultiSegmentAndCairn:
        return "MS & Cairn";
    case NmmType::CairnRingV2:
        return label::kCairnRingV2;
    default:
        return "Unknown";
    }
}

// How a multi-segment hub names one of its backplane segments to its neighbours.
constexpr DWORD BackplaneSegmentId(DWORD slot, DWORD attachment) {
    return (600 + slot) * 1000 + attachment;
}

}  // namespace

CFlatnet::CFlatnet(const Origin& origin, const NETADDRESS& address) : CWalkParent(origin, address) {
    const bool primary = origin.parent == nullptr;
    TraceStart(primary);
    if (m_walk.IsListed(address) || m_walk.IsFilteredOut(address))
        return;
    if (primary)
        m_walk.ShowProgress(address);
    else
        m_walk.ShowProgressIfAttachedToSeed(address);

    if (const std::optional<NmmType> type = m_walk.Identities().NmmTypeAt(address))
        iOnNmmType(*type);
    else
        Ask(Action::SysObjectId);
}

void CFlatnet::TraceStart(bool primary) const {
    if (!m_walk.GetTrace().Wants(TraceGroup::Walk))
        return;
    WriteTrace(TraceGroup::Walk,
               "\nFlatnet: " + Whereabouts() + " Primary = " + (primary ? "1" : "0") +
                   " Query = 1" + (m_walk.IsListed(m_address) ? " already found" : " new addr ") +
                   (m_walk.IsOtherSubnet(m_address) ? " belongs to other subnet" : "") + "\n");
}

void CFlatnet::iOnNmmType(NmmType type) {
    WriteTrace(TraceGroup::NmmTypes, "  TopoNmmType: " + FamilyOf(type) + "\n");
    m_walk.List(m_address);
    m_hasCairnTableToo = type == NmmType::MultiSegmentAndCairn;
    switch (type) {
    case NmmType::BrioEnet:
        AskOrReport(Action::BrioEnetTable);
        break;
    case NmmType::CairnEnet:
        AskOrReport(Action::CairnEnetTable);
        break;
    case NmmType::CairnMultiSegment:
    case NmmType::MultiSegmentAndCairn:
        AskOrReport(Action::MultiSegmentTable);
        break;
    case NmmType::BrioRing:
    case NmmType::CairnRing:
    case NmmType::CairnRingV2:
        m_switches.Add(
            std::make_unique<CRingNmm>(m_walk, *this, m_address, CRingNmm::Listed::Already));
        break;
    default:
        m_walk.vReportError(error::kBadNmmType, &m_address, static_cast<int>(type));
    }
}

// Each address is new only once, so no switch gets a second node.
template <class Rows>
void CFlatnet::WalkSwitches(const Rows& rows, DWORD segmentId) {
    for (const auto& row : rows) {
        if (!m_walk.IsAgentAddress(row.address) || !m_walk.iAddVisited(row.address))
            continue;
        const SwitchKind kind = m_walk.iSwitchKind(row.chassisType, row.address);
        if (NodePtr node = MakeSwitch(kind, {m_walk, this, m_address, segmentId}, row.address))
            m_switches.Add(std::move(node));
    }
}

// A switch may reach several segments of this hub. The attachment of the module's own port tells
// which of them is this flat network.
bool CFlatnet::AskForAttachment(std::span<const MultiSegmentRow> rows) {
    const MultiSegmentRow* own = FindRow(rows, [&](const MultiSegmentRow& row) {
        return row.slot != 0 && row.port != 0 && row.address == m_address;
    });
    if (m_chassisSlot != 0 || !own)
        return false;
    m_chassisSlot = own->slot;
    return Ask(Action::ChassisAttachment, PortOf(*own));
}

void CFlatnet::OnChassisAttachment(const MibReplyView& reply) {
    const auto* attachment = ViewAs<Unaligned<WORD>>(reply.ValueArea());
    if (attachment && *attachment != 0)
        m_segmentId = BackplaneSegmentId(m_chassisSlot, *attachment);
}

void CFlatnet::OnTopoTable(const MibReplyView& reply) {
    TraceMultiSegmentTable(m_walk, reply, "Enet Hub", m_segmentId);
    const auto rows = reply.RowsAs<MultiSegmentRow>();
    const bool attachmentAsked = AskForAttachment(rows);
    if (m_walk.QueryOpenRows(rows) || attachmentAsked)
        return m_walk.Defer(reply);
    WalkSwitches(rows, m_segmentId);
    if (m_hasCairnTableToo)
        Ask(Action::CairnEnetTable);
}

void CFlatnet::OnBrioEnetTable(const MibReplyView& reply) {
    const auto rows = reply.RowsAs<BrioEnetRow>();
    if (rows.empty())
        return;
    TraceBrioEnetTable(m_walk, reply);
    if (m_walk.QueryOpenRows(rows))
        return m_walk.Defer(reply);
    WalkSwitches(rows, 0);
}

// The table also holds what the hub's other modules see. The upstream switch needs no filtering:
// it has been visited.
void CFlatnet::OnCairnEnetTable(const MibReplyView& reply) {
    TraceCairnEnetTable(m_walk, reply);
    const auto rows = RowsWhere(reply.RowsAs<CairnEnetRow>(),
                                [&](const CairnEnetRow& row) { return row.nmm == m_address; });
    if (m_walk.QueryOpenRows(rows))
        return m_walk.Defer(reply);
    WalkSwitches(rows, 0);
}

}  // namespace marquent::hubscan
