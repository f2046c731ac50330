#include "hubscan/ring.h"

#include "hubscan/fan_out.h"
#include "hubscan/table_trace.h"

namespace marquent::hubscan {

std::string CRingNode::Whereabouts() const {
    return AddressText() + " UpStream Addr " + vNetAddrToText(m_parent.Address());
}

bool CRingNode::bSendRingTable(NmmType type) {
    switch (type) {
    case NmmType::BrioRing:
        return AskOrReport(Action::BrioRingTable);
    case NmmType::CairnRing:
        return AskOrReport(Action::CairnRingTable);
    case NmmType::CairnRingV2:
        return AskOrReport(Action::CairnRingTableV2);
    default:
        m_walk.vReportError(error::kBadNmmType, &m_address, static_cast<int>(type));
        return false;
    }
}

template <class Row>
std::vector<Row> CRingNode::MasterRows(const MibReplyView& reply) const {
    return RowsWhere(reply.RowsAs<Row>(), [&](const Row& row) {
        if constexpr (NamesItsNmm<Row>)
            return row.role == kMasterRole && row.nmm == m_address;
        else
            return row.role == kMasterRole;
    });
}

template <class Row>
bool CRingNode::QueryAll(const std::vector<Row>& rows) {
    bool waiting = false;
    for (const Row& row : rows)
        waiting |= m_walk.bQuerySysObjectId(row.address);
    return waiting;
}

template <class Row>
void CRingNode::WalkSwitches(const MibReplyView& reply) {
    TraceRingTable(m_walk, reply);
    const std::vector<Row> masters = MasterRows<Row>(reply);
    if (QueryAll(masters))
        return m_walk.Defer(reply);
    for (const Row& row : masters) {
        if (m_walk.IsAgentAddress(row.address) && m_walk.iAddVisited(row.address) &&
            m_walk.Identities().SwitchKindAt(row.address) == SwitchKind::Vandrel)
            m_children.Add(std::make_unique<CRingSwitch>(m_walk, *this, row.address, 0));
    }
}

void CRingNode::OnAuxTable(const MibReplyView& reply) {
    WalkSwitches<BrioRingRow>(reply);
}

void CRingNode::OnRingTable(const MibReplyView& reply) {
    WalkSwitches<CairnRingRow>(reply);
}

void CRingNode::OnRingTableV2(const MibReplyView& reply) {
    WalkSwitches<CairnRingV2Row>(reply);
}

CRingNmm::CRingNmm(Walk& walk, const CWalkNode& parent, const NETADDRESS& address, Listed listed)
    : CRingNode(walk, parent, address) {
    const bool isNew = listed == Listed::NotYet;
    WriteTrace(TraceGroup::Rings,
               "\nFlatnet: " + Whereabouts() + (isNew ? " new addr " : " already found") + "\n");
    if (isNew) {
        m_walk.List(address);
        m_walk.ShowProgressIfAttachedToSeed(address);
    }
    if (const std::optional<NmmType> type = m_walk.Identities().NmmTypeAt(address))
        bSendRingTable(*type);
}

CRingSwitch::CRingSwitch(Walk& walk, const CWalkNode& parent, const NETADDRESS& address,
                         WORD bridgeGroup)
    : CRingNode(walk, parent, address), m_bridgeGroup(bridgeGroup) {
    WriteTrace(TraceGroup::Rings, label::kSwitch + label::kVandrel + Whereabouts() + "\n");
    TraceBridgeGroup();
    bSendRingTable(NmmType::CairnRingV2);
}

void CRingSwitch::TraceBridgeGroup() const {
    WriteTrace(TraceGroup::Rings, label::kBridgeGroup + std::to_string(m_bridgeGroup) + "\n");
}

void CRingSwitch::FindBridgeGroup(std::span<const CairnRingV2Row> rows) {
    const CairnRingV2Row* uplink = FindRow(rows, [this](const CairnRingV2Row& row) {
        return row.nmm == m_address && row.address == m_parent.Address();
    });
    if (uplink)
        m_bridgeGroup = LOWORD(uplink->bridgeGroup);
    TraceBridgeGroup();
}

void CRingSwitch::OnRingTableV2(const MibReplyView& reply) {
    TraceRingTable(m_walk, reply);
    if (m_bridgeGroup == 0)
        FindBridgeGroup(reply.RowsAs<CairnRingV2Row>());
    const auto rows =
        RowsWhere(MasterRows<CairnRingV2Row>(reply), [this](const CairnRingV2Row& row) {
            return m_bridgeGroup == 0 || row.bridgeGroup == m_bridgeGroup;
        });
    if (QueryAll(rows))
        return m_walk.Defer(reply);

    const IdentityCache& identities = m_walk.Identities();
    PortClaim ports(m_walk);
    for (const CairnRingV2Row& row : rows) {
        if (!ports.Visit(PortOf(row), row.address))
            continue;
        if (identities.SwitchKindAt(row.address) == SwitchKind::Vandrel) {
            m_children.Add(
                std::make_unique<CRingSwitch>(m_walk, *this, row.address, m_bridgeGroup));
        } else if (identities.NmmTypeAt(row.address) && ports.Claim(PortOf(row), row.address)) {
            m_children.Add(
                std::make_unique<CRingNmm>(m_walk, *this, row.address, CRingNmm::Listed::NotYet));
        }
    }
}

}  // namespace marquent::hubscan
