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
    void BuildResult(const EntryFilters& filters);
    enum class Purpose { Read, Change };
    static ReadRequest FilterWalk(const char* message, const char* section, Purpose purpose);

    void Write() override;
    void Remove() override;
    void LogIn(Step next);
    void NextEntry();
    void NextPortFilter();
    void AddPortFilter(const PortFilter& filter, const Rows& existing);
    void ReadFilters(const ReadRequest& groups, const ReadRequest& ports,
                     std::function<void(const EntryFilters&)> next);
    void NextRemoval();
    void Invalidate(const EntryFilters& onSwitch);

    static SetRequest Addition(const FilterGroup& group);

    // Write.
    std::deque<EntryFilters> m_entries;    // still to do
    std::vector<PortFilter> m_entryPorts;  // all of the entry under way
    std::deque<PortFilter> m_portFilters;  // still to add

    // Remove: the entries still to do, and the names of each.
    struct Removal {
        DtEntry entry;
        std::vector<std::string> names;
    };
    std::deque<Removal> m_removals;
    std::vector<std::string> m_invalidated;  // rows of the entry under way, by instance
    size_t m_rowsAtFirst = 0;                // its valid rows when its removal began
};

}  // namespace marquent::swpoll
