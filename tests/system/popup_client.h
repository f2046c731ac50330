// A popup opened through popbroker and the popup server, as a management station opens one.
#pragma once

#include "cli/counter_feed.h"
#include "host/popbroker/popbroker.h"
#include "platform/system/text.h"
#include "testing/popups/popup_test.h"
#include "tests/system/client.h"

namespace marquent::system {

// What to open on the demo's agent, in a window of its own. `name` is a definition file, or for an
// info popup a MIB group; `trace` is the library's key under [Trace] in POPUP.INI.
struct PopupLine {
    PopupKind kind;
    DWORD options;
    int index;
    SHORT line;
    std::string_view name;
    std::string_view trace;
};

// Polled every second until it has had this many rounds, the last of them whole.
inline constexpr WORD kPollRounds = 3;
inline constexpr std::string_view kPopupAgent = "127.0.70.1";

// Opens one popup through popbroker and the popup server, as a management station does, and
// waits for a few rounds of polls.
class PopupClient final : public Client {
public:
    explicit PopupClient(const PopupLine& line)
        : Client(std::string("popup ") + std::string(line.name)), m_line(line) {}

    void Start() override {
        const POPBROKER descriptor = Describe();
        const LONG opened = OpenPopup(descriptor, 0, static_cast<WORD>(m_line.kind));
        ASSERT_GT(opened, 0) << Name() << ": error " << PopupErrorOf(opened);
        m_popupID = static_cast<SHORT>(LOWORD(opened));
        if (descriptor.Has(kOptionApplData)) {
            m_feed.emplace();
            EXPECT_TRUE(m_feed->Start(m_popupID, descriptor));
        }
    }

    Outcome Check() override {
        if (m_popupID == 0)
            return Outcome::Spoiled;
        // A round that the weather spoiled shows its failure; the next is waited for.
        const LONG progress = Progress();
        return LOWORD(progress) >= kPollRounds && HIWORD(progress) == POLLST_OK ? Outcome::Whole
                                                                                : Outcome::Running;
    }

    std::string Found() const override {
        return Format("%d rounds, status %d", LOWORD(Progress()), HIWORD(Progress()));
    }

    // MAKELONG(rounds, the status word of the last).
    LONG Progress() const {
        if (m_feed)
            return m_feed->Progress();
        return SendMessage(FindWindow("", kPopupServerTitle),
                           RegisterWindowMessage(kPopupProgressMessage), m_popupID);
    }

private:
    // The demo's agent is a generic one, with our communities.
    POPBROKER Describe() const {
        POPBROKER descriptor = SampleDescriptor(m_line.name, kPopupAgent);
        descriptor.wTimeOut = 1;
        descriptor.iPollInt = 1;
        descriptor.uHistory = 1;
        descriptor.dwOption = kOptionOwnWindow | m_line.options;
        descriptor.iLine = m_line.line;
        descriptor.stInst.lIndex = m_line.index;
        CopyText(descriptor.szRComm, kReadCommunity);
        CopyText(descriptor.szWComm, kWriteCommunity);
        CopyText(descriptor.szTitle, Format("demo agent %s", m_line.name.data()));
        CopyText(descriptor.szHeader, Format("demo agent, index %d", m_line.index));
        return descriptor;
    }

    PopupLine m_line;
    SHORT m_popupID = 0;
    std::optional<cli::CounterFeed> m_feed;
};

}  // namespace marquent::system
