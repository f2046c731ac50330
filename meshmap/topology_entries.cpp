/*
 * Turns the seed's packed table values into records, reading each field at the offset that a
 * layout gives. A module entry goes from bytes to a record, then into the shared address table,
 * and then through three checks before it joins the list. Ring entries are copied without such
 * checks. Limits on records, addresses and rows keep a long table from growing the lists without
 * end.
 */
#include "meshmap/topology_entries.h"

#include <algorithm>

#include "meshmap/trace.h"
#include "platform/system/text.h"

namespace marquent::meshmap {
namespace {

NETADDRESS IpAt(ConstBytes entry, size_t offset) {
    return NETADDRESS::FromBytes(entry.subspan(offset, kIpAddressSize));
}

// `entry` may run on to the end of the table, but must hold at least one whole entry. A field that
// the layout marks as kAbsent gets a default: the seed as reporter, port 0, and local.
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

// Its place in the table, where it may already be; none if the table is full.
std::optional<size_t> AddAddressEntry(NmmList& list, const AddressEntry& entry) {
    const auto same = std::ranges::find_if(list.addresses, [&](const AddressEntry& each) {
        return each.address == entry.address && each.mac == entry.mac;
    });
    if (same != list.addresses.end())
        return same - list.addresses.begin();
    if (list.addresses.size() >= kMaxAddressEntries)
        return std::nullopt;
    list.addresses.push_back(entry);
    return list.addresses.size() - 1;
}

// Address and MAC address must both match, so one address with two MAC addresses makes two
// records.
bool IsTaken(const NmmList& list, const NMMRECORD& nmm) {
    return std::ranges::any_of(list.records, [&](const NMMRECORD& each) {
        return each.address == nmm.address && each.topologyMac == nmm.topologyMac;
    });
}

// Multicast and broadcast addresses, among others, would carry the community to whoever listens.
bool CanHoldAgent(NmmList& list, const NETADDRESS& address) {
    const char* reason = pszNoAgentReason(address);
    if (!reason)
        return true;
    // The first refusal sets the flag, so a list full of such addresses costs one trace line.
    if (!std::exchange(list.refusedAddress, true)) {
        vTraceLine(
            Format("(hDecodeNmmTable) no agent can be at %s (%s): such modules are left "
                   "out\n",
                   vNetAddrToText(address).c_str(), reason));
    }
    return false;
}

}  // namespace

// An entry that repeats one already taken adds nothing: a module is walked and reported once.
void hDecodeNmmTable(ConstBytes entries, const ModuleEntryLayout& layout, const NETADDRESS& seed,
                     NmmList& list) {
    const size_t count = entries.size() / layout.size;
    // The inner min keeps the unsigned subtraction from wrapping. With 10 entries and room for 4,
    // 4 are examined and 6 are added to entriesLeftOut.
    const size_t room = kMaxNmmRecords - std::min(kMaxNmmRecords, list.records.size());
    const size_t examined = std::min(count, room);
    list.entriesLeftOut += count - examined;
    for (size_t i = 0; i < examined; ++i) {
        NMMRECORD nmm = DecodeEntry(entries.subspan(i * layout.size), layout, seed);
        nmm.addressEntry = AddAddressEntry(list, {nmm.address, nmm.topologyMac});
        // The address was entered above even if the entry is dropped here. CanHoldAgent comes last
        // because it traces its first refusal, which should concern an entry that would otherwise
        // be kept.
        if (nmm.IsListedBy(seed) && !IsTaken(list, nmm) && CanHoldAgent(list, nmm.address))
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
