#include "swpoll/dovetap_row.h"

#include <algorithm>

namespace marquent::swpoll {
namespace {

constexpr size_t kStringHeader = sizeof(DWORD) + sizeof(WORD);
constexpr DWORD kPortListCode = 1;

// A port term: two unused bits, its kind in three, its place in eleven, and the port in sixteen.
enum class TermKind : DWORD { Slot = 1, Unit = 2, UnitAndSlot = 3 };
constexpr int kKindBits = 3;
constexpr int kPlaceBits = 11;
constexpr int kSlotBits = 6;  // the low part of a place that has a unit too

constexpr size_t kAny = SIZE_MAX;

// How many entries of a list an expression takes. What it has no use for is left out.
struct Quota {
    size_t least = 0;
    size_t most = 0;
};

// The terms of an expression, in their order.
struct ExpressionShape {
    Quota stations;
    Quota ports;
    Quota vlans;
    const char* lack = nullptr;  // what an entry without the least of each is missing
};

ExpressionShape ShapeOf(DtType type) {
    switch (type) {
    case DtType::PortMirror:
    case DtType::InterPort:
    case DtType::PortBroadcast:
    case DtType::PortMulticast:
    case DtType::PortBroadcastMulticast:
        return {.ports = {0, kAny}};
    case DtType::InterStation:
        return {.stations = {0, kAny}};
    case DtType::StationPorts:
    case DtType::StationToPorts:
    case DtType::PortsToStation:
        return {.stations = {1, 1}, .ports = {0, kAny}, .lack = "it has no station"};
    case DtType::IntraVlanPortPort:
        return {.ports = {2, 2}, .vlans = {1, 1}, .lack = "it needs two ports and a VLAN"};
    case DtType::InterVlan:
    case DtType::VlanMirror:
        return {.vlans = {0, kAny}};
    default:
        return {};
    }
}

constexpr DWORD LowBits(DWORD value, int bits) {
    return value & ((1U << bits) - 1);
}

constexpr WORD SignExtended(DWORD value, int bits) {
    const DWORD sign = 1U << (bits - 1);
    return static_cast<WORD>((LowBits(value, bits) ^ sign) - sign);
}

// Takes whole terms off the front of a string.
class TermReader {
public:
    TermReader(ConstBytes string, WORD encodeFactor) : m_encodeFactor(encodeFactor) {
        if (const auto count = Slice(string, sizeof(DWORD), sizeof(WORD))) {
            m_rest = string.subspan(kStringHeader);
            m_rest = m_rest.first(std::min<size_t>(m_rest.size(), ReadBigEndian(*count)));
        }
    }

    void Ports(size_t most, std::vector<PortEntry>& ports) {
        while (ports.size() < most && m_rest.size() >= sizeof(DWORD))
            ports.push_back(iDecodePortTerm());
    }

    void Stations(size_t most, std::vector<StationEntry>& stations) {
        while (stations.size() < most && m_rest.size() >= sizeof(DWORD) + sizeof(MacAddress))
            stations.push_back({iDecodePortTerm(), *ViewAs<MacAddress>(Take(sizeof(MacAddress)))});
    }

    void Vlans(size_t most, std::vector<DWORD>& vlans) {
        while (vlans.size() < most && m_rest.size() >= sizeof(DWORD))
            vlans.push_back(ReadBigEndian(Take(sizeof(DWORD))));
    }

private:
    ConstBytes Take(size_t size) { return std::exchange(m_rest, m_rest.subspan(size)).first(size); }

    PortEntry iDecodePortTerm() {
        const DWORD term = ReadBigEndian(Take(sizeof(DWORD)));
        const WORD place = HIWORD(term);
        const WORD port = LOWORD(term);
        switch (static_cast<TermKind>(LowBits(place >> kPlaceBits, kKindBits))) {
        case TermKind::Slot:
            return {0, SignExtended(place, kPlaceBits), port};
        case TermKind::Unit:
            return {SignExtended(place, kPlaceBits), 0, port};
        case TermKind::UnitAndSlot:
            return {0,
                    static_cast<WORD>(SignExtended(place, kSlotBits) +
                                      (m_encodeFactor > 1 ? m_encodeFactor : 0)),
                    port};
        default:
            return {};
        }
    }

