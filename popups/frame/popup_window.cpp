/*
 * Keeps a library's table of popups and carries the host's calls to them. A constructor enters its
 * popup in the table; the exports look it up there by popup id, or by the id packed in a request
 * id, and then call its virtual methods. Closing takes a popup out of the table at once, though
 * the object itself may live a little longer. The helpers on descriptors change or test values and
 * leave any redrawing to their caller.
 */
#include "popups/frame/popup_window.h"

#include "host/tarsik/tarsik.h"
#include "host/typebase/typebase.h"
#include "platform/graphics/screen.h"
#include "platform/system/text.h"
#include "popups/frame/popup_text.h"

namespace marquent {
namespace {

struct POPUPSLOT {
    SHORT popupID = 0;  // 0: free
    CPopupWindow* pWnd = nullptr;
};

// Slots are emptied and used again, not erased, so the table grows only when every slot is taken.
std::vector<POPUPSLOT> g_slots;
int g_cascade = 0;

CPoint NextCascadePlace() {
    constexpr int kPlaces = 20;
    constexpr int kPerColumn = 5;
    constexpr int kMargin = 50;
    constexpr int kGap = 10;
    // The counter moves first, so the first popup gets place 1, and place 0 comes after 19. With a
    // step of 30, place 1 is at (80, 80), and place 5 begins the next column at (100, 50).
    g_cascade = (g_cascade + 1) % kPlaces;
    const int step = GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION) + kGap;
    const int down = g_cascade % kPerColumn * step + kMargin;
    return {g_cascade / kPerColumn * kMargin + down, down};
}

std::optional<DeviceRecord> ReadDeviceRecord(DeviceKey key) {
    const DeviceConnection database = hOpenDeviceDB();
    if (database <= 0)
        return std::nullopt;
    std::optional<DeviceRecord> record;
    // A failed lock leaves the record empty, but the database is closed all the same.
    if (bLockDeviceDB(database)) {
        record.emplace();
        vGetDeviceField(database, key, DeviceField::Address, record->address);
        vGetDeviceField(database, key, DeviceField::TimeOut, record->timeOut);
        vGetDeviceField(database, key, DeviceField::ReadCommunity, record->readCommunity);
        vGetDeviceField(database, key, DeviceField::WriteCommunity, record->writeCommunity);
        vGetDeviceField(database, key, DeviceField::Title, record->title);
        vUnlockDeviceDB(database);
    }
    vCloseDeviceDB(database);
    return record;
}

// A time-out of 0 or an empty community leaves the descriptor's own value standing. The title is
// replaced in any case, by the address as text if the record has none.
void TakeDeviceRecord(POPBROKER& descriptor, const DeviceRecord& record) {
    if (record.timeOut > 0)
        descriptor.wTimeOut = record.timeOut;
    if (!record.readCommunity.empty())
        CopyText(descriptor.szRComm, record.readCommunity);
    if (!record.writeCommunity.empty())
        CopyText(descriptor.szWComm, record.writeCommunity);
    CopyText(descriptor.szTitle,
             record.title.empty() ? vNetAddrToText(record.address) : record.title);
}

}  // namespace

CPopupWindow::CPopupWindow(SHORT popupID, const PopupLook& look)
    : CPopupFrame(look), m_popupID(popupID) {
    auto slot = std::ranges::find(g_slots, nullptr, &POPUPSLOT::pWnd);
    // Growing the vector can invalidate iterators, so the slot is then written through the one
    // that emplace returns.
    if (slot == g_slots.end())
        slot = g_slots.emplace(slot);
    *slot = {popupID, this};
}

CPopupWindow::~CPopupWindow() {
    FreeSlot();
}

// Runs from ClosePopup and again from the destructor. It searches by pointer and not by id, so the
// second run finds nothing, even if a newer popup has the slot or the same id by then.
void CPopupWindow::FreeSlot() {
    const auto slot = std::ranges::find(g_slots, this, &POPUPSLOT::pWnd);
    if (slot != g_slots.end())
        *slot = {};
}

