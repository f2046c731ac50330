#pragma once

#include <functional>
#include <optional>

#include "routescan/router_entry.h"
#include "routescan/settings.h"

namespace marquent::routescan {

// Where an entry is. Positions stay good when a list grows, and unlike an ifIndex they tell two
// addresses of one interface apart.
struct EntryPlace {
    size_t router = 0;
    std::optional<size_t> interface;

    ROUTERENTRY& In(std::vector<ROUTERENTRY>& routers) const {
        return interface ? routers[router].interfaces[*interface] : routers[router];
    }
};

// A request in flight. The agent object numbers its requests by itself, so a tag alone says
// nothing.
struct RequestTag {
    WORD number = 0;
    bool isAgents = false;

    bool operator==(const RequestTag&) const = default;
};

struct RTRREQSLOT {
    EntryPlace place;
    RequestTag tag;
    DWORD cyclesLeft = 0;  // until the request is given up
    int rowsRead = 0;      // by its walk, when the cycles were last counted
};

// Paces the requests to a list of routers, and keeps track of those in flight.
class RequestSlots {
public:
    // `pick` gives the next entry to ask, and `send` sends its request; nothing if there is none.
    using Pick = std::function<std::optional<EntryPlace>()>;
    using Send = std::function<std::optional<RequestTag>(ROUTERENTRY&)>;
    // How many rows the walk of a request in flight has read; -1 if there is no such walk.
    using Progress = std::function<int(const RequestTag&)>;

    RequestSlots(std::vector<ROUTERENTRY>& routers, const Settings& settings, WORD timeOut);

    // Counts a cycle, and fails the entries whose reply is overdue: those that have had no answer
    // for the soft time-out, since their request was sent or since their walk last read a row.
    void CountCycle(const Progress& progress);

    // Sends one cycle's share.
    void SendCycle(const Pick& pick, const Send& send);

    bool IsEmpty() const { return m_slots.empty(); }

    // Frees the slot of a reply. Nothing if the request has been given up.
    std::optional<EntryPlace> Take(RequestTag tag);

private:
    std::vector<ROUTERENTRY>& m_routers;
    size_t m_capacity;
    size_t m_perCycle;
    DWORD m_cyclesAllowed;
    std::vector<RTRREQSLOT> m_slots;
};

// Marks an entry as failed, and says so in the title.
void FailEntry(ROUTERENTRY& entry);

// Says in the title and the log that the entry's table failed part of the way, and that what was
// read of it is kept.
void SayCut(const ROUTERENTRY& entry, XltrStatus status);

}  // namespace marquent::routescan
