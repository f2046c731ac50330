#include "routescan/request_slots.h"

#include <algorithm>

#include "routescan/notices.h"
#include "routescan/router_log.h"

namespace marquent::routescan {
namespace {

DWORD CyclesAllowed(const Settings& settings, WORD timeOut) {
    const DWORD seconds =
        std::min<DWORD>(DWORD{timeOut} * settings.softTimeOutMultiply, UINT16_MAX);
    return std::chrono::seconds(seconds) / std::chrono::milliseconds(settings.timerCycle);
}

}  // namespace

RequestSlots::RequestSlots(std::vector<ROUTERENTRY>& routers, const Settings& settings,
                           WORD timeOut)
    : m_routers(routers),
      m_capacity(settings.maxOutstandingPdus),
      m_perCycle(settings.pdusPerCycle),
      m_cyclesAllowed(CyclesAllowed(settings, timeOut)) {}

void RequestSlots::CountCycle(const Progress& progress) {
    std::vector<RTRREQSLOT> waiting;
    for (RTRREQSLOT slot : m_slots) {
        if (const int rows = progress(slot.tag); rows > slot.rowsRead) {
            slot.rowsRead = rows;
            slot.cyclesLeft = m_cyclesAllowed;
        }
        if (slot.cyclesLeft > 0) {
            --slot.cyclesLeft;
            waiting.push_back(slot);
            continue;
        }
        ROUTERENTRY& entry = slot.place.In(m_routers);
        FailEntry(entry);
        Log(IDS_LOG_SOFT_TIMEOUT, vNetAddrToText(entry.record.address));
    }
    m_slots = std::move(waiting);
}

void RequestSlots::SendCycle(const Pick& pick, const Send& send) {
    size_t sent = 0;
    while (sent < m_perCycle && m_slots.size() < m_capacity) {
        const std::optional<EntryPlace> place = pick();
        if (!place)
            break;
        ROUTERENTRY& entry = place->In(m_routers);
        const std::optional<RequestTag> tag = send(entry);
        if (tag) {
            m_slots.push_back({*place, *tag, m_cyclesAllowed});
            entry.SetState(RTR_ST_PASSED);
            ShowRequest(entry.step, entry.record.address);
            ++sent;
        } else {
            FailEntry(entry);
        }
        const std::string noCommunity;
        Log(IDS_LOG_SEND, vNetAddrToText(entry.record.address), WORD{entry.step}, tag.has_value(),
            noCommunity);
    }
}

std::optional<EntryPlace> RequestSlots::Take(RequestTag tag) {
    const auto slot = std::ranges::find(m_slots, tag, &RTRREQSLOT::tag);
    if (slot == m_slots.end())
        return std::nullopt;
    const EntryPlace place = slot->place;
    m_slots.erase(slot);
    return place;
}

void FailEntry(ROUTERENTRY& entry) {
    entry.SetState(RTR_ST_FAILED);
    ShowFailure(entry.step, entry.record.address);
}

void SayCut(const ROUTERENTRY& entry, XltrStatus status) {
    ShowCut(entry.step, entry.record.address);
    Log(IDS_LOG_CUT, vNetAddrToText(entry.record.address), static_cast<int>(status));
}

}  // namespace marquent::routescan
