#include "swpoll/filters.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/system/text.h"
#include "swpoll/filter_templates.h"

namespace marquent::swpoll {
namespace {

constexpr size_t kNameRoom = 16;
constexpr WORD kValid = 1;
constexpr unsigned kHighestIndex = 9999;  // that a name has room for

// A monitor destination is one byte: the slot and the port, both counted from 0.
constexpr int kPortsPerSlot = 32;
constexpr int kSlots = 8;

std::string NameOf(DtType type, unsigned index) {
    return Format("DT%02u%04u", static_cast<unsigned>(type), index);
}

bool HasOneStation(DtType type) {
    return type == DtType::StationPorts || type == DtType::StationToPorts ||
           type == DtType::PortsToStation;
}

std::string NameIn(const FieldRow& row, std::string_view field) {
    return std::string(TextOf(AsChars(row.Octets(field, kNameRoom))));
}

bool IsMonitorDestination(const PortEntry& port) {
    return port.slot >= 1 && port.slot <= kSlots && port.port >= 1 && port.port <= kPortsPerSlot;
}

// The index of a port filter has a byte for each.
bool CanBeFiltered(const PortFilter& filter) {
    return filter.card >= 1 && filter.card <= UINT8_MAX && filter.port >= 1 &&
           filter.port <= UINT8_MAX;
}

// A station that a read found on no port is written as it was read: without a port filter.
bool HasPort(const StationEntry& station) {
    return station.port != PortEntry{};
}

// An inter-station entry takes two names, and is known by the even one. Empty if the entry can
// be written, else why not.
std::string WhyNotWritable(const DtEntry& entry, const EntryFilters& filters) {
    const bool isPair = entry.type == DtType::InterStation;
    const bool needsStation =
        HasOneStation(entry.type) || std::ranges::any_of(filters.groups, &FilterGroup::takesValue);
    const bool needsMonitor = std::ranges::any_of(filters.groups, &FilterGroup::takesMonitor);
    if (entry.index > kHighestIndex)
        return Format("its index is above %u", kHighestIndex);
    if (isPair && (entry.stations.size() < 2 || entry.index % 2 != 0))
        return "an inter-station entry needs two stations and an even index";
    if (needsStation && entry.stations.empty())
        return "it has no station";
    // Its filters act only where a port filter attaches them, and a read finds them only so.
    if (!filters.groups.empty() && filters.ports.empty())
        return isPair ? "its stations have no port" : "it has no port";
    if (needsMonitor && !entry.monitorPorts.empty() && !IsMonitorDestination(entry.monitorPorts[0]))
        return Format("its monitor port must be on a slot from 1 to %d and a port from 1 to %d",
                      kSlots, kPortsPerSlot);
    if (!std::ranges::all_of(filters.ports, CanBeFiltered))
        return Format("a card or port is not from 1 to %d", UINT8_MAX);
    return {};
}

// The monitor destination is the first monitor port; without one, the groups have none.
void AddGroups(std::vector<FilterGroup> templates, const DtEntry& entry, const std::string& name,
               std::span<const StationEntry> stations, EntryFilters& filters) {
    for (FilterGroup& group : templates) {
        group.name = name;
        if (group.takesMonitor && !entry.monitorPorts.empty()) {
            const PortEntry& monitor = entry.monitorPorts[0];
            group.monitorDests = {
                static_cast<BYTE>((monitor.slot - 1) * kPortsPerSlot + monitor.port - 1)};
        }
        for (const StationEntry& station : stations.first(group.takesValue ? stations.size() : 0))
            group.value.insert(group.value.end(), station.mac.bytes.begin(),
                               station.mac.bytes.end());
        filters.groups.push_back(std::move(group));
    }
}

// Frames for one station come in at the other's port. Further stations are not written.
void BuildPair(const std::vector<FilterGroup>& templates, const DtEntry& entry,
               EntryFilters& filters) {
    const std::string first = NameOf(entry.type, entry.index);
    const std::string second = NameOf(entry.type, entry.index + 1U);
    const std::span<const StationEntry> pair(entry.stations.data(),
                                             std::min<size_t>(entry.stations.size(), 2));
    const std::vector<StationEntry> reversed(pair.rbegin(), pair.rend());
    AddGroups(templates, entry, first, pair, filters);
    AddGroups(templates, entry, second, reversed, filters);
    for (const StationEntry& station : pair) {
        if (HasPort(station))
            filters.ports.push_back(
                {station.port.slot, station.port.port, &station == &pair[0] ? second : first});
    }
}

// What a switch has under one name. What is missing reads as zeros.
class NamedFilters {
public:
    NamedFilters(const EntryFilters& all, const std::string& name) {
        const auto group = std::ranges::find(all.groups, name, &FilterGroup::name);
        if (group != all.groups.end())
            m_firstGroup = *group;
        m_firstGroup.value.resize(FilterGroup::kValueRoom);
        for (const PortFilter& filter : all.ports) {
            if (filter.isValid && filter.groupName == name)
                m_ports.push_back({0, filter.card, filter.port});
        }
    }

