// The combined LAN emulation and broadcast servers. Each spans three tables.
#include "platform/system/text.h"
#include "swmgmt/merge.h"
#include "swmgmt/mib.h"

namespace marquent::swmgmt {
namespace {

constexpr Table kLes{"1.3.6.1.4.1.353.5.3.3.1.2.1."};
constexpr Column kIndex = kLes[1];
constexpr Column kAddress2 = kLes[2].Octets(kAtmAddressSize);
constexpr Column kAddress3 = kLes[3].Octets(kAtmAddressSize);
constexpr Column kAddress4 = kLes[4].Octets(kAtmAddressSize);
constexpr Column kName = kLes[5].Octets(32);
constexpr Column kTime = kLes[7].As(Tag::TimeTicks);
constexpr Column kStatus = kLes[13];

constexpr Table kExtra{"1.3.6.1.4.1.930.2.2.3.1.1.1."};
constexpr Column kExtraAddress4 = kExtra[4].Octets(kAtmAddressSize);
constexpr Column kExtraAddress5 = kExtra[5].Octets(kAtmAddressSize);

// By service and row number.
constexpr Table kPairs{"1.3.6.1.4.1.930.2.2.3.1.2.1."};
constexpr Column kPairNumber = kPairs[2];
constexpr Column kPairAddress3 = kPairs[3].Octets(kAtmAddressSize);
constexpr Column kPairAddress4 = kPairs[4].Octets(kAtmAddressSize);
constexpr Column kPairStatus = kPairs[5];

void ReadService(Operation& op, const Reply& row, LesBus& service) {
    service.index = row[kIndex] - 1u;
    service.flag12 = row[kLes[12]] == 2;
    service.value6 = row[kLes[6]];
    service.nameLength = row.CopyTo(kName, service.name);
    service.value9 = row[kLes[9]];
    service.value8 = row[kLes[8]];
    service.value7 = row[kTime];
    service.flag11 = row[kLes[11]] == 2;
    service.extraFlag = row[kExtra[2]] == 1;
    service.extraValue = row[kExtra[3]];
    row.CopyTo(kAddress2, service.address2);
    row.CopyTo(kAddress3, service.address3);
    row.CopyTo(kAddress4, service.address4);
    row.CopyTo(kExtraAddress4, service.extraAddress4);
    row.CopyTo(kAddress3, service.address3Again, 1);
    row.CopyTo(kExtraAddress5, service.extraAddress5);

    for (const Reply& pairRow :
         op.At(row[kIndex]).WalkBelow({kPairNumber, kPairAddress3, kPairAddress4})) {
        // The record holds three pairs; the walk ends after those.
        AtmAddressPair* pair = PlaceIfRoom(service.pairs, service.pairCount);
        if (!pair) {
            op.ReportLeftOut(Format("the fourth address pair of service %d", row[kIndex]));
            break;
        }
        pairRow.CopyTo(kPairAddress3, pair->address3);
        pairRow.CopyTo(kPairAddress4, pair->address4);
        ++service.pairCount;
    }
}

void GetServices(Operation& op, LESBUSCONFIG_& record) {
    record = {};
    op.Refresh(&SessionCache::lesBuses, [&] {
        for (const Reply& row :
             op.At().Walk({kIndex, kLes[12], kLes[6], kName, kLes[9], kLes[8], kTime, kLes[11],
                           kExtra[2], kExtra[3], kAddress2, kAddress3, kAddress4, kExtraAddress4,
                           kAddress3, kExtraAddress5}))
            ReadService(op, row, Append(record, record.services));
        return Used(record.services, record.count);
    });
}

void WriteService(Operation& op, const LesBus& service, bool isNew) {
    Request row = op.At(service.index + 1);
    row.PutIf(isNew, kStatus, kCreateAndGo)
        .Put(kLes[12], service.flag12 == 1 ? 2 : 3)
        .Put(kLes[6], service.value6)
        .Put(kName, FirstBytes(service.name, service.nameLength))
        .Put(kLes[8], service.value8)
        .Put(kAddress2, service.address2)
        .Put(kAddress3, service.address3)
        .Set();
    row.Put(kLes[9], service.value9).Set();
    row.Put(kExtra[2], OneIf(service.extraFlag)).Set();
    row.Put(kExtra[3], service.extraValue).Set();
    row.Put(kExtraAddress4, service.extraAddress4).Set();

    op.Tolerate([&] {
        for (uint32_t i = 0; i < service.pairCount; ++i) {
            op.At(service.index + 1, i + 1)
                .Put(kPairStatus, kCreateRow)
                .Put(kPairAddress3, service.pairs[i].address3)
                .Put(kPairAddress4, service.pairs[i].address4)
                .Set();
        }
    });
}

void SetServices(Operation& op, LESBUSCONFIG_& record) {
    auto& cached = op.Cached(&SessionCache::lesBuses);
    const auto wanted = Used(record.services, record.count);
    for (const LesBus& service : wanted) {
        Require(service.nameLength <= sizeof(service.name) &&
                    service.pairCount <= std::size(service.pairs),
                swresult::kBadArgument);
    }
    const TableWriter<LesBus> writer{
        .key = &LesBus::index,
        .remove =
            [&](LesBus& service) {
                op.Tolerate([&] { op.At(service.index + 1).Put(kStatus, kDestroy).Set(); });
            },
        .write = [&](const LesBus& service, LesBus* old) { WriteService(op, service, !old); },
    };
    MergeRows(op, cached, wanted, writer);
    op.FinishWriting();
}

}  // namespace
}  // namespace marquent::swmgmt

namespace marquent {

SWMGMT_OPERATION(GETLANELESBUSINFO, LESBUSCONFIG_, GetServices)
SWMGMT_OPERATION(SETLANELESBUSINFO, LESBUSCONFIG_, SetServices)

}  // namespace marquent
