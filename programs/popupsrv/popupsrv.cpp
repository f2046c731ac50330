// The popup server: loads the popup libraries, answers their messages and polls for them.
#include <set>

#include "host/devicestore/device_store.h"
#include "host/popbroker/popbroker.h"
#include "host/tarsik/tarsik.h"
#include "platform/framework/frame_wnd.h"
#include "programs/popupsrv/poller.h"
#include "translator/translator.h"

namespace marquent::popupsrv {
namespace {

constexpr std::pair<PopupKind, std::string_view> kLibraryFiles[] = {
    {PopupKind::Trend, "TRENDPOP.DLL"},
    {PopupKind::AppTrend, "APPTREND.DLL"},
    {PopupKind::Grid, "GRIDPOP.DLL"},
    {PopupKind::Info, "INFOPOP.DLL"},
};

constexpr WORD kStoreTimer = 1;
constexpr auto kStoreCheckPeriod = std::chrono::seconds(2);

// What of a device's record its popups show or use.
using DeviceSettings = std::tuple<std::string, std::string, std::string, WORD>;

// A device that is not in the store counts as one with default settings, so its removal shows up
// as a change like any other.
DeviceSettings SettingsOf(const NETADDRESS& address) {
    const DeviceRecord record = FindDevice(address).value_or(DeviceRecord{});
    return {record.title, record.readCommunity, record.writeCommunity, record.timeOut};
}

// Stands between the clients, the popup libraries and the poller. Messages to this window open
// popups and start, change or end their polling, and the poller's results go out through the
// libraries' exports. The popup part of a request's id leads through m_popups to the library that
// gets the answer.
class CServerWnd final : public CFrameWnd, private PollListener {
public:
    bool Open() {
        if (!Create({.title = std::string(kPopupServerTitle)}))
            return false;
        // Only now, because the poller needs the handle of the window that the translator's
        // replies go to.
        m_poller.emplace(m_hWnd, static_cast<PollListener&>(*this));
        SetTimer(m_hWnd, kStoreTimer, kStoreCheckPeriod);
        return hXltrOpenDefault(kThisModule, m_hWnd, "", false) != 0;
    }

private:
    const MessageMap& GetMessageMap() const override {
        static const MessageMap map(CFrameWnd::GetMessageMap(),
                                    {OnMessage<&CServerWnd::OnOpenPopup>(kOpenPopupMessage),
                                     OnMessage<&CServerWnd::OnProgress>(kPopupProgressMessage),
                                     OnMessage<&CServerWnd::OnAddPopup>(kAddPopupMessage),
                                     OnMessage<&CServerWnd::OnDeletePopup>(kDeletePopupMessage),
                                     OnMessage<&CServerWnd::OnChangePopup>(kChangePopupMessage),
                                     OnMessage<&CServerWnd::OnSubmit>(kSubmitMessage),
                                     OnMessage<&CServerWnd::OnSetMib>(kSetMibMessage),
                                     OnMessage<&CServerWnd::OnFreeDll>(kFreeDllMessage),
                                     OnMessage<&CServerWnd::OnResponse>(WM_XLTR_RESPONSE),
                                     OnMessage<&CServerWnd::OnShutdown>(kShutdownMessage)});
        return map;
    }

    // Gives 0 if the library lacks the export.
    template <class Entry, class... Arguments>
    static auto Call(HINSTANCE library, const char* name, Arguments... arguments) {
        Entry* entry = GetProcAddress<Entry>(library, name);
        using Result = decltype(entry(arguments...));
        // Result() also does for void, so exports that return nothing can be called the same way.
        return entry ? entry(arguments...) : Result();
    }

    HINSTANCE LibraryOf(WORD requestID) const {
        const auto found = m_popups.find(PopupOfRequest(requestID));
        return found != m_popups.end() ? found->second : HINSTANCE{};
    }

    HINSTANCE Load(PopupKind kind) {
        for (const auto& [each, file] : kLibraryFiles) {
            // Loaded at the first popup of its kind and kept. After a failure the entry stays
            // empty, so the next opening tries again.
            if (each == kind && !m_libraries[kind])
                m_libraries[kind] = LoadedLibrary(file);
        }
        return m_libraries[kind].Handle();
    }

