#include "swpoll/vandrel_object.h"

#include <algorithm>

#include "platform/system/text.h"

namespace marquent::swpoll {
namespace {

constexpr size_t kMaxEntries = 21;
constexpr WORD kTableSize = 5;
constexpr WORD kLoggedIn = 2;

}  // namespace

void CVandrelObject::Read() {
    ReadRows({"wm_DTObj", "FILTERGROUP", RequestKind::Walk}, [this](const Rows& rows) {
        EntryFilters filters;
        std::ranges::transform(rows, std::back_inserter(filters.groups), FilterGroupOf);
        bRequestFilterPorts(std::move(filters));
    });
}

void CVandrelObject::bRequestFilterPorts(EntryFilters filters) {
    ReadRows({"wm_FiltPortObj", "FILTERPORT", RequestKind::Walk},
             [this, all = std::move(filters)](const Rows& rows) mutable {
                 std::ranges::transform(rows, std::back_inserter(all.ports), PortFilterOf);
                 BuildResult(all);
             });
}

void CVandrelObject::BuildResult(const EntryFilters& filters) {
    DtGroupContents result{EntriesOf(filters), DtState::Enabled, kTableSize};
    result.entries.resize(std::min(result.entries.size(), kMaxEntries));
    FinishRead(result, kMaxEntries);
}

// Nothing is sent unless every entry can be built.
void CVandrelObject::Change(JobKind kind) {
    m_addMode = kind == JobKind::Write;
    for (const DtEntry& entry : Input().entries) {
        std::string refusal;
        const JobStatus status = vBuildEntryFilters(entry, kind, m_entries.emplace_back(), refusal);
        if (!refusal.empty())
            return RefuseEntry(entry, refusal);
        if (status != JobStatus::Done)
            return End(status);
    }
    LogIn();
}

void CVandrelObject::LogIn() {
    const SetRequest login{
        .message = "wm_SwpollSetLogin",
        .assignments = {{"configLogin", "0x02" + HexText(BytesOfText(Input().login))}},
        .onRefusal = JobStatus::LoginRefused};
    Set(login, [this] {
        ReadRows(
            {"wm_SwpollGetLogin", "VANDRELLOGIN", RequestKind::Get}, [this](const Rows& state) {
                state.at(0).Word("Login") == kLoggedIn ? NextEntry() : End(JobStatus::LoginRefused);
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
    std::ranges::transform(entry.groups, std::back_inserter(requests),
                           m_addMode ? Addition : Invalidation);
    // The switch drops a group's port filters with the group.
    if (m_addMode) {
        m_entryPorts = entry.ports;
        m_portFilters.assign(entry.ports.begin(), entry.ports.end());
    }
    SetInTurn(std::move(requests), [this] { NextPortFilter(); });
}

// The port's filters are read afresh for each, to find the next free index.
void CVandrelObject::NextPortFilter() {
    if (m_portFilters.empty())
        return NextEntry();
    const PortFilter filter = std::move(m_portFilters.front());
    m_portFilters.pop_front();
    ReadRows({.message = "wm_FiltPortObj2",
              .section = "FILTERPORT",
              .kind = RequestKind::Walk,
              .instance = {.bySlot = LOBYTE(filter.card), .byPort = LOBYTE(filter.port)},
              .onFailure = JobStatus::WriteFailed,
              .onNoDefinition = JobStatus::WriteFailed},
             [this, filter](const Rows& rows) { AddPortFilter(filter, rows); });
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

// A group is invalidated through its first filter, whichever this is.
CSwitchObject::SetRequest CVandrelObject::Invalidation(const FilterGroup& group) {
    return {"wm_SwpollDestroyNamedFilt",
            {{"filterGroupStatus", "invalid"}},
            MibInstance::AtIndex(1),
            group.name};
}

}  // namespace marquent::swpoll
