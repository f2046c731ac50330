// The rows of the tables that hubscan reads, as etc/templates/hubscan.template lays them out.
#pragma once

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "host/tarsik/net_address.h"

namespace marquent::hubscan {

struct Port {
    DWORD slot = 0;
    DWORD port = 0;

    // NOLINTNEXTLINE(modernize-use-nullptr)
    auto operator<=>(const Port&) const = default;

    // Slot 0, port 0 is where a device lists itself.
    bool IsSelf() const { return *this == Port{}; }
    // What the devices behind a switch's port call its segment.
    WORD SegmentId() const { return static_cast<WORD>(slot * 256 + port); }
};

template <class Row>
Port PortOf(const Row& row) {
    return {row.slot, row.port};
}

// Null if there is none.
template <class Rows, class Test>
auto FindRow(const Rows& rows, Test test) -> decltype(&*rows.begin()) {
    const auto found = std::ranges::find_if(rows, test);
    return found != rows.end() ? &*found : nullptr;
}

template <class Rows, class Test>
auto RowsWhere(const Rows& rows, Test test) {
    std::vector<typename Rows::value_type> chosen;
    std::ranges::copy_if(rows, std::back_inserter(chosen), test);
    return chosen;
}

inline constexpr BYTE kMasterRole = 2;

// In all topology and ring tables, `address` is the neighbour that the row is about, and `nmm` the
// module that saw it.

struct [[gnu::packed]] MultiSegmentRow {
    BYTE slot;
    BYTE port;
    NETADDRESS address;
    BYTE segmentId[3];
    BYTE unused[6];
    BYTE chassisType;
    BYTE backplane;
    BYTE localSegment;
    BYTE status;

    DWORD SegmentId() const { return ReadLittleEndian(segmentId); }
};
static_assert(sizeof(MultiSegmentRow) == 26);

struct [[gnu::packed]] BrioEnetRow {
    BYTE slot;
    BYTE port;
    NETADDRESS address;
    BYTE unused1[6];
    BYTE chassisType;
    BYTE backplane;
    BYTE localSegment;
    BYTE unused2[3];
    BYTE status;
};
static_assert(sizeof(BrioEnetRow) == 26);

struct [[gnu::packed]] CairnEnetRow {
    NETADDRESS nmm;
    BYTE slot;
    BYTE port;
    NETADDRESS address;
    BYTE unused1[6];
    BYTE chassisType;
    BYTE backplane;
    BYTE localSegment;
    BYTE unused2[3];
    BYTE status;
};
static_assert(sizeof(CairnEnetRow) == 37);

struct [[gnu::packed]] BrioRingRow {
    NETADDRESS address;
    WORD ring;
    BYTE unused1[2];
    BYTE role;
    BYTE unused2[3];
    WORD speed;
    BYTE unused3[2];
};
static_assert(sizeof(BrioRingRow) == 23);

struct [[gnu::packed]] CairnRingRow {
    NETADDRESS nmm;
    NETADDRESS address;
    WORD ring;
    BYTE unused1[2];
    BYTE role;
    BYTE unused2[3];
    WORD speed;
    BYTE unused3[2];
};
static_assert(sizeof(CairnRingRow) == 34);

struct [[gnu::packed]] CairnRingV2Row {
    NETADDRESS nmm;
    NETADDRESS address;
    DWORD ring;
    DWORD role;
    DWORD speed;
    DWORD bridgeGroup;
    DWORD slot;
    DWORD port;
};
static_assert(sizeof(CairnRingV2Row) == 46);

// Whether the row says which module saw the neighbour.
template <class Row>
concept NamesItsNmm = requires(Row row) {
    row.nmm;
};

// A unit of a Zephyr stack; all zero while it is not known.
using UnitId = std::array<BYTE, 7>;

struct [[gnu::packed]] SwitchListRow {
    UnitId unit;
    NETADDRESS address;
    BYTE role;
};
static_assert(sizeof(SwitchListRow) == 19);

struct [[gnu::packed]] DomainPortRow {
    LONG domain;
    UnitId unit;
    WORD slot;
    WORD port;
};
static_assert(sizeof(DomainPortRow) == 15);

struct [[gnu::packed]] IfExtnRow {
    DWORD ifIndex;
    WORD slot;
    WORD port;
    WORD idCount;
    Unaligned<WORD> ids[20];

    // None if the row has no room for as many as it claims.
    std::span<const Unaligned<WORD>> Ids() const {
        return {ids, idCount <= std::size(ids) ? idCount : size_t{0}};
    }
    // 0: none.
    WORD BridgeGroup() const { return Ids().empty() ? WORD{0} : Ids().back().value; }
};
static_assert(sizeof(IfExtnRow) == 50);

// One member of a VLAN, described by a type-length-value record whose numbers are big-endian.
struct [[gnu::packed]] VlanMemberRow {
    enum class Type : BYTE { Static = 1, Dynamic = 2 };
    enum class Field { Unit = 8, Slot = 9, Port = 10 };
    struct [[gnu::packed]] Entry {
        BYTE field[2];
        BYTE unused[4];
        BYTE value[2];
    };
    static constexpr BYTE kValid = 1;
    static constexpr DWORD kTopologyTlv = 5;

    DWORD vlan;
    BYTE tlvType[2];
    BYTE tlvSize[4];
    Entry entries[3];
    Type type;
    BYTE status;

    // Only then do the entries mean anything.
    bool HasTopologyTlv() const {
        return status == kValid && ReadBigEndian(tlvType) == kTopologyTlv &&
               ReadBigEndian(tlvSize) == sizeof entries;
    }
    // 0 if no entry gives it.
    DWORD Get(Field field) const {
        DWORD value = 0;
        for (const Entry& entry : entries) {
            if (static_cast<Field>(ReadBigEndian(entry.field)) == field)
                value = ReadBigEndian(entry.value);
        }
        return value;
    }
    Port MemberPort() const { return {Get(Field::Slot), Get(Field::Port)}; }
};
static_assert(sizeof(VlanMemberRow) == 36);

}  // namespace marquent::hubscan
