// A Vandrel switch has no Dovetap table. There an entry is a named group of frame filters, and the
// port filters that attach that name to ports. The name holds the entry's type and index.
#pragma once

#include <array>

#include "host/swpollaux/swpollaux.h"
#include "swpoll/definitions.h"

namespace marquent::swpoll {

// The values of Match and Forward count from 1.
inline constexpr std::array kMatchNames{"lt", "eq", "le", "gt", "ne", "ge"};
inline constexpr std::array kForwardNames{"normClear", "alt",     "add",        "addAlt", "norm",
                                          "normAlt",   "normAdd", "normAddAlt", "drop"};

// One filter of a group.
struct FilterGroup {
    static constexpr size_t kValueRoom = 16;

    std::string name;
    int index = 0;
    bool isValid = true;
    bool isMacFilter = false;
    int offset = 0;
    std::vector<BYTE> value;
    std::string match;
    int nextIfMatch = 0;
    int nextIfFail = 0;
    std::string forward;
    std::vector<BYTE> monitorDests;

    // In a template: these come from the entry.
    bool takesValue = false;
    bool takesMonitor = false;
};

struct PortFilter {
    WORD card = 0;
    WORD port = 0;
    std::string groupName;
    WORD index = 0;
    bool isValid = true;
};

// Only what it takes to rebuild an entry.
FilterGroup FilterGroupOf(const FieldRow& row);
PortFilter PortFilterOf(const FieldRow& row);

struct EntryFilters {
    std::vector<FilterGroup> groups;
    std::vector<PortFilter> ports;
};

// The filters of an entry, from its type's templates; none for a type that cannot have any, or
// whose section has none. What the filters have no room for is left out: a monitor port but the
// first, a station but the first (two of an inter-station entry). Any status but Done says that
// the entry cannot be written, and `refusal` why.
JobStatus vBuildEntryFilters(const DtEntry& entry, EntryFilters& filters, std::string& refusal);

// The names under which an entry's filters lie on a switch; none, with `refusal` saying why, if it
// cannot have any.
std::vector<std::string> NamesOf(const DtEntry& entry, std::string& refusal);

// The entries that we have made on a switch with these filters.
std::vector<DtEntry> EntriesOf(const EntryFilters& all);

}  // namespace marquent::swpoll
