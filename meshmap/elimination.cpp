#include "meshmap/elimination.h"

#include <algorithm>
#include <set>

#include "meshmap/trace.h"

namespace marquent::meshmap {
namespace {

// The interface index of a row that a chassis has seen on any of its segments.
constexpr BYTE kAnyInterface = 0;

struct OtherModules {
    std::set<MacAddress> macs;
    std::set<NETADDRESS> addresses;
};

OtherModules ModulesBeside(const NMMRECORD& nmm, std::span<const AddressEntry> table) {
    OtherModules others;
    for (size_t i = 0; i < table.size(); ++i) {
        if (i != nmm.addressEntry && table[i].mac != nmm.primaryMac) {
            others.macs.insert(table[i].mac);
            others.addresses.insert(table[i].address);
        }
    }
    return others;
}

void RemovePort(std::vector<NodeRow>& rows, BYTE slot, BYTE port) {
    vTraceLine("(NodeEliminate): mark all nodes invalidate\n");
    for (NodeRow& row : rows) {
        if (row.slot == slot && row.port == port)
            row.removed = true;
    }
}

void RemoveForeignRows(NMMRECORD& nmm, const OtherModules& others) {
    for (auto row = nmm.nodes.begin(); row != nmm.nodes.end(); ++row) {
        if (row->removed)
            continue;
        if (row->ifIndex == kAnyInterface && !nmm.attachments.empty()) {
            row->removed = std::any_of(row + 1, nmm.nodes.end(), [&](const NodeRow& later) {
                return !later.removed && later.mac == row->mac;
            });
        } else if (row->ifIndex != nmm.ifIndex) {
            row->removed = true;
            continue;
        }
        // Whatever is heard on a port together with another module lies behind that module.
        if (others.macs.contains(row->mac))
            RemovePort(nmm.nodes, row->slot, row->port);
    }
}

void ReviveOwnRow(NMMRECORD& nmm) {
    const auto own = std::ranges::find_if(nmm.nodes, [&](const NodeRow& row) {
        return row.ifIndex == kAnyInterface && row.mac == nmm.primaryMac;
    });
    if (own != nmm.nodes.end() && !nmm.SeesItself())
        own->removed = false;
}

// A node that uses another module's network address is that module under a further MAC address.
void RemoveModuleAliases(NMMRECORD& nmm, const OtherModules& others) {
    vTraceLine("(NodeEliminate): In remove duplicate address\n");
    std::set<MacAddress> aliases;
    for (const HostRow& host : nmm.hosts) {
        if (others.addresses.contains(host.address))
            aliases.insert(host.mac);
    }
    for (NodeRow& row : nmm.nodes) {
        if (aliases.contains(row.mac)) {
            vTraceLine("(NodeEliminate): remove duplicate netaddress\n");
            row.removed = true;
        }
    }
}

}  // namespace

void NodeEliminate(NmmList& list) {
    if (list.addresses.empty())
        vTraceLine("(NodeEliminate):No hNmmList\n");
    for (NMMRECORD& nmm : list.records) {
        if (nmm.excluded || nmm.nodes.empty())
            continue;
        const OtherModules others = ModulesBeside(nmm, list.addresses);
        RemoveForeignRows(nmm, others);
        ReviveOwnRow(nmm);
        if (!nmm.hosts.empty() && !list.addresses.empty())
            RemoveModuleAliases(nmm, others);
    }
    vTraceLine("(NodeEliminate): exit!\n");
}

void NmmEliminate(NmmList& list) {
    for (auto nmm = list.records.begin(); nmm != list.records.end(); ++nmm) {
        if (nmm->excluded || nmm->topologyMac == nmm->primaryMac)
            continue;
        nmm->excluded = std::any_of(nmm + 1, list.records.end(), [&](const NMMRECORD& later) {
            return !later.excluded && later.address == nmm->address;
        });
    }
    vTraceLine("(NmmEliminate): exit!\n");
}

void vNodeEliminateByAttPoint(NmmList& list) {
    for (NMMRECORD& nmm : list.records) {
        if (nmm.excluded || nmm.attachments.empty())
            continue;
        nmm.attachmentPoint = iLookupAttachment(nmm.attachments, nmm.slot, nmm.ifIndex);
        for (NodeRow& row : nmm.nodes) {
            if (iLookupAttachment(nmm.attachments, row.slot, row.cluster) != nmm.attachmentPoint)
                row.removed = true;
        }
    }
}

}  // namespace marquent::meshmap
