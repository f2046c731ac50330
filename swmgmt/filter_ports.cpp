// Each port has two ordered lists of filters. The switch keeps them in two tables, by name; the
// record has them one after the other, by sequence number.
#include <bit>

#include "platform/system/text.h"
#include "swmgmt/code_map.h"
#include "swmgmt/filters.h"
#include "swmgmt/interfaces.h"
#include "swmgmt/merge.h"
#include "swmgmt/mib.h"

namespace marquent::swmgmt {
namespace {

// By slot, port and position.
constexpr Table kLists[] = {{"1.3.6.1.4.1.930.2.1.2.11.2.1."}, {"1.3.6.1.4.1.930.2.1.2.11.5.1."}};
enum ListColumn { kSlot = 1, kPort = 2, kPosition = 3, kStatus = 4, kName = 5 };
constexpr uint16_t kNameSize = sizeof(FilterHeader::name);

constexpr Column kFilterMode = kInterfaceMap[4];
constexpr Column kFilterReset = kInterfaceMap[5];
constexpr int32_t kModeOff = 2;
constexpr int32_t kReset = 2;
constexpr CodeMap<3> kModes{{{1, 2}, {3, 1}, {4, 3}}, {kModeOff, 0}};

struct Assignment {
    uint32_t position;
    std::optional<uint8_t> sequence;  // none for a filter that is not known
};
using PortLists = std::array<std::vector<Assignment>, std::size(kLists)>;
// By the record's slot/port byte.
using Assignments = std::map<uint8_t, PortLists>;

uint8_t KeyOf(const FilterPort& port) {
    return std::bit_cast<uint8_t>(port.header.slotPort);
}

const std::list<Filter>& KnownFilters(const Operation& op) {
    return op.Cached(&SessionCache::filters).rows;
}

std::optional<uint8_t> SequenceOf(const Operation& op, std::string_view name) {
    for (const Filter& filter : KnownFilters(op)) {
        if (name == TextOf(filter.header.name))
            return filter.header.sequence;
    }
    return std::nullopt;
}

const FilterHeader& FilterOf(const Operation& op, uint8_t sequence) {
    for (const Filter& filter : KnownFilters(op)) {
        if (filter.header.sequence == sequence)
            return filter.header;
    }
    throw Failure{swresult::kBadArgument};
}

Assignments ReadAssignments(Operation& op) {
    const Numbering numbers = op.Numbers();
    Assignments assignments;
    for (size_t i = 0; i < std::size(kLists); ++i) {
        const Table& list = kLists[i];
        const Column name = list[kName].Octets(kNameSize);
        for (const Reply& row : op.Top().Walk({list[kPosition], list[kSlot], list[kPort], name})) {
            const PortPlace place = numbers.In(row[list[kSlot]], row[list[kPort]]);
            // The record names a port in four bits, and a wide board has more ports.
            if (place.port >= kPortsInNibble) {
                op.ReportLeftOut(Format("port %d/%d", row[list[kSlot]], row[list[kPort]]));
                continue;
            }
            const SlotPortNibbles slotPort = ToNibbles(place);
            assignments[std::bit_cast<uint8_t>(slotPort)][i].push_back(
                {static_cast<uint32_t>(row[list[kPosition]]), SequenceOf(op, row.Text(name))});
        }
    }
    return assignments;
}

FilterPort ReadPort(Operation& op, SlotPortNibbles slotPort, const PortLists& lists) {
    FilterPort port{{slotPort, {.mark = 1}}};
    if (const uint16_t ifIndex = FindIfIndex(op, FromNibbles(slotPort)))
        port.header.portFlags.mode =
            kModes.ToRecord(op.At(ifIndex).Get({kFilterMode})[kFilterMode]);

    const auto take = [&port](const std::vector<Assignment>& list, uint8_t& count) {
        for (const Assignment& assignment : list) {
            if (!assignment.sequence)
                continue;
            Require(count++ < UINT8_MAX, swresult::kOverflow);
            port.items.push_back(*assignment.sequence);
        }
    };
    take(lists[0], port.header.countFirst);
    take(lists[1], port.header.countSecond);
    return port;
}

Assignments ReadPorts(Operation& op, _FILTERPORTCONFIG_2& record) {
    record = {};
    KnownFilters(op);
    Assignments assignments;
    op.Refresh(&SessionCache::filterPorts, [&] {
        assignments = ReadAssignments(op);
        Packer packer(record.ports);
        for (const auto& [slotPort, lists] : assignments) {
            packer.Add(ReadPort(op, std::bit_cast<SlotPortNibbles>(slotPort), lists));
            ++record.count;
        }
        return Unpack<FilterPort>(record.ports, record.count);
    });
    return assignments;
}

int32_t ModeOf(const FilterPort& port) {
    return kModes.ToAgent(port.header.portFlags.mode);
}

// The port's row of the interface map, which holds its mode; 0 for none. A port without one reads
// as off, so only another mode cannot be written to it: that fails before anything is sent.
uint16_t ModeRow(Operation& op, const FilterPort& port) {
    const PortPlace place = FromNibbles(port.header.slotPort);
    return ModeOf(port) == kModeOff ? FindIfIndex(op, place)
                                    : RequireIfIndex(op, place, "SetFilterPorts");
}

void WriteMode(Operation& op, uint16_t modeRow, int32_t mode, bool reset) {
    if (modeRow != 0)
        op.At(modeRow).Put(kFilterMode, mode).PutIf(reset, kFilterReset, kReset).Set();
}

// Deletes the rows that the switch has, which include those of filters that are not known.
void ClearPort(Operation& op, const FilterPort& port, const PortLists& lists, uint16_t modeRow) {
    const PortPlace place = FromNibbles(port.header.slotPort);
    WriteMode(op, modeRow, kModeOff, /*reset=*/true);
    const PortPlace agent = op.Numbers().Out(place);
    for (size_t i = 0; i < lists.size(); ++i) {
        for (auto row = lists[i].rbegin(); row != lists[i].rend(); ++row)
            op.At(agent.slot, agent.port, row->position).Put(kLists[i][kStatus], kDeleteRow).Set();
    }
}

void WriteList(Operation& op, const Table& list, PortPlace agent,
               std::span<const uint8_t> filters) {
    int32_t position = 0;
    for (uint8_t sequence : filters) {
        ++position;
        op.At(agent.slot, agent.port, position)
            .Put(list[kSlot], agent.slot)
            .Put(list[kPort], agent.port)
            .Put(list[kPosition], position)
            .Put(list[kStatus], kCreateRow)
            .Put(list[kName], BytesOf(FilterOf(op, sequence).name))
            .Set();
    }
}

void WritePort(Operation& op, const FilterPort& port, uint16_t modeRow) {
    const PortPlace agent = op.Numbers().Out(FromNibbles(port.header.slotPort));
    const std::span<const uint8_t> filterList = port.items;
    WriteList(op, kLists[0], agent, filterList.first(port.header.countFirst));
    WriteList(op, kLists[1], agent, filterList.last(port.header.countSecond));
    WriteMode(op, modeRow, ModeOf(port), /*reset=*/ModeOf(port) != kModeOff);
}

bool UsesChangedFilter(const FilterPort& port) {
    return std::ranges::any_of(port.items, [](uint8_t n) { return ChangedFilters().test(n); });
}

void SetPorts(Operation& op, _FILTERPORTCONFIG_2& record) {
    const auto wanted = Unpack<FilterPort>(record.ports, record.count);
    if (op.Cached(&SessionCache::filterPorts).Holds(wanted) && ChangedFilters().none())
        return;
    for (const FilterPort& port : wanted) {
        for (uint8_t sequence : port.items)
            FilterOf(op, sequence);
    }

    _FILTERPORTCONFIG_2 fresh;
    const Assignments assignments = ReadPorts(op, fresh);
    const auto clear = [&](const FilterPort& port, uint16_t modeRow) {
        ClearPort(op, port, assignments.at(KeyOf(port)), modeRow);
    };
    const TableWriter<FilterPort> writer{
        .key = KeyOf,
        .remove =
            [&](FilterPort& port) {
                if (!port.items.empty() || wanted.empty() || KeyOf(wanted.back()) < KeyOf(port))
                    clear(port, FindIfIndex(op, FromNibbles(port.header.slotPort)));
            },
        .write =
            [&](const FilterPort& port, FilterPort* old) {
                const uint16_t modeRow = ModeRow(op, port);
                if (old)
                    clear(*old, modeRow);
                if (old || !port.items.empty())
                    WritePort(op, port, modeRow);
            },
        .keep =
            [&](const FilterPort& port) {
                if (UsesChangedFilter(port))
                    WritePort(op, port, ModeRow(op, port));
            },
    };
    auto& cached = op.Cached(&SessionCache::filterPorts);
    cached.inDoubt = true;
    MergeRows(op, cached, wanted, writer);
    if (!wanted.empty() || fresh.count != 0)
        op.MarkChanged();
}

}  // namespace
}  // namespace marquent::swmgmt

namespace marquent {

SWMGMT_OPERATION(GETFILTERPORTS, _FILTERPORTCONFIG_2, ReadPorts)
SWMGMT_OPERATION(SETFILTERPORTS, _FILTERPORTCONFIG_2, SetPorts)

}  // namespace marquent
