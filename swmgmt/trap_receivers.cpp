#include "swmgmt/merge.h"

namespace marquent::swmgmt {
namespace {

constexpr Table kReceivers{"1.3.6.1.4.1.45.1.6.4.3.4.1."};
constexpr Column kIndex = kReceivers[1];
constexpr Column kState = kReceivers[2];
constexpr Column kValue3 = kReceivers[3];
constexpr Column kAddress = kReceivers[4].Octets(16);
constexpr Column kText = kReceivers[5].Octets(64);
enum State { kEnabled = 2, kDisable = 3, kDelete = 4, kCreate = 5 };

constexpr size_t kLongestText = 31;

void GetReceivers(Operation& op, _TRAPCONFIG& record) {
    record = {};
    op.Refresh(&SessionCache::trapReceivers, [&] {
        for (const Reply& row : op.Top().Walk({kIndex, kState, kValue3, kAddress, kText})) {
            TrapReceiver& receiver = Append(record, record.receivers);
            receiver.value3 = row[kValue3];
            row.CopyTo(kAddress, receiver.address);
            receiver.enabled = row[kState] == kEnabled;
            receiver.textLength = row.Text(kText).copy(receiver.text, kLongestText);
        }
        return Used(record.receivers, record.count);
    });
}

void SetReceivers(Operation& op, _TRAPCONFIG& record) {
    auto& cached = op.Cached(&SessionCache::trapReceivers);
    const auto wanted = Used(record.receivers, record.count);
    for (const TrapReceiver& receiver : wanted)
        Require(receiver.textLength <= kLongestText, swresult::kBadArgument);

    const auto create = [&op](uint32_t number, const TrapReceiver& receiver) {
        Request row = op.At(number).Checked();
        row.Put(kState, kCreate)
            .Put(kValue3, receiver.value3)
            .Put(kAddress, receiver.address)
            .Put(kText, FirstBytes(receiver.text, receiver.textLength))
            .Set();
        if (!receiver.enabled)
            row.Put(kState, kDisable).Set();
    };
    RewriteRows(op, cached, wanted, kIndex, kState, kDelete, create);
}

}  // namespace
}  // namespace marquent::swmgmt

namespace marquent {

SWMGMT_OPERATION(GETMULTITRAP, _TRAPCONFIG, GetReceivers)
SWMGMT_OPERATION(SETMULTITRAP, _TRAPCONFIG, SetReceivers)

}  // namespace marquent
