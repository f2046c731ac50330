/*
 * Completes the module records in place once their tables have been read: component type, slot and
 * interface, the clusters of the nodes and their relative positions. Clusters come from the
 * module's own attachments if it has any, or else from the settings file; with neither, the nodes
 * keep the cluster they had. Excluded modules are left as they are.
 */
#include "meshmap/clusters.h"

#include <algorithm>

#include "meshmap/board_types.h"

namespace marquent::meshmap {
namespace {

// The type of the sub-component that serves the module's interface, or else that of its board.
void AssignComponentType(NMMRECORD& nmm) {
    WORD subComponent = nmm.ifIndex;
    bool boardFound = false;
    for (const ComponentRow& row : nmm.components) {
        if (!row.BelongsToBoard(nmm.slot))
            continue;
        if (row.subIndex == 0) {
            nmm.identity.componentType = row.type;
            boardFound = true;
            const std::optional<ComInfo> info = bReadComInfo(row.type);
            // With ownsFirstInterface set, interface 3 belongs to sub-component 2, while interface
            // 1 stays 1. Rows of sub-components count only after their board's row, which settles
            // this shift.
            if (info && info->ownsFirstInterface == 1 && subComponent > 1)
                --subComponent;
        } else if (boardFound && row.subIndex == subComponent) {
            nmm.identity.componentType = row.type;
            return;
        }
    }
}

// A module sees itself on the port whose number is that of its interface.
void AssignPlaceFromOwnRow(NMMRECORD& nmm) {
    for (const NodeRow& row : nmm.nodes) {
        if (!nmm.IsOwn(row))
            continue;
        // Only a zero is filled in, so a slot or interface already known wins over the node row.
        if (nmm.slot == 0)
            nmm.slot = row.slot;
        if (nmm.ifIndex == 0)
            nmm.ifIndex = row.port;
    }
}

void AssignPortMasks(NMMRECORD& nmm) {
    for (AttachmentRow& attachment : nmm.attachments) {
        const auto board = std::ranges::find_if(nmm.components, [&](const ComponentRow& row) {
            return row.BelongsToBoard(attachment.board);
        });
        attachment.portMask = board == nmm.components.end()
                                  ? DefaultPortMap(attachment.index)
                                  : dwReadPortMap(board->type, attachment.index);
    }
}

// A port that is in no cluster is one of its own.
void vAssignClusters(std::vector<NodeRow>& nodes, std::span<const AttachmentRow> clusters) {
    for (NodeRow& node : nodes) {
        if (node.removed || node.slot == 0 || node.port == 0)
            continue;
        const DWORD portBit = DefaultPortMap(node.port);
        const auto cluster = std::ranges::find_if(clusters, [&](const AttachmentRow& row) {
            // Port 5 has bit 0x10, so a mask of 0x1F holds it. A port above 32 has no bit, matches
            // nothing and keeps its own number as its cluster.
            return row.board == node.slot && (row.portMask & portBit) != 0;
        });
        node.cluster = cluster == clusters.end() ? node.port : LOBYTE(cluster->index);
    }
}

void vAssignRelPos(std::vector<NodeRow>& nodes, std::span<const ComponentRow> components) {
    for (NodeRow& node : nodes) {
        if (node.removed || node.slot == 0)
            continue;
        const auto board = std::ranges::find_if(components, [&](const ComponentRow& row) {
            return row.BelongsToBoard(node.slot) && row.subIndex == 0;
        });
        // Without a row for the board itself, the slot number serves as the position.
        node.relativePosition = board == components.end() ? node.slot : board->relativePosition;
    }
}

}  // namespace

void vAssignRestInfo(NmmList& list) {
    for (NMMRECORD& nmm : list.records) {
        if (nmm.excluded)
            continue;
        AssignComponentType(nmm);
        AssignPlaceFromOwnRow(nmm);
        if (!nmm.attachments.empty()) {
            // The masks must be in place first, because vAssignClusters finds a node's cluster by
            // them.
            AssignPortMasks(nmm);
            vAssignClusters(nmm.nodes, nmm.attachments);
        } else if (const auto clusters = hReadClusterPortMaps(nmm.components); !clusters.empty()) {
            vAssignClusters(nmm.nodes, clusters);
        }
        if (nmm.encodeFactor > 1 && !nmm.components.empty())
            vAssignRelPos(nmm.nodes, nmm.components);
    }
}

}  // namespace marquent::meshmap