bool CPopupWindow::CreateCascaded(std::string title, CSize size) {
    constexpr int kSmallest = 120;
    constexpr int kLargest = 4096;
    // From here on ClosePopup ends the popup through its window and no longer deletes the object
    // itself.
    m_ownsItself = true;
    return Create(std::move(title),
                  CRect::At(NextCascadePlace(), {std::clamp(size.cx, kSmallest, kLargest),
                                                 std::clamp(size.cy, kSmallest, kLargest)}));
}

void CPopupWindow::ClosePopup() {
    // Only the first call gets past this; a later one, even from within DestroyWindow, returns at
    // once.
    if (std::exchange(m_closed, true))
        return;
    // The slot goes first, so that an export called while the window is being destroyed no longer
    // finds this popup.
    FreeSlot();
    // A popup that never reached CreateCascaded is deleted here, but later, because its own
    // methods may still be running.
    if (m_ownsItself)
        DestroyWindow();
    else
        RunWhenOffStack(kThisModule, [this] { delete this; });
}

void CPopupWindow::ShowPollStatus(WORD status, const std::string& incomplete) {
    constexpr COLORREF kGreen = RGB(0, 255, 0);
    constexpr COLORREF kRed = RGB(255, 0, 0);
    const bool whole = status == POLLST_OK && incomplete.empty();
    m_statusBar.SetPaneColor(kPaneStatus, whole ? kGreen : kRed);
    std::string text = status > POLLST_OK ? std::string(PollStatusText(status)) : std::string();
    // A good status with something left out shows just that name, in red; a bad status shows its
    // reason, then "; " and the name.
    if (!incomplete.empty())
        text += (text.empty() ? "" : "; ") + incomplete;
    m_statusBar.SetPaneText(kPaneStatus, whole ? "    " : text);
}

const MessageMap& CPopupWindow::GetMessageMap() const {
    static const MessageMap map(CPopupFrame::GetMessageMap(),
                                {OnMessage<&CPopupWindow::OnShutdownMessage>(kShutdownMessage)});
    return map;
}

LRESULT CPopupWindow::OnShutdownMessage() {
    OnShutdown();
    return 1;
}

// The pointers are copied out, so a loop may close popups or let new ones grow the table. A popup
// closed on the way is still in the copy, which is why such loops ask IsOpen.
std::vector<CPopupWindow*> AllPopups() {
    std::vector<CPopupWindow*> popups;
    for (const POPUPSLOT& slot : g_slots) {
        if (slot.pWnd)
            popups.push_back(slot.pWnd);
    }
    return popups;
}

bool HasFreePopupSlot(size_t slots) {
    // Free slots do not count: a table of five slots with two free still has room under a limit of
    // four.
    return AllPopups().size() < slots;
}

CPopupWindow* iFindPopupSlot(SHORT popupID) {
    // Free slots carry id 0, so an id must be above 0 to count as found. If two popups share an
    // id, the lower slot wins.
    const auto slot = std::ranges::find(g_slots, popupID, &POPUPSLOT::popupID);
    return popupID > 0 && slot != g_slots.end() ? slot->pWnd : nullptr;
}

CPopupWindow* FindLivePopup(SHORT popupID) {
    CPopupWindow* popup = iFindPopupSlot(popupID);
    return popup && !popup->Descriptors().empty() ? popup : nullptr;
}

void CloseAllPopups() {
    for (CPopupWindow* popup : AllPopups()) {
        if (popup->IsOpen())
            popup->vRemovePopbroker();
    }
}

// A null owner or area leaves that part of each descriptor as it was, so a caller can change just
// one of them.
void SetOwnerRect(CPopupWindow& popup, HWND owner, const RECT* area) {
    for (POPBROKER* descriptor : popup.Descriptors()) {
        if (owner)
            descriptor->hOwner = owner;
        if (area)
            descriptor->rcOwner = *area;
    }
}

