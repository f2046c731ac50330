// Whole tables in the trace: a title, and a numbered line for each row.
#pragma once

#include "hubscan/walk.h"

namespace marquent::hubscan {

// The trace group is that of the table's own walk.
void TraceBrioEnetTable(const Walk& walk, const MibReplyView& reply);
void TraceCairnEnetTable(const Walk& walk, const MibReplyView& reply);
void TraceSwitchList(const Walk& walk, const MibReplyView& reply);
void TraceDomainPorts(const Walk& walk, const MibReplyView& reply);
void TraceIfExtnTable(const Walk& walk, const MibReplyView& reply);
void TraceVlanTable(const Walk& walk, const MibReplyView& reply);
void TraceRingTable(const Walk& walk, const MibReplyView& reply);  // of any of the three kinds

// Every family reads this one.
void TraceMultiSegmentTable(const Walk& walk, const MibReplyView& reply, const std::string& family,
                            DWORD segmentId, TraceGroup group = TraceGroup::Walk);

}  // namespace marquent::hubscan