    // Ids go round, so that a late answer or a client's stale id does not meet a new popup.
    SHORT NewPopupId() {
        for (int tries = 0; tries < kPopupIdMask; ++tries) {
            // Runs from 1 to kPopupIdMask and never gives 0, which in an opening means no popup:
            // after the mask itself, the remainder is 0 and the next id is 1.
            m_lastPopupID = static_cast<SHORT>(m_lastPopupID % kPopupIdMask + 1);
            // An id counts as taken while the poller has a request for it.
            if (!m_poller->HasRequests(m_lastPopupID))
                return m_lastPopupID;
        }
        return 0;
    }

    LRESULT OnOpenPopup(WPARAM, LPARAM lParam) {
        const PopupOpening* opening = FarPtr<PopupOpening>::FromParam(lParam).Get();
        if (!opening || opening->popupID > kPopupIdMask)
            return PopupFailure(POPERR_BADARG);
        const HINSTANCE library = Load(opening->kind);
        if (!library)
            return PopupFailure(POPERR_REFUSED);
        const OwnedBlock block = OwnedBlock::CopyOf(BytesOf(opening->descriptor), kSharedBlock);
        if (!block)
            return PopupFailure(POPERR_NOMEM);

        // Only a trend has room for further items; anything else gets a popup of its own.
        const bool adds = opening->popupID && LibraryOf(opening->popupID) == library &&
                          opening->kind != PopupKind::Grid && opening->kind != PopupKind::Info;
        // An id that belongs to another library's popup, or to one that is gone, is also answered
        // with a new popup.
        const SHORT popupID = adds ? static_cast<SHORT>(opening->popupID) : NewPopupId();
        const int result =
            Call<IxCreatePopup>(library, "IXCREATEPOPUP", popupID, m_hWnd, block.Handle());
        // Nothing has been recorded yet, so a refused popup leaves no trace in the maps.
        if (result < 0)
            return PopupFailure(result);
        m_popups[popupID] = library;
        // try_emplace leaves a device that is already watched alone; overwriting its settings
        // would hide a change that OnTimer has not yet reported.
        m_devices.try_emplace(opening->descriptor.stAddr, SettingsOf(opening->descriptor.stAddr));
        m_owners.insert(opening->descriptor.hOwner);
        // The client gets the id in the low word and the kind in the high word.
        return static_cast<LRESULT>(MAKELONG(popupID, static_cast<WORD>(opening->kind)));
    }

    LRESULT OnProgress(WPARAM popupID, LPARAM) {
        return m_poller->Progress(PopupOfRequest(popupID));
    }

    LRESULT OnAddPopup(WPARAM requestID, LPARAM lParam) {
        const POPUPSVCREQ* request = FarPtr<POPUPSVCREQ>::FromParam(lParam).Get();
        // The poller takes the block only if it accepts the request: a block too small for a
        // header or an id already in use gives 0, and the block stays with the sender.
        if (!request || !m_poller->Add(requestID, request->hService, request->iPollInt))
            return 0;
        // The request itself names the module whose exports get its answers, in place of what
        // OnOpenPopup noted.
        m_popups[PopupOfRequest(requestID)] = request->hInst;
        return 1;
    }

    LRESULT OnDeletePopup(WPARAM requestID, LPARAM) {
        const bool removed = m_poller->Remove(requestID);
        // With its last request gone the popup is forgotten, and no library is called for its id
        // any more.
        if (!m_poller->HasRequests(PopupOfRequest(requestID)))
            m_popups.erase(PopupOfRequest(requestID));
        return removed;
    }

    LRESULT OnChangePopup(WPARAM requestID, LPARAM lParam) {
        // The low word says what changes and the high word brings the new value: 30 there is an
        // interval of 30 seconds for PollInterval, but a block's handle for Service. An interval
        // goes to all requests of the popup, a block to this one alone.
        switch (static_cast<PopupChange>(LOWORD(lParam))) {
        case PopupChange::PollInterval:
            return m_poller->ChangeInterval(PopupOfRequest(requestID),
                                            static_cast<SHORT>(HIWORD(lParam)));
        case PopupChange::Service:
            return m_poller->Replace(requestID, HGLOBAL(HIWORD(lParam)));
        }
        return 0;
    }

