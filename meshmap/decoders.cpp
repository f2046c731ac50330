#include "meshmap/decoders.h"

#include <algorithm>

#include "meshmap/trace.h"
#include "platform/system/text.h"

namespace marquent::meshmap {
namespace {

constexpr size_t kSerialNumberLength = 3;

// The first column whose object has one of these in its name.
std::optional<size_t> FindColumn(const MibRow& row, NameParts parts) {
    for (size_t column = 0; column < row.size(); ++column) {
        for (const std::string_view part : parts) {
            if (row.Name(column).find(part) != std::string_view::npos)
                return column;
        }
    }
    return std::nullopt;
}

// The value of that column; empty if there is none.
MibValue Column(const MibRow& row, NameParts parts) {
    const std::optional<size_t> column = FindColumn(row, parts);
    return column ? row[*column] : MibValue{};
}

bool IsZero(const MibValue& value) {
    return value.Integer() == 0 && value.Oid().empty() &&
           std::ranges::all_of(value.Octets(), [](BYTE byte) { return byte == 0; });
}

template <class T>
T Number(const MibRow& row, NameParts parts, T fallback = 0) {
    const MibValue value = Column(row, parts);
    return value ? static_cast<T>(value.Integer()) : fallback;
}

ShortOid Identifier(const MibRow& row, NameParts parts) {
    const snmp::Oid oid = Column(row, parts).Oid();
    ShortOid result;
    for (size_t i = 0; i < std::min(oid.size(), result.ids.size()); ++i)
        result.ids[i] = static_cast<WORD>(oid[i]);
    return result;
}

// A chassis numbers the sources of its station tables after the slot and the interface.
int64_t SourceIndexOf(WORD slot, WORD ifIndex) {
    return 100000 + 1000 * slot + ifIndex;
}

}  // namespace

bool ColumnHoles::Lacks(const MibRow& row, NameParts parts) const {
    const std::optional<size_t> column = FindColumn(row, parts);
    return column && std::ranges::count(m_columns, *column) != 0 && IsZero(row[*column]);
}

bool ColumnHoles::LacksAnyBut(const MibRow& row, NameParts parts) const {
    const std::optional<size_t> spared = parts.size() == 0 ? std::nullopt : FindColumn(row, parts);
    return std::ranges::any_of(m_columns, [&](size_t column) {
        return column != spared && column < row.size() && IsZero(row[column]);
    });
}

void NoteColumnsNotGiven(const MibReplyView& reply, const NETADDRESS& address,
                         std::vector<std::string>& names) {
    for (const size_t column : reply.ColumnsWithHoles()) {
        std::string name = reply.ObjectName(column);
        if (std::ranges::count(names, name) != 0)
            continue;
        vTraceLine(Format("[%s] does not give %s in every row\n", vNetAddrToText(address).c_str(),
                          name.c_str()));
        names.push_back(std::move(name));
    }
}

BasicInfo DecodeBasicInfo(const MibRow& row) {
    return {.mac = Column(row, {"Address"}).Mac(),
            .slot = Number<WORD>(row, {"MySlotId", "MyComInd"}),
            .chassisCode = Number<BYTE>(row, {"ChassisType"}),
            .backplaneCode = Number<BYTE>(row, {"BkplType"}),
            .ringNumber = Number<DWORD>(row, {"RingNum"}),
            .ringSpeed = Number<WORD>(row, {"RingSpeed"})};
}

BoxInfo DecodeBoxInfo(const MibRow& row) {
    return {.chassisType = Identifier(row, {"ChasType"}),
            .serialNumber = Column(row, {"SerNum"}).Text().substr(0, kSerialNumberLength),
            .slot = Number<WORD>(row, {"MySlotId", "MyComIndx"})};
}

WORD DecodeIfIndex(const MibRow& row) {
    return Number<WORD>(row, {"IfInd"});
}

ShortOid DecodeSysObjectId(const MibRow& row) {
    return Identifier(row, {"sysObjectID"});
}

MacAddress DecodePrimaryAddress(const MibRow& row) {
    return Column(row, {"MacAddr"}).Mac();
}

BYTE DecodeEncodeFactor(std::span<const MibRow> groups, const ColumnHoles& holes) {
    for (const MibRow& row : groups) {
        if (!holes.LacksAnyBut(row) && Number<WORD>(row, {"ChasGrpIndx"}) == kBoardGroup)
            return Number<BYTE>(row, {"Factor"}, 1);
    }
    return 1;
}

// Where a node is cannot be told without its MAC address, slot, port or interface.
std::optional<NodeRow> DecodeNodeRow(const MibRow& row, const ColumnHoles& holes) {
    if (holes.LacksAnyBut(row, {"Status"}))
        return std::nullopt;
    const bool inactive = Column(row, {"Status"}).Text() == "inactive";
    const NodeStatus status = holes.Lacks(row, {"Status"}) ? NodeStatus::Unknown
                              : inactive                   ? NodeStatus::Inactive
                                                           : NodeStatus::Active;
    return NodeRow{.mac = Column(row, {"MacAddr"}).Mac(),
                   .slot = Number<BYTE>(row, {"SlotInd", "SlotNum", "BrdInd"}),
                   .port = Number<BYTE>(row, {"PortInd", "PortNum"}),
                   .authStatus = Number<BYTE>(row, {"AuthStatus"}),
                   .status = status,
                   .ifIndex = Number<BYTE>(row, {"IfInd"}, 1)};
}

std::optional<ComponentRow> DecodeComponentRow(const MibRow& row, const ColumnHoles& holes) {
    if (holes.LacksAnyBut(row))
        return std::nullopt;
    return ComponentRow{.group = Number<WORD>(row, {"GrpIndx"}),
                        .index = Number<WORD>(row, {"ComIndx"}),
                        .subIndex = Number<WORD>(row, {"ComSubIndx"}),
                        .relativePosition = Number<WORD>(row, {"RelPos"}),
                        .type = Identifier(row, {"Type"})};
}

std::optional<AttachmentRow> DecodeAttachmentRow(const MibRow& row, const ColumnHoles& holes) {
    if (holes.LacksAnyBut(row))
        return std::nullopt;
    return AttachmentRow{.board = Number<WORD>(row, {"BrdIndx"}),
                         .index = Number<WORD>(row, {"AttIndx"}),
                         .current = Number<WORD>(row, {"CurAtt"})};
}

std::optional<HostRow> DecodeHostRow(const MibRow& row, const ColumnHoles& holes) {
    if (holes.LacksAnyBut(row))
        return std::nullopt;
    const std::string type = Column(row, {"AddrType"}).Text();
    if (type != "ip" && type != "ipx")
        return std::nullopt;
    const MibValue address = Column(row, {"NetAddrAddr", "HostNetAddr"});
    const auto bytes = Slice(address.Octets(), 0, type == "ip" ? kIpAddressSize : kIpxAddressSize);
    if (!bytes)
        return std::nullopt;
    return HostRow{.mac = Column(row, {"MacAddr"}).Mac(),
                   .address = NETADDRESS::FromBytes(*bytes),
                   .timeStamp = Number<LONG>(row, {"TimeStamp", "LastSeen"})};
}

std::optional<StationRow> DecodeStationRow(const MibRow& row, const ColumnHoles& holes,
                                           WORD repSlot, WORD repIfIndex) {
    if (holes.LacksAnyBut(row))
        return std::nullopt;
    const MibValue source = Column(row, {"SrcIndx"});
    if (source && source.Integer() != SourceIndexOf(repSlot, repIfIndex))
        return std::nullopt;
    const MibValue status = Column(row, {"Status"});
    if (status && status.Text() != "active" && status.Text() != "notInRingPoll")
        return std::nullopt;
    return StationRow{.mac = Column(row, {"MacAddr", "InfoAddr"}).Mac(),
                      .upstream = Column(row, {"EntUna", "LastNaun"}).Mac()};
}

}  // namespace marquent::meshmap
