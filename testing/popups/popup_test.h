// Fixtures for the popup libraries. Link `popup_testing`.
#pragma once

#include <map>
#include <memory>

#include "host/objhelp/reply.h"
#include "host/popbroker/popbroker.h"
#include "host/popbroker/sheet_protocol.h"
#include "testing/display/virtual_user.h"
#include "testing/network_test.h"

namespace marquent {

// Plays the popup server: keeps the requests that it is given, and polls none.
class FakePopupServer {
public:
    FakePopupServer();

    HWND Handle() const { return m_window.Handle(); }

    // "WM_DELETE_POPUP 1007" for request id 0x1007, and "WM_CHANGE_POPUP 0007 3 60" with the words
    // of lParam; "WM_ADD_POPUP 0007 10 1" has the interval and the flag.
    std::vector<std::string> TakeLog() { return std::exchange(m_log, {}); }

    bool accepts = true;
    std::map<WORD, OwnedRequest> requests;
    std::vector<std::pair<WORD, OwnedRequest>> sets;

private:
    LRESULT Receive(std::string_view message, WORD requestID, LPARAM lParam);

    std::vector<std::string> m_log;
    OwnedWindow m_window;
};

// Plays the sheet program. Make it before the library is loaded.
class FakeSheetProgram {
public:
    struct Received {
        SHEETREQ request;
        std::string text1;
        std::string text2;
        std::string data;
    };

    FakeSheetProgram();

    WORD id = 77;  // 0 refuses to register
    std::function<void(SHEETREQ&)> answer;
    std::vector<Received> received;

private:
    OwnedWindow m_window;
};

// The windows of all popups, oldest first, shown or not.
std::vector<HWND> PopupWindows();

// Of a generic agent, with a window of its own, index 1, polled every 10 s for 10 minutes.
POPBROKER SampleDescriptor(std::string_view definition, std::string_view address = "127.0.70.1");

// Drives a library through its exports, with `server` as its host. For the real server and the
// simulated network, call OpenPopup (popbroker.h) and RunFor instead.
class PopupTest : public NetworkTest {
protected:
    using Row = std::vector<std::string>;  // as a Set takes them: see docs/catalogue.md

    explicit PopupTest(std::string file) : m_file(std::move(file)) {}
    ~PopupTest() override;

    // Loads it at the first call, so settings and fake programs can come before.
    HINSTANCE Library();

    //     Call<IxShowPopup>("IXSHOWPOPUP", 7, kPopupShow)
    template <class Entry, class... Arguments>
    auto Call(const char* name, Arguments... arguments) {
        Entry* entry = GetProcAddress<Entry>(Library(), name);
        if (!entry)
            throw std::runtime_error(std::string("no export ") + name);
        return entry(arguments...);
    }

    int Create(SHORT popupID, const POPBROKER& descriptor);

    // Each gives the library a reply to a request of `server`, and delivers the messages that
    // follow. A walk's rows go to IXRANGESERVICE.
    void Answer(WORD requestID, const Row& values) { AnswerRows(requestID, {values}); }
    // `withHoles` numbers the objects, from 0, that the agent left out of some rows.
    void AnswerRows(WORD requestID, const std::vector<Row>& rows,
                    XltrStatus status = XltrStatus::Ok, const std::vector<size_t>& withHoles = {});
    void Fail(WORD requestID, XltrStatus status) { AnswerRows(requestID, {}, status); }

    // What the popup's status box, the first pane of its status bar, says: the text drawn from
    // within its first 40 pixels.
    std::string StatusBoxText(HWND popup);

    VirtualUser user;
    FakePopupServer server;

private:
    std::string m_file;
    LoadedLibrary m_library;
};

}  // namespace marquent
