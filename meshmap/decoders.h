// From the rows of replies to our own. The families of agents name the same column alike but not
// the same, so a column is known by a part of its name.
#pragma once

#include "host/objhelp/reply.h"
#include "meshmap/nmm_list.h"

namespace marquent::meshmap {

using NameParts = std::initializer_list<std::string_view>;

// The columns of a walk's reply that the agent did not give in some of its rows. The field of such
// a column is zero in the rows that lack it; the reply does not say which rows those are, and a
// zero in such a column is taken as not given.
class ColumnHoles {
public:
    explicit ColumnHoles(const MibReplyView& reply) : m_columns(reply.ColumnsWithHoles()) {}

    std::span<const size_t> Columns() const { return m_columns; }
    // Whether the row lacks the first column whose name has one of these parts.
    bool Lacks(const MibRow& row, NameParts parts) const;
    // Whether the row lacks any column but the first one whose name has one of these parts.
    bool LacksAnyBut(const MibRow& row, NameParts parts = {}) const;

private:
    std::vector<size_t> m_columns;
};

// Adds to `names` the objects of the reply that some of its rows lack, each once, and traces them.
void NoteColumnsNotGiven(const MibReplyView& reply, const NETADDRESS& address,
                         std::vector<std::string>& names);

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

// That of the board group; 1 if the table has no whole row for it.
BYTE DecodeEncodeFactor(std::span<const MibRow> groups, const ColumnHoles& holes);

// The decoders of table rows give nothing for a row that lacks a column (see ColumnHoles), but
// that a node that lacks only its status has none.
std::optional<NodeRow> DecodeNodeRow(const MibRow& row, const ColumnHoles& holes);
std::optional<ComponentRow> DecodeComponentRow(const MibRow& row, const ColumnHoles& holes);
std::optional<AttachmentRow> DecodeAttachmentRow(const MibRow& row, const ColumnHoles& holes);

// Nothing unless the row holds an IP or IPX address.
std::optional<HostRow> DecodeHostRow(const MibRow& row, const ColumnHoles& holes);

// Nothing for a station that has left the ring, or is on another ring than the seed's interface.
std::optional<StationRow> DecodeStationRow(const MibRow& row, const ColumnHoles& holes,
                                           WORD repSlot, WORD repIfIndex);

// Appends the rows that the decoder accepts, after the first `skip`, up to the limit of a table.
template <class Row, class Decoder>
void AppendRows(const MibReplyView& reply, std::vector<Row>& table, Decoder decode,
                size_t skip = 0) {
    const ColumnHoles holes(reply);
    const std::vector<MibRow> rows = reply.Rows();
    for (size_t n = std::min(skip, rows.size()); n < rows.size(); ++n) {
        const std::optional<Row> row = decode(rows[n], holes);
        if (row && table.size() < kMaxTableRows)
            table.push_back(*row);
    }
}

}  // namespace marquent::meshmap