    LRESULT OnSubmit(WPARAM requestID, LPARAM) { return m_poller->PollNow(requestID); }

    LRESULT OnSetMib(WPARAM requestID, LPARAM lParam) {
        const POPUPSVCREQ* request = FarPtr<POPUPSVCREQ>::FromParam(lParam).Get();
        // Without a known library nobody could receive the answer, so nothing is sent.
        return request && LibraryOf(requestID) && m_poller->SendOnce(requestID, request->hService);
    }

    void OnFreeDll() {
        std::erase_if(m_libraries, [](const auto& entry) {
            auto* count = GetProcAddress<IxGetCount>(entry.second.Handle(), "IXGETCOUNT");
            // A library without the export cannot say that it is idle, so it stays loaded.
            return count && count() == 0;
        });
    }

    void OnResponse(WPARAM, LPARAM lParam) { m_poller->OnResponse(HGLOBAL(LOWORD(lParam))); }

    void OnStatusChange(WORD requestID, WORD status) override {
        Call<IxPollStatusChange>(LibraryOf(requestID), "IXPOLLSTATUSCHANGE", requestID, status);
    }

    void OnAnswer(WORD requestID, Answer kind, HGLOBAL reply) override {
        // Each part of a walk arrives as an answer of its own, so IXRANGESERVICE may be called
        // many times for one poll.
        const char* name = kind == Answer::Get    ? "IXGETSERVICE"
                           : kind == Answer::Walk ? "IXRANGESERVICE"
                                                  : "IXSETSERVICE";
        Call<IxService>(LibraryOf(requestID), name, requestID, reply);
    }

    // The device store is a file that anyone may edit, so its changes are found by looking.
    void OnTimer(WORD) override {
        for (auto& [address, settings] : m_devices) {
            // Stores the new settings and compares the old ones in one step, so that each change
            // is reported once.
            if (const DeviceSettings now = SettingsOf(address); std::exchange(settings, now) == now)
                continue;
            // Over a copy, because a library may open or delete popups during the call. All popups
            // are told, whatever device they show, and get the device's key to compare.
            for (const auto& [popupID, library] : std::map(m_popups))
                Call<IxDbChange>(library, "IXDBCHANGE", popupID, WORD{0}, KeyOfDevice(address));
        }
    }

    void OnWindowChange(HWND window, WindowChange change) {
        // Erasing tells whether the window owned popups, and lets each owner through only once.
        // The call is posted, so that the libraries run after the window's destruction and not in
        // the midst of it.
        if (change == WindowChange::Destroyed && m_owners.erase(window))
            PostCall(m_hWnd, [this, window] { ClosePopupsOf(window); });
    }

    void ClosePopupsOf(HWND owner) {
        // m_owners does not say which library an owner's popups belong to, so all of them are
        // asked.
        for (const auto& [kind, library] : m_libraries)
            Call<VxOwnerDestroy>(library.Handle(), "VXOWNERDESTROY", owner);
    }

    void OnShutdown() { DestroyWindow(); }

    void OnDestroy() override {
        // Has to come before the libraries are cleared, as it calls into them. The translator is
        // closed last.
        ClosePopupsOf(kEveryOwner);
        m_popups.clear();
        m_libraries.clear();
        iXltrCloseDefault();
    }

    // Empty until Open has created the window.
    std::optional<Poller> m_poller;
    std::map<PopupKind, LoadedLibrary> m_libraries;
    std::map<SHORT, HINSTANCE> m_popups;
    // Settings as last seen by OnTimer; devices are added when a popup opens and stay until the
    // server ends.
    std::map<NETADDRESS, DeviceSettings> m_devices;
    std::set<HWND> m_owners;
    SHORT m_lastPopupID = 0;
    // Declared last, so that it is destroyed first and cannot call OnWindowChange once the members
    // above are gone.
    WindowObserver m_observer{
        [this](HWND window, WindowChange change) { OnWindowChange(window, change); }};
};

class CServerApp final : public CWinApp {
    bool InitInstance() override {
        // One server serves all clients, so a second instance ends at once.
        if (m_hPrevInstance)
            return false;
        auto* window = new CServerWnd;
        if (!window->Open())
            return false;
        m_pMainWnd = window;
        return true;
    }
} theApp;

}  // namespace
}  // namespace marquent::popupsrv
