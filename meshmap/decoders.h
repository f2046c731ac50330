// From the rows of replies to our own. The families of agents name the same column alike but not
// the same, so a column is known by a part of its name.
#pragma once

#include "host/objhelp/reply.h"
#include "meshmap/nmm_list.h"

namespace marquent::meshmap {

// What the seed says about itself; 0 for what it was not asked.
struct BasicInfo {
    MacAddress mac;
    WORD slot = 0;
    BYTE chassisCode = 0;
    BYTE backplaneCode = 0;
    DWORD ringNumber = 0;
    WORD ringSpeed = 0;
};

struct BoxInfo {
    ShortOid chassisType;
    std::string serialNumber;
    WORD slot = 0;
};

BasicInfo DecodeBasicInfo(const MibRow& row);
BoxInfo DecodeBoxInfo(const MibRow& row);
WORD DecodeIfIndex(const MibRow& row);
ShortOid DecodeSysObjectId(const MibRow& row);
MacAddress DecodePrimaryAddress(const MibRow& row);

// That of the board group; 1 if the table has no row for it.
BYTE DecodeEncodeFactor(std::span<const MibRow> groups);

NodeRow DecodeNodeRow(const MibRow& row);
ComponentRow DecodeComponentRow(const MibRow& row);
AttachmentRow DecodeAttachmentRow(const MibRow& row);

// Nothing unless the row holds an IP or IPX address.
std::optional<HostRow> DecodeHostRow(const MibRow& row);

// Nothing for a station that has left the ring, or is on another ring than the seed's interface.
std::optional<StationRow> DecodeStationRow(const MibRow& row, WORD repSlot, WORD repIfIndex);

// Appends the rows that the decoder accepts, up to the limit of a table.
template <class Row, class Decoder>
void AppendRows(const MibReplyView& reply, std::vector<Row>& table, Decoder decode) {
    for (const MibRow& source : reply.Rows()) {
        const std::optional<Row> row = decode(source);
        if (row && table.size() < kMaxTableRows)
            table.push_back(*row);
    }
}

}  // namespace marquent::meshmap
