// A popup as its library's exports see it, and the library's table of popups.
//
// Linking this also gives a library the exports that are alike in all: IXDESTROYPOPUP,
// VXOWNERDESTROY, IXDBCHANGE, IXPOLLSTATUSCHANGE and IXGETSERVICE.
#pragma once

#include <type_traits>
#include <vector>

#include "host/popbroker/popup_protocol.h"
#include "popups/frame/popup_frame.h"

namespace marquent {

// The flags of iRedraw.
enum RedrawTarget : WORD { kRedrawWindow = 0x100, kRedrawOwner = 0x200 };

// The panes of every popup's status bar.
enum PopupPane : WORD { kPaneStatus = 32930, kPaneDate, kPaneTime, kPaneText, kPaneSpare };
inline constexpr int kStatusPaneWidth = 40;

// Make one with new, after asking HasFreePopupSlot; it takes the lowest free slot. It ends by
// ClosePopup, but the object lasts until none of the library's code is on the stack: after any
// wait, ask IsOpen.
class CPopupWindow : public CPopupFrame {
public:
    ~CPopupWindow() override;

    SHORT PopupId() const { return m_popupID; }
    bool IsOpen() const { return !m_closed; }

    // The popup's copies of the host's descriptor, with the one that speaks for it first. None
    // while it is being set up or closed; the exports then do not reach it.
    virtual std::vector<POPBROKER*> Descriptors() = 0;

    // Gives up all that it holds, and ends with ClosePopup. It is called only while IsOpen.
    virtual void vRemovePopbroker() = 0;

    // `part` is the top four bits of the request id, unchecked. The reply is not 0.
    virtual void iOnPollStatus(int part, WORD status) = 0;
    virtual void iOnService(int part, HGLOBAL reply) = 0;

    // IXDBCHANGE asks this of each descriptor, and then tells of the first one's change.
    virtual bool FollowsDeviceStore(const POPBROKER&) const { return true; }
    virtual void OnDeviceChanged() = 0;

protected:
    CPopupWindow(SHORT popupID, const PopupLook& look);

    // Makes the window, hidden, at the library's next place in the cascade.
    bool CreateCascaded(std::string title, CSize size);

    // Frees the slot and destroys the window, if there is one.
    void ClosePopup();

    // The status box: green after a complete reply; red, with the reason in it, after any other,
    // and after a good one that left out what `incomplete` names.
    void ShowPollStatus(WORD status, const std::string& incomplete = {});

    const MessageMap& GetMessageMap() const override;
    virtual void OnShutdown() { vRemovePopbroker(); }

private:
    LRESULT OnShutdownMessage();
    void FreeSlot();

    SHORT m_popupID;
    bool m_ownsItself = false;
    bool m_closed = false;
};

// A popup id that the host's request ids can carry: above 0, and within their low 12 bits, since
// the polls and replies of a larger one would reach another popup or none.
constexpr bool IsPopupId(SHORT popupID) {
    return popupID > 0 && popupID <= kPopupIdMask;
}

// The library's popups in the order of their slots. Closing one does not upset the list.
std::vector<CPopupWindow*> AllPopups();
bool HasFreePopupSlot(size_t slots);

// The first popup with this id, or null. The second gives none that is without descriptors.
CPopupWindow* iFindPopupSlot(SHORT popupID);
CPopupWindow* FindLivePopup(SHORT popupID);

// For ExitInstance.
void CloseAllPopups();

// The heart of IXSETOWNERRECT and of IXCHANGEOPTION. The second says whether anything changed.
void SetOwnerRect(CPopupWindow& popup, HWND owner, const RECT* area);
bool ChangeOptions(POPBROKER& descriptor, DWORD bits, SHORT operation);

bool HasOwnerRect(const POPBROKER& descriptor);

// Whether a hidden popup shows its window when its data has come.
bool ShowsItself(const POPBROKER& descriptor);

// Nothing if the block cannot be locked or is too short.
std::optional<POPBROKER> ReadDescriptor(HGLOBAL block);

// Runs an export's work on the popup window of class Popup that the id names: POPERR_BADARG if
// there is none, and 0 for work that has no result of its own.
template <class Popup, class Work>
int WithPopup(SHORT popupID, Work work) {
    Popup* popup = Popup::Find(popupID);
    if (!popup)
        return POPERR_BADARG;
    if constexpr (std::is_void_v<decltype(work(*popup))>)
        return work(*popup), 0;
    else
        return work(*popup);
}

}  // namespace marquent