    const std::vector<PortEntry>& Ports() const { return m_ports; }
    PortEntry FirstPort() const { return m_ports.empty() ? PortEntry{} : m_ports[0]; }
    MacAddress Mac(size_t n) const {
        return ViewArray<MacAddress>(ConstBytes(m_firstGroup.value))[n];
    }
    // None if the filters send no copies anywhere.
    std::vector<PortEntry> MonitorPorts() const {
        if (m_firstGroup.monitorDests.empty())
            return {};
        const BYTE destination = m_firstGroup.monitorDests[0];
        return {{0, static_cast<WORD>(destination / kPortsPerSlot + 1),
                 static_cast<WORD>(destination % kPortsPerSlot + 1)}};
    }

private:
    FilterGroup m_firstGroup;
    std::vector<PortEntry> m_ports;
};

DtEntry RebuildEntry(const EntryFilters& all, DtType type, WORD index, const std::string& name) {
    const NamedFilters filters(all, name);
    DtEntry entry{index, type, filters.MonitorPorts()};
    if (type == DtType::InterStation) {
        const NamedFilters partner(all, NameOf(type, index + 1U));
        entry.stations = {{partner.FirstPort(), filters.Mac(0)},
                          {filters.FirstPort(), filters.Mac(1)}};
        return entry;
    }
    entry.ports = filters.Ports();
    if (HasOneStation(type))
        entry.stations = {{{}, filters.Mac(0)}};
    return entry;
}

}  // namespace

FilterGroup FilterGroupOf(const FieldRow& row) {
    return {.name = NameIn(row, "Name"),
            .index = row.Word("Index"),
            .isValid = row.Word("Status") == kValid,
            .value = row.Octets("Value", FilterGroup::kValueRoom),
            .monitorDests = row.Octets("MonitorDests", 1)};
}

PortFilter PortFilterOf(const FieldRow& row) {
    return {row.Word("CardNumber"), row.Word("PortNumber"), NameIn(row, "GroupName"),
            row.Word("Index"), row.Word("Status") == kValid};
}

JobStatus vBuildEntryFilters(const DtEntry& entry, EntryFilters& filters, std::string& refusal) {
    const char* section = TemplateSectionOf(entry.type);
    if (!section)
        return JobStatus::Done;
    if (!HasTemplateSection(section)) {
        refusal = Format("%s has no section [%s]", vIniFilePath().c_str(), section);
        return JobStatus::NoDefinition;
    }
    const std::optional<std::vector<FilterGroup>> templates = hReadFilterTemplates(section);
    if (!templates) {
        refusal =
            Format("the templates of [%s] in %s cannot be read", section, vIniFilePath().c_str());
        return JobStatus::NoDefinition;
    }

    if (entry.type == DtType::InterStation) {
        BuildPair(*templates, entry, filters);
    } else {
        const std::string name = NameOf(entry.type, entry.index);
        const std::span<const StationEntry> first(entry.stations.data(),
                                                  std::min<size_t>(entry.stations.size(), 1));
        AddGroups(*templates, entry, name, first, filters);
        for (const PortEntry& port : entry.ports)
            filters.ports.push_back({port.slot, port.port, name});
    }
    refusal = WhyNotWritable(entry, filters);
    return refusal.empty() ? JobStatus::Done : JobStatus::WriteFailed;
}

std::vector<std::string> NamesOf(const DtEntry& entry, std::string& refusal) {
    if (entry.index > kHighestIndex) {
        refusal = Format("its index is above %u", kHighestIndex);
        return {};
    }
    if (entry.type != DtType::InterStation)
        return {NameOf(entry.type, entry.index)};
    if (entry.index % 2 != 0) {
        refusal = "an inter-station entry has an even index";
        return {};
    }
    return {NameOf(entry.type, entry.index), NameOf(entry.type, entry.index + 1U)};
}

std::vector<DtEntry> EntriesOf(const EntryFilters& all) {
    std::vector<DtEntry> entries;
    std::set<std::string> used;
    for (const PortFilter& filter : all.ports) {
        int typeNumber = 0;
        int index = 0;
        if (all.groups.empty() || !filter.isValid ||
            std::sscanf(filter.groupName.c_str(), "DT%02d%04d", &typeNumber, &index) != 2)
            continue;
        const auto type = static_cast<DtType>(typeNumber);
        std::string name = filter.groupName;
        if (type == DtType::InterStation) {
            index -= index % 2;
            name = NameOf(type, index);
        }
        if (used.insert(name).second)
            entries.push_back(RebuildEntry(all, type, static_cast<WORD>(index), name));
    }
    return entries;
}

}  // namespace marquent::swpoll
