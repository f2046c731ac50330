// LAN emulation clients. Each spans four tables.
#include "platform/system/text.h"
#include "swmgmt/merge.h"
#include "swmgmt/mib.h"

namespace marquent::swmgmt {
namespace {

constexpr Table kLec{"1.3.6.1.4.1.353.5.3.1.1.1.1."};
constexpr Column kIndex = kLec[1];
constexpr Column kStatus = kLec[2];
constexpr Column kElanName = kLec[7].Octets(32);
// The columns of values14to23. Those from kSecondBatch on do not fit into the first request.
constexpr unsigned kFirstValue = 14;
constexpr unsigned kSecondBatch = 20;
constexpr unsigned kLastValue = 23;

constexpr Column kCurrentAddress = Table{"1.3.6.1.4.1.353.5.3.1.1.2.1."}[2].Octets(kAtmAddressSize);
// By client, and the address with its length.
constexpr Column kOwnAddressStatus = Table{"1.3.6.1.4.1.353.5.3.1.1.6.1."}[2];

// By client and row number.
constexpr Table kAddressList{"1.3.6.1.4.1.930.2.2.3.2.1.1."};
constexpr Column kListType = kAddressList[2];
constexpr Column kListAddress = kAddressList[3].Octets(kAtmAddressSize);
constexpr Column kListStatus = kAddressList[4];
constexpr int32_t kType4 = 4;
constexpr int32_t kTypeNotKept = 5;

constexpr uint32_t kAllChanged = 0x7FFF'FFFF;

// The record holds four addresses of each kind. Those beyond are left out, and the rest of the
// list is still read.
void ReadAddressList(Operation& op, uint32_t index, LecClient& client) {
    const auto leaveOut = [&op, index] {
        op.ReportLeftOut(Format("an address of client %u", index));
    };
    for (const Reply& row : op.At(index).WalkBelow({kAddressList[1], kListType, kListAddress})) {
        if (row[kListType] == kType4) {
            if (AtmAddress* address = PlaceIfRoom(client.type4Addresses, client.type4Count)) {
                row.CopyTo(kListAddress, *address);
                ++client.type4Count;
            } else {
                leaveOut();
            }
        } else if (row[kListType] != kTypeNotKept) {
            if (TypedAtmAddress* other = PlaceIfRoom(client.otherAddresses, client.otherCount)) {
                other->type = row[kListType];
                row.CopyTo(kListAddress, other->address);
                ++client.otherCount;
            } else {
                leaveOut();
            }
        }
    }
}

LecClient ReadSettings(Operation& op, const Reply& row) {
    const Reply rest = op.At(row[kIndex]).Get({kLec[20], kLec[21], kLec[22], kLec[23], kLec[12]});
    LecClient client{.changeMask = kAllChanged};
    client.index = row[kIndex] - 1u;
    client.status = OneIf(IsActive(row[kStatus]));
    client.value4 = row[kLec[4]];
    client.value5 = row[kLec[5]] - 1u;
    client.value6 = row[kLec[6]] - 1u;
    row.Text(kElanName).copy(client.elanName, sizeof(client.elanName));
    row.CopyTo(kCurrentAddress, client.atmAddress);
    client.value10 = row[kLec[10]];
    client.value11 = row[kLec[11]];
    client.value13 = row[kLec[13]];
    client.value9 = static_cast<uint8_t>(row[kLec[9]]);
    for (unsigned column = kFirstValue; column <= kLastValue; ++column)
        client.values14to23[column - kFirstValue] =
            (column < kSecondBatch ? row : rest)[kLec[column]];
    client.value12 = rest[kLec[12]];
    return client;
}

void GetClients(Operation& op, _LECCONFIG& record) {
    record = {};
    op.Refresh(&SessionCache::lecClients, [&] {
        for (const Reply& row :
             op.At().Walk({kIndex, kStatus, kLec[4], kLec[5], kLec[6], kElanName, kCurrentAddress,
                           kLec[10], kLec[11], kLec[13], kLec[9], kLec[14], kLec[15], kLec[16],
                           kLec[17], kLec[18], kLec[19]})) {
            const LecClient settings = ReadSettings(op, row);
            ReadAddressList(op, row[kIndex], Append(record, record.clients) = settings);
        }
        return Used(record.clients, record.count);
    });
}

void WriteSettings(Operation& op, const LecClient& client) {
    const uint32_t index = client.index + 1;
    Request request = op.At(index);
    request.Put(kStatus, client.status != 0 ? kCreateAndGo : kCreateAndWait)
        .Put(kLec[4], client.value4)
        .Put(kLec[5], client.value5 + 1)
        .Put(kLec[6], client.value6 + 1)
        .Put(kElanName, BytesOf(client.elanName));
    request.At(index, kAtmAddressSize, BytesOf(client.atmAddress))
        .Put(kOwnAddressStatus, kCreateAndGo);
    request.At(index)
        .Put(kLec[10], client.value10)
        .Put(kLec[11], client.value11)
        .Put(kLec[13], client.value13)
        .Put(kLec[9], client.value9);
    for (unsigned column = kFirstValue; column <= kLastValue; ++column) {
        if (column == kSecondBatch)
            request.Set();
        request.Put(kLec[column], client.values14to23[column - kFirstValue]);
    }
    request.Put(kLec[12], client.value12).Set();
}

void WriteAddressList(Operation& op, const LecClient& client) {
    const auto writeRow = [&](uint32_t number, int32_t type, const AtmAddress& address) {
        op.At(client.index + 1, number)
            .Put(kListStatus, kCreateRow)
            .Put(kListType, type)
            .Put(kListAddress, address)
            .Set();
    };
    op.Tolerate([&] {
        for (uint32_t i = 0; i < client.otherCount; ++i)
            writeRow(i + 1, client.otherAddresses[i].type, client.otherAddresses[i].address);
    });
    op.Tolerate([&] {
        for (uint32_t i = 0; i < client.type4Count; ++i)
            writeRow(client.otherCount + i + 1, kType4, client.type4Addresses[i]);
    });
}

void Normalise(LecClient& client) {
    Require(client.otherCount <= std::size(client.otherAddresses) &&
                client.type4Count <= std::size(client.type4Addresses),
            swresult::kBadArgument);
    std::fill(std::ranges::find(client.elanName, '\0'), std::end(client.elanName), '\0');
}

void SetClients(Operation& op, _LECCONFIG& record) {
    op.Cached(&SessionCache::lecClients);
    const auto wanted = Used(record.clients, record.count);
    std::ranges::for_each(wanted, Normalise);
    _LECCONFIG fresh;
    GetClients(op, fresh);

    const TableWriter<LecClient> writer{
        .key = [](const LecClient& client) { return client.index; },
        .remove =
            [&](LecClient& client) {
                op.Tolerate([&] { op.At(client.index + 1).Put(kStatus, kDestroy).Set(); });
            },
        .write =
            [&](const LecClient& client, LecClient*) {
                WriteSettings(op, client);
                op.NoteMajorChange();
                WriteAddressList(op, client);
            },
    };
    MergeRows(op, op.Cached(&SessionCache::lecClients), wanted, writer);
    op.FinishWriting();
}

}  // namespace
}  // namespace marquent::swmgmt

namespace marquent {

SWMGMT_OPERATION(GETLANELECINFO, _LECCONFIG, GetClients)
SWMGMT_OPERATION(SETLANELECINFO, _LECCONFIG, SetClients)

}  // namespace marquent
