#pragma once

#include "hubscan/identity_cache.h"
#include "hubscan/walk_node.h"

namespace marquent::hubscan {

// A flat network: the segments that no switch separates. The module at its address is listed for
// it. The other modules in that one's tables are only marked as visited, and the switches walked.
class CFlatnet final : public CWalkParent {
public:
    CFlatnet(const Origin& origin, const NETADDRESS& address);

    void iOnNmmType(NmmType type);
    void OnTopoTable(const MibReplyView& reply) override;
    void OnChassisAttachment(const MibReplyView& reply);
    void OnBrioEnetTable(const MibReplyView& reply);
    void OnCairnEnetTable(const MibReplyView& reply);

private:
    void TraceStart(bool primary) const;
    bool AskForAttachment(std::span<const MultiSegmentRow> rows);
    template <class Rows>
    void WalkSwitches(const Rows& rows, DWORD segmentId);

    NodeList m_switches;  // and ring modules
    bool m_hasCairnTableToo = false;
    DWORD m_segmentId = 0;
    BYTE m_chassisSlot = 0;  // 0 until the attachment has been asked for
};

}  // namespace marquent::hubscan
