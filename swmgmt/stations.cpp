// Stations are read from the table of all stations, and written to that of the static ones.
#include "swmgmt/code_map.h"
#include "swmgmt/merge.h"
#include "swmgmt/mib.h"

namespace marquent::swmgmt {
namespace {

// Rows of this table are read by ReadStations; no code here writes to them.
constexpr Table kStations{"1.3.6.1.4.1.930.2.1.2.22.4.1."};
constexpr Column kIndex = kStations[1];
constexpr Column kKind = kStations[2];
constexpr Column kMac = kStations[3].Octets(6, 6);
constexpr Column kSlot = kStations[4];
constexpr Column kPort = kStations[5];
// With the agent's code first, 2 becomes kStationWithText and 3 becomes kStationPlain; StaticRow
// uses the map backwards to build an index.
constexpr CodeMap<2> kKinds{{{2, kStationWithText}, {3, kStationPlain}}, {1, kStationOther}};
constexpr int32_t kInternalPort = 32;

constexpr Table kStaticStations{"1.3.6.1.4.1.930.2.1.2.22.3.1."};
constexpr Column kStaticStatus = kStaticStations[6];
constexpr Column kStaticText = kStaticStations[10].Octets(30);
constexpr uint8_t kTextUnread = 255;

// The index is the kind, the length of the MAC address, its six bytes, the slot and the port. Kind
// 2 with address 02 00 00 0a 02 10 at the agent's slot 1, port 1 gives 2.6.2.0.0.10.2.16.1.1. Slot
// and port must be in the agent's numbering, so a caller that holds a record's numbers converts
// them first.
Request StaticRow(Operation& op, const Station& station, uint32_t agentSlot, uint32_t agentPort) {
    return op.At(kKinds.ToAgent(station.kind), sizeof(station.mac), BytesOf(station.mac), agentSlot,
                 agentPort);
}

// Needs the station's kind and MAC address already filled in, and takes slot and port from the row
// because those are still the agent's. A failed read does not end the GET. It leaves kTextUnread
// in textStatus, and SetStations then sends no text for the station.
void ReadText(Operation& op, const Reply& row, Station& station) {
    const bool read = Succeeds([&] {
        const Reply reply = StaticRow(op, station, row[kSlot], row[kPort]).Get({kStaticText});
        station.textLength = station.textLength2 = reply.CopyTo(kStaticText, station.text);
    });
    if (!read)
        station.textStatus = kTextUnread;
}

void ReadStations(Operation& op, STATIONCONFIG& record) {
    const Numbering numbers = op.Numbers();
    for (const Reply& row : op.Top().Walk({kIndex, kKind, kMac, kSlot, kPort})) {
        // Tested before Append, so that a skipped row takes no entry in the record.
        if (row[kPort] == kInternalPort)
            continue;
        Station& station = Append(record, record.stations);
        const PortPlace place = numbers.In(row[kSlot], row[kPort]);
        station.slot = place.slot;
        station.port = place.port;
        row.CopyTo(kMac, station.mac);
        station.marker = 1;
        station.kind = kKinds.ToRecord(row[kKind]);
        if (station.kind == kStationWithText)
            ReadText(op, row, station);
    }
}

void GetStations(Operation& op, STATIONCONFIG& record) {
    record = {};
    // The entries that the lambda returns are what SetStations later finds in the session cache
    // and merges against.
    op.Refresh(&SessionCache::stations, [&] {
        CountOnlyIfRead(record, [&] { ReadStations(op, record); });
        return Used(record.stations, record.count);
    });
}

void SetStations(Operation& op, STATIONCONFIG& record) {
    auto& cached = op.Cached(&SessionCache::stations);
    const auto wanted = Used(record.stations, record.count);
    // Every length is checked before the first row is touched. FirstBytes takes textLength bytes
    // from the text, and an error found during the merge would leave the table half changed.
    for (const Station& station : wanted)
        Require(station.textLength <= sizeof(station.text), swresult::kBadArgument);

    // Out is the way back from the In of ReadStations, from the record's slot and port to the
    // agent's.
    const auto rowOf = [&op](const Station& station) {
        const PortPlace agent = op.Numbers().Out({station.slot, station.port});
        return StaticRow(op, station, agent.slot, agent.port).Checked();
    };
    // Stations are matched by MAC address alone, while the row's index also holds kind, slot and
    // port. A station that moved therefore has another row, so needsRecreating is true for every
    // pair.
    const TableWriter<Station> writer{
        .key = [](const Station& station) { return BigEndian(station.mac); },
        .remove = [&](Station& station) { rowOf(station).Put(kStaticStatus, kDeleteRow).Set(); },
        .write =
            [&](const Station& station, Station*) {
                rowOf(station)
                    .Put(kStaticStatus, kCreateRow)
                    .PutIf(station.kind == kStationWithText && station.textStatus == 0, kStaticText,
                           FirstBytes(station.text, station.textLength))
                    .Set();
            },
        .needsRecreating = [](const Station&, const Station&) { return true; },
    };
    MergeRows(op, cached, wanted, writer);
    op.FinishWriting();
}

}  // namespace
}  // namespace marquent::swmgmt

namespace marquent {

SWMGMT_OPERATION(GETSTATIONINFO, STATIONCONFIG, GetStations)
SWMGMT_OPERATION(SETSTATIONINFO, STATIONCONFIG, SetStations)

}  // namespace marquent