bool ChangeOptions(POPBROKER& descriptor, DWORD bits, SHORT operation) {
    const DWORD before = descriptor.dwOption;
    // Bits that may not be changed are dropped without an error; if none remain, the result is
    // false.
    bits &= kChangeableOptions;
    if (operation == kSetOptions)
        descriptor.dwOption |= bits;
    else if (operation == kClearOptions)
        descriptor.dwOption &= ~bits;
    else if (descriptor.Has(bits))
        descriptor.dwOption ^= bits;
    return descriptor.dwOption != before;
}

bool HasOwnerRect(const POPBROKER& descriptor) {
    return !CRect::From(descriptor.rcOwner).IsEmpty();
}

// kOptionShown decides alone; the other flags count only without it.
bool ShowsItself(const POPBROKER& descriptor) {
    return descriptor.Has(kOptionShown) ||
           (descriptor.Has(kOptionOwnWindow) && !descriptor.Has(kOptionInOwner | kOptionHeldBack));
}

std::optional<POPBROKER> ReadDescriptor(HGLOBAL block) {
    const LockedBlock lock(block);
    const auto* descriptor = lock.As<POPBROKER>();
    // The copy is made while the lock still holds, so the caller need not keep the block locked.
    return descriptor ? std::optional(*descriptor) : std::nullopt;
}

MARQUENT_EXPORT int IXDESTROYPOPUP(SHORT popupID) {
    CPopupWindow* popup = iFindPopupSlot(popupID);
    if (!popup)
        return POPERR_BADARG;
    popup->vRemovePopbroker();
    return 0;
}

MARQUENT_EXPORT void VXOWNERDESTROY(HWND owner) {
    for (CPopupWindow* popup : AllPopups()) {
        const std::vector<POPBROKER*> descriptors = popup->Descriptors();
        // Only the first descriptor's owner is compared. A popup without descriptors stays, even
        // for kEveryOwner.
        if (popup->IsOpen() && !descriptors.empty() &&
            (owner == kEveryOwner || owner == descriptors.front()->hOwner))
            popup->vRemovePopbroker();
    }
}

MARQUENT_EXPORT int IXDBCHANGE(SHORT popupID, WORD /*ignored*/, DWORD deviceKey) {
    CPopupWindow* popup = FindLivePopup(popupID);
    // The database is opened only for a live popup. The export answers 1 whether or not anything
    // was updated.
    const std::optional<DeviceRecord> record = popup ? ReadDeviceRecord(deviceKey) : std::nullopt;
    if (!record)
        return 1;
    const std::vector<POPBROKER*> descriptors = popup->Descriptors();
    for (POPBROKER* descriptor : descriptors) {
        if (!popup->FollowsDeviceStore(*descriptor) ||
            !bEqualNetAddr(descriptor->stAddr, record->address))
            continue;
        TakeDeviceRecord(*descriptor, *record);
        // Later descriptors, and those of a hidden popup, take the new values without a call to
        // OnDeviceChanged.
        if (descriptor == descriptors.front() && IsWindowVisible(popup->GetSafeHwnd()))
            popup->OnDeviceChanged();
    }
    return 1;
}

MARQUENT_EXPORT int IXPOLLSTATUSCHANGE(WORD requestID, WORD status) {
    // One request id carries both numbers: in 0x3005 the low 12 bits name popup 5 and the top four
    // give part 3.
    if (CPopupWindow* popup = FindLivePopup(PopupOfRequest(requestID)))
        popup->iOnPollStatus(PartOfRequest(requestID), status);
    return 1;
}

MARQUENT_EXPORT int IXGETSERVICE(WORD requestID, HGLOBAL reply) {
    // iOnService is promised a reply other than 0, so a call without one ends here.
    if (CPopupWindow* popup = reply ? FindLivePopup(PopupOfRequest(requestID)) : nullptr)
        popup->iOnService(PartOfRequest(requestID), reply);
    return 1;
}

}  // namespace marquent
