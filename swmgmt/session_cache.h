// What the library last saw on a switch. The SETs compare with it to find what has changed.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "swmgmt/numbering.h"
#include "swmgmt/records.h"

namespace marquent::swmgmt {

// The rows of one of the switch's tables. A SET updates them as the switch accepts each one.
template <typename Row>
struct CachedTable {
    std::list<Row> rows;
    // A rewrite broke off, so the switch holds neither these rows nor the caller's.
    bool inDoubt = false;

    template <typename Rows>
    bool Holds(const Rows& other) const {
        return !inDoubt && SameRows(rows, other);
    }

    template <typename Rows>
    void Assign(const Rows& other) {
        rows.assign(other.begin(), other.end());
        inDoubt = false;
    }
};

// A board can have more ports than a slot/port byte has room for. The later ones then have the
// bytes of the next slot's first ports, so the byte alone does not say where a port is.
template <typename Port>
struct Placed {
    Port port;
    PortPlace place;
};

// What a manager may read through the session's `shadow`: the first records of the cache, where
// the manager expects them, in a zero-filled block of the size it knows.
constexpr size_t kCacheBlockSize = 21182;
struct [[gnu::packed]] CacheBlock {
    HARDWAREINFO hardware;
    SYSTEMCONFIG system;
    uint8_t rest[kCacheBlockSize - sizeof(HARDWAREINFO) - sizeof(SYSTEMCONFIG)];
};
static_assert(sizeof(CacheBlock) == kCacheBlockSize);

// A record that lives in the block, and whether a GET has filled it.
template <typename Record>
class BlockPart {
public:
    explicit BlockPart(Record& place) : m_place(place) {}
    BlockPart(const BlockPart&) = delete;
    BlockPart& operator=(const BlockPart&) = delete;

    explicit operator bool() const { return m_filled; }
    Record& operator*() const { return m_place; }
    Record* operator->() const { return &m_place; }
    BlockPart& operator=(const Record& record) {
        m_place = record;
        m_filled = true;
        return *this;
    }

private:
    Record& m_place;
    bool m_filled = false;
};

// Each part is empty until its GET has succeeded.
struct SessionCache {
    CacheBlock block{};
    template <typename Row>
    using Table = std::optional<CachedTable<Row>>;

    uint16_t changedFlag = 0;
    uint16_t majorChangeFlag = 0;

    BlockPart<HARDWAREINFO> hardware{block.hardware};
    BlockPart<SYSTEMCONFIG> system{block.system};
    std::optional<_MULTIIP> secondAddress;
    Table<TrapReceiver> trapReceivers;
    Table<Placed<PortConfig>> ports;
    Table<Placed<PortState>> portStates;
    Table<Station> stations;
    Table<BridgeGroup> bridgeGroups;
    Table<Vlan> vlans;
    Table<Filter> filters;
    // By the big-endian number of their names: the filters whose rules name ports that the record
    // cannot hold. A SET must not delete or rewrite them, which would lose those ports.
    std::set<uint64_t> filtersWithPortsLeftOut;
    Table<FilterPort> filterPorts;
    Table<NetBiosPort> netBiosPorts;
    // The interface of each of them, by slot/port byte. A ring's interface has none in the map of
    // board ports.
    std::map<uint8_t, uint16_t> netBiosInterfaces;
    Table<CellCircuit> cellCircuits;
    Table<PacketCircuit> packetCircuits;
    Table<AtmElan> atmElans;
    std::optional<ATM_SIG_PORT_CFG_> signallingPorts;
    std::optional<ATMGLOBALCONFIG_> signalling;
    Table<CallRoute> callRoutes;
    Table<LecsElan> lecsElans;
    Table<LecsServer> lecsServers;
    Table<LecsSettings> lecsSettings;
    Table<LecClient> lecClients;
    Table<LesBus> lesBuses;
    std::optional<LECS_ATMF_POLICY_CFG_> policy;
    std::optional<LECS_ATMF_ASSIGNBY_ATM_CFG_> policyByAtm;
    std::optional<LECS_ATMF_ASSIGNBY_MAC_CFG_> policyByMac;
    std::optional<LECS_ATMF_ASSIGNBY_RD_CFG_> policyByRouteDescriptor;
    std::optional<LECS_ATMF_TLV_CFG_> tlv;
};

// Visits every session with the host name of `session`, itself included.
void ForEachSessionOfHost(CSNMPCOMM& session, const std::function<void(CSNMPCOMM&)>& visit);

// The cache of the session's host, which the session joins if it is new. Null when there is none.
SessionCache* FindCache(CSNMPCOMM& session);

// The same, made when there is none. It lasts until the library is unloaded.
SessionCache& FindOrCreateCache(CSNMPCOMM& session);

}  // namespace marquent::swmgmt
