#include "swpoll/vandrel_object.h"

#include <algorithm>

#include "platform/system/text.h"

namespace marquent::swpoll {
namespace {

constexpr size_t kMaxEntries = 21;
constexpr WORD kTableSize = 5;
constexpr WORD kLoggedIn = 2;

}  // namespace

// A change fails where a read would end without its result, and also when it cannot see every
// row: it might miss a filter of the entry, or take an index that is in use.
CSwitchObject::ReadRequest CVandrelObject::FilterWalk(const char* message, const char* section,
                                                      Purpose purpose) {
    const bool isChange = purpose == Purpose::Change;
    ReadRequest request{
        .message = message,
        .section = section,
        .kind = RequestKind::Walk,
        .onFailure = isChange ? JobStatus::WriteFailed : JobStatus::ReadFailed,
        .onNoDefinition = isChange ? JobStatus::WriteFailed : JobStatus::NoDefinition,
        .mustBeWhole = isChange};
    if (std::string_view(section) == "FILTERPORT")
        request.needed = {"CardNumber", "PortNumber", "Index", "Status", "GroupName"};
    else
        request.needed = {"Name", "Index", "Status", "Value"};
    return request;
}

void CVandrelObject::Read() {
    ReadFilters(FilterWalk("wm_DTObj", "FILTERGROUP", Purpose::Read),
                FilterWalk("wm_FiltPortObj", "FILTERPORT", Purpose::Read),
                [this](const EntryFilters& filters) { BuildResult(filters); });
}

void CVandrelObject::BuildResult(const EntryFilters& filters) {
    DtGroupContents result{EntriesOf(filters), DtState::Enabled, kTableSize};
    result.entries.resize(std::min(result.entries.size(), kMaxEntries));
    FinishRead(result, kMaxEntries);
}

// Nothing is sent unless every entry can be built.
void CVandrelObject::Write() {
    for (const DtEntry& entry : Input().entries) {
        std::string refusal;
        const JobStatus status = vBuildEntryFilters(entry, m_entries.emplace_back(), refusal);
        if (status != JobStatus::Done)
            return RefuseEntry(entry, refusal, status);
    }
    LogIn([this] { NextEntry(); });
}

void CVandrelObject::LogIn(Step next) {
    const SetRequest login{
        .message = "wm_SwpollSetLogin",
        .assignments = {{"configLogin", "0x02" + HexText(BytesOfText(Input().login))}},
        .onRefusal = JobStatus::LoginRefused};
    Set(login, [this, next = std::move(next)] {
        ReadRows({"wm_SwpollGetLogin", "VANDRELLOGIN", RequestKind::Get},
                 [this, next](const Rows& state) {
                     state.at(0).Word("Login") == kLoggedIn ? next() : End(JobStatus::LoginRefused);
                 });
    });
}

void CVandrelObject::NextEntry() {
    while (!m_entries.empty() && m_entries.front().groups.empty())
        m_entries.pop_front();
    if (m_entries.empty())
        return FinishWith({"wm_SwpollSetGblInfo", {{"jwAgInfoWriteCfg", "write"}}});

    const EntryFilters entry = std::move(m_entries.front());
    m_entries.pop_front();
    std::vector<SetRequest> requests;
    std::ranges::transform(entry.groups, std::back_inserter(requests), Addition);
    m_entryPorts = entry.ports;
    m_portFilters.assign(entry.ports.begin(), entry.ports.end());
    SetInTurn(std::move(requests), [this] { NextPortFilter(); });
}

// The port's filters are read afresh for each, to find the next free index.
void CVandrelObject::NextPortFilter() {
    if (m_portFilters.empty())
        return NextEntry();
    const PortFilter filter = std::move(m_portFilters.front());
    m_portFilters.pop_front();
    ReadRequest portFilters = FilterWalk("wm_FiltPortObj2", "FILTERPORT", Purpose::Change);
    portFilters.instance = {.bySlot = LOBYTE(filter.card), .byPort = LOBYTE(filter.port)};
    ReadRows(portFilters, [this, filter](const Rows& rows) { AddPortFilter(filter, rows); });
}

// An entry that the switch has already keeps its port filters: a port gets as many filters of the
// entry's name as the entry lists it, and no more, however often the entry is written.
void CVandrelObject::AddPortFilter(const PortFilter& filter, const Rows& existing) {
    const auto isTwin = [&](const PortFilter& other) {
        return other.isValid && other.card == filter.card && other.port == filter.port &&
               other.groupName == filter.groupName;
    };
    int index = 1;
    ptrdiff_t present = 0;
    for (const FieldRow& row : existing) {
        if (const PortFilter other = PortFilterOf(row);
            other.card == filter.card && other.port == filter.port) {
            index = std::max(index, other.index + 1);
            present += isTwin(other) ? 1 : 0;
        }
    }
    if (present >= std::ranges::count_if(m_entryPorts, isTwin))
        return NextPortFilter();
    Set({"wm_SwpollAddPortFilt",
         {{"filterPortCardNumber", std::to_string(filter.card)},
          {"filterPortPortNumber", std::to_string(filter.port)},
          {"filterPortIndex", std::to_string(index)},
          {"filterPortStatus", "valid"},
          {"filterPortGroupName", filter.groupName}},
         {index, LOBYTE(filter.card), LOBYTE(filter.port)}},
        [this] { NextPortFilter(); });
}

CSwitchObject::SetRequest CVandrelObject::Addition(const FilterGroup& group) {
    SetRequest request{"wm_SwpollAddNamedFilt",
                       {{"filterGroupName", group.name},
                        {"filterGroupIndex", std::to_string(group.index)},
                        {"filterGroupStatus", "valid"},
                        {"filterGroupMatch", group.match},
                        {"filterGroupType", group.isMacFilter ? "macFilter" : "llcFilter"},
                        {"filterGroupOffset", std::to_string(group.offset)},
                        {"filterGroupValue", vBytesToHex(group.value)},
                        {"filterGroupForward", group.forward},
                        {"filterGroupNextIfMatch", std::to_string(group.nextIfMatch)},
                        {"filterGroupNextIfFail", std::to_string(group.nextIfFail)}},
                       MibInstance::AtIndex(group.index),
                       group.name};
    if (!group.monitorDests.empty())
        request.assignments.push_back({"filterGroupMonitorDests", vBytesToHex(group.monitorDests)});
    return request;
}

void CVandrelObject::ReadFilters(const ReadRequest& groups, const ReadRequest& ports,
                                 std::function<void(const EntryFilters&)> next) {
    ReadRows(groups, [this, ports, next = std::move(next)](const Rows& groupRows) {
        EntryFilters filters;
        std::ranges::transform(groupRows, std::back_inserter(filters.groups), FilterGroupOf);
        ReadRows(ports, [next, all = std::move(filters)](const Rows& portRows) mutable {
            std::ranges::transform(portRows, std::back_inserter(all.ports), PortFilterOf);
            next(all);
        });
    });
}

// Whether a switch drops a group's port filters, or its other filters, with one filter of it, is
// its own affair: the entry's filters are read again after each change, until none is left valid.
void CVandrelObject::Remove() {
    for (const DtEntry& entry : Input().entries) {
        std::string refusal;
        std::vector<std::string> names = NamesOf(entry, refusal);
        if (names.empty())
            return RefuseEntry(entry, refusal);
        m_removals.push_back({entry, std::move(names)});
    }
    LogIn([this] { NextRemoval(); });
}

void CVandrelObject::NextRemoval() {
    if (m_removals.empty())
        return FinishWith({"wm_SwpollSetGblInfo", {{"jwAgInfoWriteCfg", "write"}}});
    ReadFilters(FilterWalk("wm_DTObj", "FILTERGROUP", Purpose::Change),
                FilterWalk("wm_FiltPortObj", "FILTERPORT", Purpose::Change),
                [this](const EntryFilters& onSwitch) { Invalidate(onSwitch); });
}

// Port filters first, so that none is left behind on a switch that keeps them.
void CVandrelObject::Invalidate(const EntryFilters& onSwitch) {
    const Removal& removal = m_removals.front();
    const auto ofEntry = [&](const std::string& name) {
        return std::ranges::count(removal.names, name) > 0;
    };
    std::optional<SetRequest> next;
    std::string row;
    size_t valid = 0;
    for (const PortFilter& filter : onSwitch.ports)
        valid += filter.isValid && ofEntry(filter.groupName);
    for (const FilterGroup& group : onSwitch.groups)
        valid += group.isValid && ofEntry(group.name);
    if (m_invalidated.empty())
        m_rowsAtFirst = valid;
    for (const PortFilter& filter : onSwitch.ports) {
        if (!next && filter.isValid && ofEntry(filter.groupName)) {
            row = Format("port filter %u of %u/%u", unsigned{filter.index}, unsigned{filter.card},
                         unsigned{filter.port});
            next = {"wm_SwpollDestroyPortFilt",
                    {{"filterPortStatus", "invalid"}},
                    {filter.index, LOBYTE(filter.card), LOBYTE(filter.port)}};
        }
    }
    for (const FilterGroup& group : onSwitch.groups) {
        if (!next && group.isValid && ofEntry(group.name)) {
            row = Format("filter %d of %s", group.index, group.name.c_str());
            next = {"wm_SwpollDestroyNamedFilt",
                    {{"filterGroupStatus", "invalid"}},
                    MibInstance::AtIndex(group.index),
                    group.name};
        }
    }
    if (!next) {
        m_invalidated.clear();
        m_removals.pop_front();
        return NextRemoval();
    }
    // A switch that took the change but kept the row valid would be asked for ever.
    if (std::ranges::count(m_invalidated, row) > 0)
        return RefuseRemoval(removal.entry, "the switch keeps its " + row + " valid");
    // Nor would one that makes new rows of the entry as fast as they are invalidated.
    if (m_invalidated.size() > 2 * m_rowsAtFirst)
        return RefuseRemoval(removal.entry, "the switch keeps making rows of it");
    m_invalidated.push_back(row);
    Set(*next, [this] { NextRemoval(); });
}

}  // namespace marquent::swpoll
