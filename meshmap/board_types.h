// What RINGDESK.INI, or else our own table, says about each type of board. A section of that file
// is named after the type's object identifier.
#pragma once

#include "meshmap/nmm_list.h"

namespace marquent::meshmap {

// Other programs share the "ComInfo" setting; of its values meshmap has use for one.
struct ComInfo {
    WORD key = 0;  // the 13th sub-identifier of the type; 0 for a record from the file
    WORD first = 0;
    WORD second = 0;
    BYTE third = 0;
    BYTE fourth = 0;
    WORD ownsFirstInterface = 0;  // 1: the interfaces of its sub-components are numbered from 2
    WORD sixth = 0;
};

std::optional<ComInfo> bReadComInfo(const ShortOid& type);

// Without a setting, cluster n is port n alone.
DWORD DefaultPortMap(WORD cluster);

// The ports of one cluster; none for an empty type.
DWORD dwReadPortMap(const ShortOid& type, WORD cluster);

// The clusters that the file defines for these boards, attached to nothing.
std::vector<AttachmentRow> hReadClusterPortMaps(std::span<const ComponentRow> components);

}  // namespace marquent::meshmap
