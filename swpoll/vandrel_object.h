#pragma once

#include <deque>

#include "swpoll/filters.h"
#include "swpoll/switch_object.h"

namespace marquent::swpoll {

// For switches on which an entry is made of filters. A change begins with a login.
class CVandrelObject : public CSwitchObject {
public:
    using CSwitchObject::CSwitchObject;

private:
    void Read() override;
    void bRequestFilterPorts(EntryFilters filters);
    void BuildResult(const EntryFilters& filters);

    void Write() override { Change(JobKind::Write); }
    void Remove() override { Change(JobKind::Remove); }
    void Change(JobKind kind);
    void LogIn();
    void NextEntry();
    void NextPortFilter();
    void AddPortFilter(const PortFilter& filter, const Rows& existing);

    static SetRequest Addition(const FilterGroup& group);
    static SetRequest Invalidation(const FilterGroup& group);

    bool m_addMode = true;
    std::deque<EntryFilters> m_entries;    // still to do
    std::vector<PortFilter> m_entryPorts;  // all of the entry under way
    std::deque<PortFilter> m_portFilters;  // still to add
};

}  // namespace marquent::swpoll
