#include "meshmap/decoders.h"

#include <algorithm>

namespace marquent::meshmap {
namespace {

constexpr size_t kSerialNumberLength = 3;

using NameParts = std::initializer_list<std::string_view>;

// The first value whose object has one of these in its name; empty if there is none.
MibValue Column(const MibRow& row, NameParts parts) {
    for (size_t column = 0; column < row.size(); ++column) {
        for (const std::string_view part : parts) {
            if (row.Name(column).find(part) != std::string_view::npos)
                return row[column];
        }
    }
    return {};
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

BYTE DecodeEncodeFactor(std::span<const MibRow> groups) {
    for (const MibRow& row : groups) {
        if (Number<WORD>(row, {"ChasGrpIndx"}) == kBoardGroup)
            return Number<BYTE>(row, {"Factor"}, 1);
    }
    return 1;
}

NodeRow DecodeNodeRow(const MibRow& row) {
    const bool inactive = Column(row, {"Status"}).Text() == "inactive";
    return {.mac = Column(row, {"MacAddr"}).Mac(),
            .slot = Number<BYTE>(row, {"SlotInd", "SlotNum", "BrdInd"}),
            .port = Number<BYTE>(row, {"PortInd", "PortNum"}),
            .authStatus = Number<BYTE>(row, {"AuthStatus"}),
            .status = inactive ? NodeStatus::Inactive : NodeStatus::Active,
            .ifIndex = Number<BYTE>(row, {"IfInd"}, 1)};
}

ComponentRow DecodeComponentRow(const MibRow& row) {
    return {.group = Number<WORD>(row, {"GrpIndx"}),
            .index = Number<WORD>(row, {"ComIndx"}),
            .subIndex = Number<WORD>(row, {"ComSubIndx"}),
            .relativePosition = Number<WORD>(row, {"RelPos"}),
            .type = Identifier(row, {"Type"})};
}

AttachmentRow DecodeAttachmentRow(const MibRow& row) {
    return {.board = Number<WORD>(row, {"BrdIndx"}),
            .index = Number<WORD>(row, {"AttIndx"}),
            .current = Number<WORD>(row, {"CurAtt"})};
}

std::optional<HostRow> DecodeHostRow(const MibRow& row) {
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

std::optional<StationRow> DecodeStationRow(const MibRow& row, WORD repSlot, WORD repIfIndex) {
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
