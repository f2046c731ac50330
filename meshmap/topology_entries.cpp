#include "meshmap/topology_entries.h"

namespace marquent::meshmap {
namespace {

NETADDRESS IpAt(ConstBytes entry, size_t offset) {
    return NETADDRESS::FromBytes(entry.subspan(offset, kIpAddressSize));
}

NMMRECORD DecodeEntry(ConstBytes entry, const ModuleEntryLayout& layout, const NETADDRESS& seed) {
    NMMRECORD nmm;
    nmm.reporter = layout.reporter == kAbsent ? seed : IpAt(entry, layout.reporter);
    nmm.address = IpAt(entry, layout.ip);
    nmm.topologyMac = nmm.primaryMac = *ViewAs<MacAddress>(entry, layout.mac);
    nmm.slot = entry[layout.slot];
    nmm.port = layout.port == kAbsent ? 0 : entry[layout.port];
    nmm.identity.chassisCode = entry[layout.chassis];
    nmm.identity.backplaneCode = entry[layout.backplane];
    nmm.local = layout.local == kAbsent || entry[layout.local] == 1;
    return nmm;
}

}  // namespace

void hDecodeNmmTable(ConstBytes entries, const ModuleEntryLayout& layout, const NETADDRESS& seed,
                     NmmList& list) {
    for (; entries.size() >= layout.size && list.records.size() < kMaxNmmRecords;
         entries = entries.subspan(layout.size)) {
        NMMRECORD nmm = DecodeEntry(entries, layout, seed);
        if (list.addresses.size() < kMaxAddressEntries) {
            nmm.addressEntry = list.addresses.size();
            list.addresses.push_back({nmm.address, nmm.topologyMac});
        }
        if (nmm.IsListedBy(seed))
            list.records.push_back(std::move(nmm));
    }
}

void hDecodeTRNmmTable(ConstBytes entries, const RingEntryLayout& layout,
                       std::vector<RingEntry>& list) {
    for (; entries.size() >= layout.size && list.size() < kMaxTableRows;
         entries = entries.subspan(layout.size)) {
        list.push_back(
            {IpAt(entries, layout.ip),
             ReadBigEndian(entries.subspan(layout.ringNumber, sizeof(DWORD))),
             static_cast<WORD>(ReadBigEndian(entries.subspan(layout.ringSpeed, sizeof(WORD))))});
    }
}

}  // namespace marquent::meshmap
