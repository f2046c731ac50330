#include "meshmap/node_records.h"

#include <algorithm>
#include <map>

#include "meshmap/settings.h"

namespace marquent::meshmap {
namespace {

constexpr size_t kMaxRouterListLength = 300;

// The network addresses that one module has seen its nodes use.
class AddressBook {
public:
    explicit AddressBook(const NMMRECORD& nmm) {
        for (const HostRow& host : nmm.hosts)
            KeepIfNewest(host);
        if (nmm.inFamily) {
            m_routers =
                GetPrivateProfileString("Skip NetAddress", "ROUTERS", "", vIniPath(kOptionsFile))
                    .substr(0, kMaxRouterListLength);
        }
    }

    // The newest address of each kind, in the order in which the kinds were met.
    void bFillNodeAddresses(TopologyNode& node) const {
        const auto hosts = m_newest.find(node.record.mac);
        if (hosts == m_newest.end() || bIsSkippedRouter(node.record.mac))
            return;
        for (const HostRow& host : hosts->second)
            node.addresses.push_back(host.address);
    }

private:
    void KeepIfNewest(const HostRow& host) {
        std::vector<HostRow>& kept = m_newest[host.mac];
        const auto rival = std::ranges::find_if(
            kept, [&](const HostRow& other) { return other.address.kind == host.address.kind; });
        if (rival == kept.end())
            kept.push_back(host);
        else if (host.timeStamp > rival->timeStamp)
            *rival = host;
    }

    // A router's frames carry the addresses of the stations behind it, not its own.
    bool bIsSkippedRouter(const MacAddress& mac) const {
        const std::string maker = Format("%02X%02X%02X", mac.bytes[0], mac.bytes[1], mac.bytes[2]);
        return m_routers.find(maker) != std::string::npos;
    }

    std::map<MacAddress, std::vector<HostRow>> m_newest;
    std::string m_routers;
};

// The record of a node that a module has in `row`; without a row, that of the module itself.
TopologyNode Describe(const NMMRECORD& nmm, const NodeRow* row, const AddressBook& addresses) {
    TopologyNode node{{.mac = row ? row->mac : nmm.primaryMac,
                       .moduleMac = nmm.primaryMac,
                       .moduleInterface = nmm.ifIndex,
                       .encodeFactor = nmm.encodeFactor}};
    NodeRecord& record = node.record;
    if (row) {
        record.status = row->status;
        record.slot = row->slot;
        record.port = row->port;
        record.cluster = row->cluster;
        record.relativePosition = row->relativePosition;
    }
    if (record.mac != nmm.primaryMac) {
        addresses.bFillNodeAddresses(node);
        return node;
    }
    record.kind = NodeKind::Module;
    if (nmm.slot != 0)
        record.slot = nmm.slot;
    record.port = 0;
    record.attachmentPoint = LOBYTE(nmm.attachmentPoint);
    record.identity = nmm.identity;
    node.addresses = {nmm.address};
    return node;
}

}  // namespace

std::vector<TopologyNode> bFormatEnetNodes(const NmmList& list) {
    std::vector<TopologyNode> nodes;
    for (const NMMRECORD& nmm : list.records) {
        if (!nmm.IsReported())
            continue;
        const AddressBook addresses(nmm);
        for (const NodeRow& row : nmm.nodes) {
            if (!row.removed)
                nodes.push_back(Describe(nmm, &row, addresses));
        }
        if (!nmm.SeesItself())
            nodes.push_back(Describe(nmm, nullptr, addresses));
    }
    return nodes;
}

std::vector<TopologyNode> bFormatTRNodes(const NmmList& list,
                                         std::span<const StationRow> stations) {
    // Of two modules that have a station, the later one holds.
    std::map<MacAddress, TopologyNode> seenByModules;
    for (TopologyNode& node : bFormatEnetNodes(list)) {
        node.record.attachmentPoint = 0;
        seenByModules[node.record.mac] = node;
    }
    std::map<MacAddress, size_t> downstreamOf;
    for (size_t i = 0; i < stations.size(); ++i)
        downstreamOf.emplace(stations[i].upstream, i);

    std::vector<TopologyNode> ring;
    std::vector<bool> visited(stations.size());
    for (size_t at = 0; !visited[at];) {
        visited[at] = true;
        const MacAddress& mac = stations[at].mac;
        const auto seen = seenByModules.find(mac);
        ring.push_back(seen == seenByModules.end() ? TopologyNode{{.mac = mac}} : seen->second);
        const auto next = downstreamOf.find(mac);
        if (next == downstreamOf.end())
            break;
        at = next->second;
    }
    return ring;
}

}  // namespace marquent::meshmap