    ConstBytes m_rest;
    WORD m_encodeFactor;
};

class TermWriter {
public:
    explicit TermWriter(WORD encodeFactor) : m_encodeFactor(encodeFactor) {}

    void vEncodePortTerm(const PortEntry& port) {
        DWORD place = m_encodeFactor > 1 ? port.slot % m_encodeFactor : port.slot;
        if (port.unit != 0) {
            place = DWORD{port.unit} << kSlotBits | port.slot;
            m_fits = m_fits && port.slot == LowBits(port.slot, kSlotBits);
        }
        m_fits = m_fits && place == LowBits(place, kPlaceBits);
        Number(static_cast<DWORD>(TermKind::UnitAndSlot) << kPlaceBits | place, sizeof(WORD));
        Number(port.port, sizeof(WORD));
    }

    void Station(const StationEntry& station) {
        vEncodePortTerm(station.port);
        m_string.insert(m_string.end(), station.mac.bytes.begin(), station.mac.bytes.end());
    }

    void Number(DWORD value, size_t size = sizeof(DWORD)) {
        m_string.resize(m_string.size() + size);
        WriteBigEndian(Bytes(m_string).last(size), value);
    }

    // Empty if a term was too wide or the string is too long.
    std::vector<BYTE> Finish(DWORD code, size_t room) {
        const Bytes string(m_string);
        WriteBigEndian(string.first(sizeof(DWORD)), code);
        WriteBigEndian(string.subspan(sizeof(DWORD), sizeof(WORD)),
                       static_cast<DWORD>(string.size() - kStringHeader));
        return m_fits && string.size() <= room ? m_string : std::vector<BYTE>{};
    }

private:
    std::vector<BYTE> m_string = std::vector<BYTE>(kStringHeader);
    WORD m_encodeFactor;
    bool m_fits = true;
};

template <class T>
std::span<const T> Used(const std::vector<T>& list, Quota quota) {
    return std::span(list).first(std::min(list.size(), quota.most));
}

}  // namespace

DtEntry vDecodeDovetapRow(const DovetapRow& row, WORD encodeFactor) {
    DtEntry entry{.index = LOWORD(row.index),
                  .type = row.type,
                  .state = row.isActive ? row.adminStatus : DtState::NotActive,
                  .adminStatus = row.adminStatus};
    TermReader(row.monitorPorts, encodeFactor).Ports(kAny, entry.monitorPorts);
    const ExpressionShape shape = ShapeOf(row.type);
    TermReader expression(row.expression, encodeFactor);
    expression.Stations(shape.stations.most, entry.stations);
    expression.Ports(shape.ports.most, entry.ports);
    expression.Vlans(shape.vlans.most, entry.vlans);
    return entry;
}

std::optional<DovetapRow> vEncodeDovetapRow(const DtEntry& entry, WORD encodeFactor,
                                            std::string& refusal) {
    const ExpressionShape shape = ShapeOf(entry.type);
    if (DtTypeName(entry.type).empty()) {
        refusal = "its type is unknown";
        return std::nullopt;
    }
    if (entry.stations.size() < shape.stations.least || entry.ports.size() < shape.ports.least ||
        entry.vlans.size() < shape.vlans.least) {
        refusal = shape.lack;
        return std::nullopt;
    }

    TermWriter monitor(encodeFactor);
    for (const PortEntry& port : entry.monitorPorts)
        monitor.vEncodePortTerm(port);
    TermWriter expression(encodeFactor);
    for (const StationEntry& station : Used(entry.stations, shape.stations))
        expression.Station(station);
    for (const PortEntry& port : Used(entry.ports, shape.ports))
        expression.vEncodePortTerm(port);
    for (const DWORD vlan : Used(entry.vlans, shape.vlans))
        expression.Number(vlan);

    DovetapRow row{.type = entry.type,
                   .expression = expression.Finish(static_cast<DWORD>(entry.type),
                                                   DovetapRow::kExpressionRoom),
                   .monitorPorts = monitor.Finish(kPortListCode, DovetapRow::kMonitorPortRoom),
                   .adminStatus = entry.adminStatus};
    if (!row.expression.empty() && !row.monitorPorts.empty())
        return row;
    refusal = "a unit, slot or port does not fit the switch's terms, or a list is too long";
    return std::nullopt;
}

}  // namespace marquent::swpoll
