#include "routescan/own_requests.h"

#include <algorithm>

#include "host/tarsik/tarsik.h"
#include "translator/translator.h"

namespace marquent::routescan {
namespace {

constexpr WORD kPrefixSize = 1024;
constexpr WORD kRowsPerBlock = 255;
constexpr size_t kRangeOffset = kRequestDataOffset + 13;

// In the header's first user word, which nobody else touches.
constexpr WORD kContinued = 0xC047;

constexpr NETADDRESS kLowest = NETADDRESS::FromIp({{0, 0, 0, 0}});
constexpr NETADDRESS kLowestHost = NETADDRESS::FromIp({{0, 0, 0, 1}});
constexpr NETADDRESS kHighest = NETADDRESS::FromIp({{255, 255, 255, 255}});

struct [[gnu::packed]] AddressRow {
    NETADDRESS address;
    WORD interfaceIndex;
    NETADDRESS mask;
    WORD reserved;
};
static_assert(sizeof(AddressRow) == 26);

struct [[gnu::packed]] NetToMediaIndex {
    WORD interfaceIndex;
    NETADDRESS address;
};

struct [[gnu::packed]] NetToMediaRow {
    WORD interfaceIndex;
    MacAddress mac;
    NETADDRESS address;
    WORD type;
};
static_assert(sizeof(NetToMediaRow) == 21);

constexpr WORD kInternetFamily = 1;

struct [[gnu::packed]] AtIndex {
    WORD interfaceIndex;
    WORD family;
    NETADDRESS address;
};

struct [[gnu::packed]] AtRow {
    WORD interfaceIndex;
    MacAddress mac;
    NETADDRESS address;
};
static_assert(sizeof(AtRow) == 19);

template <class Row, class Index>
OwnedRequest MakeBlock(WORD templateId, const Index& from, const Index& to) {
    constexpr WORD kCapacity = kRowsPerBlock * sizeof(Row);
    constexpr WORD kFirstRow = kRequestDataOffset + kPrefixSize;
    OwnedRequest block(hTrackAlloc(kSharedBlock, kFirstRow + kCapacity));
    if (const LockedBlock lock{block.Handle()}) {
        *lock.As<XLTRREQUEST>() = {.layout = BlockLayout::Request,
                                   .templateId = templateId,
                                   .submitFlag = 1,
                                   .transport = XltrTransport::Network,
                                   .hasData = 1,
                                   .userWord3 = kFirstRow,
                                   .valueCapacity = kCapacity,
                                   .prefixSize = kPrefixSize};
        const std::span<Index> range = lock.Array<Index>(kRangeOffset, 2);
        range.front() = from;
        range.back() = to;
    }
    return block;
}

OwnedRequest MakeBlockFor(const ROUTERENTRY& entry) {
    const WORD interface = entry.record.interfaceIndex;
    switch (entry.step) {
    case RTR_STEP_ADDRTABLE:
        return MakeBlock<AddressRow>(RTR_TMPL_ADDRTABLE, kLowest, kHighest);
    case RTR_STEP_NETTOMEDIA:
        return MakeBlock<NetToMediaRow>(
            RTR_TMPL_NETTOMEDIA, NetToMediaIndex{interface, kLowestHost}, {interface, kHighest});
    case RTR_STEP_ATTABLE:
        return MakeBlock<AtRow>(RTR_TMPL_ATTABLE, AtIndex{interface, kInternetFamily, kLowestHost},
                                {interface, kInternetFamily, kHighest});
    default:
        return {};
    }
}

template <class Row>
void AppendDevices(const MibReply& reply, std::vector<DEVRECORD>& devices) {
    for (const Row& row : reply.RowsAs<Row>())
        devices.push_back({.address = row.address, .mac = row.mac});
}

bool EndedWithoutRows(const MibReply& reply) {
    const bool ended = reply.Status() == XltrStatus::Ok || reply.Status() == XltrStatus::NoSuchName;
    return ended && reply.RowCount() == 0;
}

}  // namespace

bool IsAddressedTo(HGLOBAL block, HWND requester) {
    const LockedBlock lock(block);
    const XLTRREQUEST* header = lock.As<XLTRREQUEST>();
    return header && header->requester == requester;
}

std::optional<RequestTag> SendOwnRequest(ROUTERENTRY& entry, HWND requester, WORD timeOut) {
    OwnedRequest block = entry.continuation ? std::move(entry.continuation) : MakeBlockFor(entry);
    const LockedBlock lock(block.Handle());
    XLTRREQUEST* header = lock.As<XLTRREQUEST>();
    if (!header || !CopyText(header->community, entry.community))
        return std::nullopt;
    const std::chrono::milliseconds patience = std::chrono::seconds(timeOut);
    header->timeOut = static_cast<WORD>(std::min<int64_t>(patience.count(), UINT16_MAX));
    header->target = entry.record.address;
    header->requester = requester;
    header->tag = wGetUniqueId();
    if (iXltrSubmit(block.Handle()) != 0)
        return std::nullopt;
    std::ignore = block.Release();
    return RequestTag{header->tag};
}

std::vector<DEVRECORD> DecodeAddressTable(const MibReply& reply) {
    std::vector<DEVRECORD> interfaces;
    if (reply.Status() != XltrStatus::Ok)
        return interfaces;
    for (const AddressRow& row : reply.RowsAs<AddressRow>()) {
        interfaces.push_back({.address = row.address,
                              .secondAddress = row.mask,
                              .interfaceIndex = row.interfaceIndex});
    }
    return interfaces;
}

std::vector<DEVRECORD> DecodeArpTable(const MibReply& reply) {
    std::vector<DEVRECORD> devices;
    if (reply.Header().templateId == RTR_TMPL_NETTOMEDIA)
        AppendDevices<NetToMediaRow>(reply, devices);
    else
        AppendDevices<AtRow>(reply, devices);
    return devices;
}

bool PutOffIfTurnedAway(ROUTERENTRY& entry, MibReply& reply) {
    if (!IsTurnedAway(reply.Status()))
        return false;
    entry.ContinueWith(reply.Release());
    return true;
}

bool IsEmptyContinuation(const MibReply& reply) {
    return EndedWithoutRows(reply) && reply.Header().userWord1 == kContinued;
}

bool FoundNoTable(const MibReply& reply) {
    return EndedWithoutRows(reply) && reply.Header().userWord1 != kContinued;
}

void ContinueOrFinish(ROUTERENTRY& entry, MibReply& reply) {
    entry.ContinueWith(reply.TakeContinuation());
    if (const LockedBlock lock{entry.continuation.Handle()})
        lock.As<XLTRREQUEST>()->userWord1 = kContinued;
}

}  // namespace marquent::routescan
