#include "hubscan/requester.h"

#include "host/objhelp/discard.h"
#include "host/tarsik/tarsik.h"
#include "host/typebase/typebase.h"
#include "platform/system/message.h"
#include "translator/translator.h"

namespace marquent::hubscan {
namespace {

constexpr WORD kQueryMark = 0xFFFF;  // in userWord1; userWord2 counts the retries
constexpr WORD kQueryDataSize = 10240;
constexpr WORD kMaxRetries = 3;

constexpr int kTimeOutUnit = 300;  // milliseconds
constexpr WORD kUnknownDeviceTimeOut = 2;

// Each reply makes room for a request that was turned away. The timer is for when none comes.
constexpr WORD kOfferTimer = 1;
constexpr auto kOfferPeriod = std::chrono::milliseconds(100);

struct [[gnu::packed]] AttachmentIndex {
    WORD slot;
    WORD port;
};

void WriteIndex(const Request& request, const ActionInfo& info, Bytes data) {
    for (const size_t offset : info.addressFields)
        vSetNetAddrType(*ViewAs<NETADDRESS>(data, offset), NetAddrKind::Ip);
    if (request.action == Action::ChassisAttachment) {
        *ViewAs<AttachmentIndex>(data) = {static_cast<WORD>(request.port.slot),
                                          static_cast<WORD>(request.port.port)};
    }
}

bool DeservesRetry(const XLTRREQUEST& header) {
    return header.status == XltrStatus::TimeOut && ActionOf(header) == Action::SysObjectId &&
           header.userWord2 < kMaxRetries;
}

}  // namespace

bool IsQuery(const XLTRREQUEST& header) {
    return ActionOf(header) == Action::SysObjectId && header.userWord1 == kQueryMark;
}

bool IsWaitedFor(const XLTRREQUEST& header) {
    return IsQuery(header) || ActionOf(header) == Action::ChassisAttachment;
}

WORD Requester::NextSerial() {
    const WORD serial = m_serial++;
    if (m_serial == kFirstNodeNumber)
        m_serial = kFirstSerial;
    return serial;
}

// With a community from the command line the time-out stays 0, which is the translator's shortest.
void Requester::AddressBlock(const LockedBlock& block, const NETADDRESS& target) const {
    std::string community = m_community;
    WORD timeOut = 0;
    if (community.empty() && !bGetCommunityByAddr(target, CommunityKind::Read, community, timeOut))
        timeOut = kUnknownDeviceTimeOut;
    if (community.empty())
        community = m_defaultCommunity;

    XLTRREQUEST& header = *block.As<XLTRREQUEST>();
    header.target = target;
    header.timeOut = static_cast<WORD>(std::min(timeOut * kTimeOutUnit, int{UINT16_MAX}));
    constexpr size_t kCommunity = offsetof(XLTRREQUEST, community);
    CopyText(block.Array<char>(kCommunity, kRequestDataOffset - kCommunity), community);
}

OwnedRequest Requester::BuildBlock(const Request& request) {
    const ActionInfo info = InfoOf(request.action);
    const WORD dataSize = request.node ? info.dataSize : kQueryDataSize;
    OwnedRequest block(hTrackAlloc(GHND, kRequestDataOffset + dataSize));
    const LockedBlock lock(block.Handle());
    if (!lock)
        return {};
    *lock.As<XLTRREQUEST>() = {.requester = m_window,
                               .tag = request.node ? request.node : NextSerial(),
                               .templateId = static_cast<WORD>(request.action),
                               .userWord1 = request.node ? WORD{0} : kQueryMark,
                               .submitFlag = 1,
                               .transport = XltrTransport::Network,
                               .hasData = 1,
                               .valueCapacity = dataSize};
    AddressBlock(lock, request.target);
    WriteIndex(request, info, lock.Data().subspan(kRequestDataOffset));
    return block;
}

// Negative if the translator refuses the block, which is then left with the caller.
int Requester::Submit(OwnedRequest& block) {
    const int result = iXltrSubmit(block.Handle());
    if (result >= 0) {
        std::ignore = block.Release();
        ++m_outstanding;
    }
    return result;
}

bool Requester::bSendRequest(const Request& request) {
    OwnedRequest block = BuildBlock(request);
    if (!block)
        return false;
    const bool waitedFor = IsWaitedFor(*LockedBlock(block.Handle()).As<XLTRREQUEST>());
    const int result = Submit(block);
    TraceRequest(request, result);
    if (result < 0)
        return false;
    m_waitCount += waitedFor;
    return true;
}

void Requester::PostReply(OwnedRequest block) {
    ++m_outstanding;
    PostRequestBlock(m_window, WM_XLTR_RESPONSE, 0, block.Release());
}

OwnedRequest Requester::TakeIn(HGLOBAL reply) {
    m_outstanding = std::max(m_outstanding - 1, 0);
    OwnedRequest block(GlobalSize(reply) != 0 ? reply : HGLOBAL{});
    LockedBlock lock(block.Handle());
    if (lock.Data().size() < kRequestDataOffset) {
        OutputDebugString("Failed to lock XLTR resp HPD !\n");
        return {};
    }

    XLTRREQUEST& header = *lock.As<XLTRREQUEST>();
    TraceReply(TraceGroup::Details, header);
    if (IsTurnedAway(header.status)) {
        if (m_turnedAway.empty())
            SetTimer(m_window, kOfferTimer, kOfferPeriod);
        m_turnedAway.push_back(std::move(block));
        return {};
    }
    if (DeservesRetry(header)) {
        ++header.userWord2;
        lock.Unlock();
        Submit(block);
    } else {
        OfferAgain();
    }
    return block;
}

void Requester::OfferAgain() {
    if (m_turnedAway.empty())
        return;
    Submit(m_turnedAway.front());
    m_turnedAway.pop_front();
    if (m_turnedAway.empty())
        KillTimer(m_window, kOfferTimer);
}

void Requester::TraceRequest(const Request& request, int result) const {
    if (!m_trace.Wants(TraceGroup::Requests))
        return;
    std::string record = "Req: " + InfoOf(request.action).label + vNetAddrToText(request.target) +
                         " (" + std::to_string(m_outstanding) + " reqs. pending)";
    if (!request.node)
        record += ", WaitCount: " + std::to_string(m_waitCount);
    if (result < 0)
        record += "\n\tFailed to send req. Xltr Error: " + std::to_string(result);
    m_trace.Write(TraceGroup::Requests, record + "\n");
}

void Requester::TraceReply(TraceGroup group, const XLTRREQUEST& header) const {
    if (!m_trace.Wants(group))
        return;
    std::string record = "Resp: " + InfoOf(ActionOf(header)).label + vNetAddrToText(header.target) +
                         ", Status: " + std::to_string(static_cast<int>(header.status));
    if (IsQuery(header))
        record += ", WaitCount: " + std::to_string(m_waitCount - 1);
    m_trace.Write(group, record + "\n");
}

}  // namespace marquent::hubscan
