// A popup's items, and the poll rounds in which their histories grow.
#include "trendpop/pop_wnd.h"

#include "host/alarmgate/alarmgate.h"
#include "platform/graphics/input.h"
#include "platform/system/string_table.h"
#include "platform/system/text.h"
#include "popups/frame/pictures.h"
#include "popups/frame/popup_trace.h"
#include "popups/frame/server_link.h"
#include "trendpop/variant.h"

namespace marquent::trendpop {
namespace {

const StringTable kStrings{
    {kZoomCommand, "Show zoom dialog box\nZoom"},
    {kOptionsCommand, "Show option dialog box\nOptions"},
    {kSaveCommand, "Save data\nSave"},
    {kPrintCommand, "Print data\nPrint"},
    {kPaneStatus, " "},
    {kPaneDate, "99/99/99"},
    {kPaneTime, "99:99:99"},
    {kPaneText, "99/99/99 99:99:99 99.999 "},
    {kPaneSpare, " "},
};

const ToolButton kButtons[] = {{kZoomCommand, pictures::kZoom},
                               {kOptionsCommand, pictures::kOptions},
                               {},
                               {kSaveCommand, pictures::kSave},
                               {kPrintCommand, pictures::kPrint}};

constexpr StatusPane kPanes[] = {{kPaneStatus, kStatusPaneWidth},
                                 {kPaneDate},
                                 {kPaneTime},
                                 {kPaneText, StatusPane::kStretches},
                                 {kPaneSpare}};

}  // namespace

CPopWnd::CPopWnd(SHORT popupID) : CPopupWindow(popupID, {pictures::kTrendIcon, kButtons, kPanes}) {}

// Returns null for an empty slot as well as for a number out of range, so the server's callbacks
// can pass on a number whose item is already gone. An item keeps its slot for life, because the
// number is part of its request id.
TrendItem* CPopWnd::Item(int item) const {
    return item >= 0 && item < kMaxItems ? m_items[item].get() : nullptr;
}

std::vector<TrendItem*> CPopWnd::Items() const {
    std::vector<TrendItem*> items;
    for (const std::unique_ptr<TrendItem>& item : m_items) {
        if (item)
            items.push_back(item.get());
    }
    return items;
}

// The current item's descriptor comes first, the others follow in slot order. The pointers lead
// into the items and last only until their item is removed. Without a current item the list is
// empty, as Current() would have nothing to refer to.
std::vector<POPBROKER*> CPopWnd::Descriptors() {
    if (m_current == kNone)
        return {};
    std::vector descriptors{&Current().Descriptor()};
    for (const TrendItem* item : Items()) {
        if (item != &Current())
            descriptors.push_back(&item->Descriptor());
    }
    return descriptors;
}

std::string CPopWnd::FullTitle(const TrendItem& item) {
    return JoinTitles(item.title, vNetAddrToText(item.Descriptor().stAddr));
}

int CPopWnd::iAddPopbroker(HGLOBAL hPopbroker) {
    const std::optional<POPBROKER> descriptor = ReadDescriptor(hPopbroker);
    const int result = descriptor ? AddItem(*descriptor) : POPERR_NOMEM;
    // Only a failed first item leaves m_current at kNone, and the popup then closes itself. If a
    // later item fails, the popup stays open with the items it has.
    if (m_current == kNone)
        ClosePopup();
    return result;
}

int CPopWnd::AddItem(const POPBROKER& descriptor) {
    // The same address is allowed again for another instance; only both together make a duplicate.
    for (const POPBROKER* other : Descriptors()) {
        if (bEqualNetAddr(other->stAddr, descriptor.stAddr) && other->stInst == descriptor.stInst)
            return POPERR_DUPLICATE;
    }
    // Takes the lowest free slot, so numbers of removed items are used again: with 0 and 2
    // occupied, the new item becomes 1. If none is free, the search ends at kMaxItems.
    const auto number =
        static_cast<int>(std::find(m_items.begin(), m_items.end(), nullptr) - m_items.begin());
    if (number == kMaxItems)
        return POPERR_NOSLOT;
    // The session lasts until the function returns, so it covers both making the item and building
    // its service.
    const MibSession session;
    if (!session)
        return POPERR_MIB;
    std::unique_ptr<TrendItem> item = TrendItem::Make(descriptor);
    if (!item)
        return POPERR_NOMEM;
    TraceAgent(descriptor.stDesc.ulAgentDBID);
    // The settings must be final before the service is built, as a later item gives up its own for
    // those of the current one.
    AdoptSettings(item->Descriptor());
    if (const int error = item->iBuildService())
        return error;
    // Only the first item creates the window. That happens before TakeIn, so messages sent during
    // creation still find m_current at kNone.
    if (m_current == kNone &&
        !CreateCascaded(FullTitle(*item), PopupDefinition(descriptor).WindowSize()))
        return POPERR_WINDOW;
    TakeIn(number, std::move(item));
    return number;
}

// The first item sets the popup up, and later ones follow the current one.
void CPopWnd::AdoptSettings(POPBROKER& descriptor) {
    if (m_current == kNone) {
        // An automatic range starts as small as 0 to 1 and is widened by vAppendSamples as peaks
        // come in.
        m_range = descriptor.Has(kOptionAutoRange)
                      ? YRange{0, 1}
                      : YRange::Between(descriptor.iYFrom, descriptor.iYTo);
        if (descriptor.Has(kOptionInOwner) && !descriptor.Has(kOptionHeldBack))
            descriptor.dwOption |= kOptionOwnerDrawing;
        return;
    }
    // Interval and history length have to agree because one round appends samples to all items
    // together. The options are replaced as a whole, so the new item's own bits are lost.
    const POPBROKER& current = Current().Descriptor();
    descriptor.hOwner = current.hOwner;
    descriptor.rcOwner = current.rcOwner;
    descriptor.wTimeOut = current.wTimeOut;
    descriptor.iPollInt = current.iPollInt;
    descriptor.uHistory = current.uHistory;
    descriptor.wOutput = current.wOutput;
    descriptor.dwOption = current.dwOption;
}

void CPopWnd::TakeIn(int number, std::unique_ptr<TrendItem> newItem) {
    const TrendItem& item = *(m_items[number] = std::move(newItem));
    m_multiItems |= item.Has(kOptionMultiItems);
    // A later item changes only the title and what is drawn; the current item and the alarm item
    // stay as they are.
    if (m_current != kNone) {
        SetWindowText(item.title);
        Invalidate();
        if (item.Has(kOptionOwnerLegend))
            InvalidateOwner();
        return;
    }
    m_current = number;
    // Only the first item gets this far, so it alone can become the alarm item here. Its alarm
    // line is 0 in a multi-items popup, otherwise the line its descriptor names.
    if (item.Has(kOptionAlarm)) {
        m_alarmItem = number;
        m_alarmLine = m_multiItems ? 0 : item.Descriptor().iLine;
    }
}

// The server is told last, because it may call back.
void CPopWnd::vRemovePopbroker(int item) {
    // Any mouse action under way is cancelled while the items it may refer to still exist.
    OnCancelMode();
    std::vector<int> removed;
    for (int number = 0; number < kMaxItems; ++number) {
        if (m_items[number] && (item == kAllItems || item == number)) {
            m_items[number].reset();
            // OnAnswered compares the number of set bits with the number of items, so a bit left
            // behind would end a round too early. With three items, two answered and one of those
            // removed, the count is 1 of 2 and the round goes on.
            m_answered.reset(number);
            removed.push_back(number);
        }
    }
    // If the current item is gone, the one in the lowest occupied slot takes over. An alarm item
    // that is gone is replaced by whatever is current now, which is kNone in an empty popup.
    if (!Item(m_current)) {
        const auto first =
            std::ranges::find_if(m_items, [](const auto& each) { return each != nullptr; });
        m_current = first != m_items.end() ? static_cast<int>(first - m_items.begin()) : kNone;
    }
    if (!Item(m_failed))
        m_failed = kNone;
    if (m_alarmItem != kNone && !Item(m_alarmItem))
        m_alarmItem = m_current;

    if (m_current != kNone) {
        Invalidate();
    } else {
        UnregisterSheet();
        ClosePopup();
    }
    for (const int number : removed)
        popup_server::Delete(wRequestID(PopupId(), number));
}

void CPopWnd::RemoveAlarmItem() {
    // m_alarmLine tells whether there is an alarm at all, since m_alarmItem alone may have moved
    // to another item after a removal.
    if (m_alarmLine != kNone && Item(m_alarmItem))
        vRemovePopbroker(m_alarmItem);
}

void CPopWnd::iOnPollStatus(int item, WORD status) {
    if (TrendItem* polled = Item(item)) {
        polled->status = status;
        vUpdatePane();
    }
}

void CPopWnd::iOnService(int item, HGLOBAL reply) {
    TrendItem* polled = Item(item);
    // A reply can arrive after its item was removed, and is then dropped.
    if (!polled)
        return;
    polled->answeredAt = WallTime();
    polled->status = iGetReplyStatus(MibReplyView(reply).Header());
    if (polled->status != POLLST_OK)
        polled->BridgeFailure(std::exchange(m_failed, item) == item);
    else if (polled->TakeReply(MibReplyView(reply)))
        OnSuccess(item);
    else
        polled->status = POLLST_BADPARSING;
    // A failed or unreadable reply counts as an answer too; otherwise one dead device would hold
    // up the samples of all the others.
    OnAnswered(item);
}

void CPopWnd::iOnApplData(int item, HGLOBAL counters) {
    TrendItem* fed = Item(item);
    if (!fed)
        return;
    fed->answeredAt = WallTime();
    fed->status = fed->TakeCounters(counters) ? POLLST_OK : POLLST_BADPARSING;
    if (fed->status == POLLST_OK)
        OnSuccess(item);
    OnAnswered(item);
}

// An item that answers replaces a current item that has failed. With items 0 current and failed, a
// success of 1 makes 1 current and leaves 0 marked as failed; a success of 0 itself just clears
// the mark.
void CPopWnd::OnSuccess(int item) {
    if (m_failed == m_current)
        m_current = item;
    if (m_failed == item)
        m_failed = kNone;
}

void CPopWnd::OnAnswered(int item) {
    // A set bit cannot count twice, so an item that answers again before the others does not end
    // the round.
    m_answered.set(item);
    if (m_answered.count() < Items().size())
        return;
    m_answered.reset();
    vAppendSamples();
    // Only the end of the first round may show the window, so that a hidden one stays hidden.
    if (!std::exchange(m_showSettled, true) && !IsWindowVisible(m_hWnd) &&
        ShowsItself(Item(item)->Descriptor())) {
        vShowPopupWnd();
        vUpdatePane();
    } else if (!m_dragY) {
        vNewSample();
    }
}

void CPopWnd::vAppendSamples() {
    const YRange before = m_range;
    for (TrendItem* item : Items()) {
        // A line appears at its full length, which scrolling would not show.
        if (item->SampleTimes().empty())
            Invalidate();
        item->AppendRound();
        for (int number = 0; number < std::ssize(item->lines); ++number) {
            TrendLine& line = item->lines[number];
            // Thresholds are compared in apptrend only. The value must lie above the threshold, so
            // an equal one raises nothing, and each later round above it raises the alarm again.
            if (kIsAppTrend && item->Has(kOptionAlarm) &&
                line.value > item->Descriptor().dAlarm[number])
                iRaiseAlarm(*item, number, line.value);
            if (line.value <= line.peak)
                continue;
            line.peak = line.value;
            line.peakDate = item->date;
            line.peakTime = item->time;
            if (item->Has(kOptionAutoRange))
                m_range.to = std::max(m_range.to, Saturated(line.peak + 1));
        }
    }
    // Only a changed range alters the scale and calls for a full redraw of the chart.
    if (m_range == before)
        return;
    if (Current().Has(kOptionLineChart))
        Invalidate();
    InvalidateOwner();
}

void CPopWnd::iRaiseAlarm(const TrendItem& item, int line, float value) const {
    const POPBROKER& descriptor = item.Descriptor();
    // The severity depends on the line's name. The search is case-sensitive, so a name written
    // wholly in capitals counts as minor.
    const std::string& name = item.lines[line].name;
    const bool countsErrors =
        name.find("Err") != std::string::npos || name.find("err") != std::string::npos;
    vRaiseThresholdAlarm(m_hWnd, descriptor.stAddr, descriptor.stInst.bySlot,
                         descriptor.stInst.byPort, countsErrors ? kAlarmMajor : kAlarmMinor,
                         Saturated(descriptor.dAlarm[line] + 0.5), Saturated(value + 0.5));
}

bool CPopWnd::FollowsDeviceStore(const POPBROKER& descriptor) const {
    return descriptor.stDesc.wDeviceType != kDeviceTypePort;
}

void CPopWnd::OnDeviceChanged() {
    SetWindowText(JoinTitles(Current().title, TextOf(Current().Descriptor().szTitle)));
    Invalidate();
}

void CPopWnd::ChangeItemOptions(DWORD options, DWORD cleared) {
    for (POPBROKER* descriptor : Descriptors())
        descriptor->dwOption = (descriptor->dwOption & ~cleared) | options;
}

void CPopWnd::ShowOwnWindow(SHORT how) {
    if (how != kPopupHide && how != kPopupShow)
        return;
    // From now on the caller has decided, and the end of the first round must not show the window
    // by itself.
    m_showSettled = true;
    const bool isShown = Current().Has(kOptionShown);
    if (how == kPopupHide && isShown)
        vHidePopupWnd();
    else if (how == kPopupShow && !isShown)
        vShowPopupWnd();
    else if (how == kPopupShow && IsIconic(m_hWnd))
        PostMessage(m_hWnd, WM_SYSCOMMAND, SC_RESTORE);
    else if (how == kPopupShow)
        BringWindowToTop(m_hWnd);
}

void CPopWnd::vShowPopupWnd() {
    ChangeItemOptions(kOptionShown, kOptionHeldBack);
    // Read before FollowDisplayMethod, so that Shown goes only to a sheet that was registered
    // before this call.
    const bool wasRegistered = m_sheetId != 0;
    ShowWindow(SW_SHOWNORMAL);
    FollowDisplayMethod();
    if (wasRegistered)
        TellSheet(SheetCommand::Shown);
}

void CPopWnd::vHidePopupWnd() {
    ChangeItemOptions(0, kOptionShown);
    TellSheet(SheetCommand::Hidden);
    ShowWindow(SW_HIDE);
}

void CPopWnd::OnClose() {
    // A popup that also draws in its owner has to outlive its window, so closing merely hides it.
    // Otherwise the items are removed, which ends the polling as well.
    if (!Current().Has(kOptionOwnWindow) || Current().Has(kOptionInOwner))
        vHidePopupWnd();
    else
        vRemovePopbroker();
}

}  // namespace marquent::trendpop
