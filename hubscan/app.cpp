// hubscan finds one management module for each flat network that can be reached from its seeds.
#include "host/tarsik/tarsik.h"
#include "hubscan/frame.h"
#include "hubscan/include/hubscan.h"
#include "platform/system/string_table.h"

namespace marquent::hubscan {
namespace {

const StringTable kStrings{{AFX_IDS_APP_TITLE, "Hubscan Windows Application"}};

class CHubscanApp final : public CWinApp {
public:
    bool InitInstance() override {
        vSetAppHookPtr(&m_messageFilterHook);
        const std::optional<Settings> settings = Settings::Read(m_hInstance);
        if (!settings)
            return false;
        const Trace trace(settings->traceBits, m_hInstance);
        const std::optional<CommandLine> command = CommandLine::Parse(m_lpCmdLine, trace);
        OwnedBlock resultList(GlobalAlloc(kSharedBlock, kHubscanListSize));
        if (!command || !resultList)
            return false;

        auto* frame = new CHubscanFrame(*settings, trace, *command, std::move(resultList));
        if (!frame->Create({.title = "Rep Discovery", .style = WS_OVERLAPPEDWINDOW}))
            return false;
        m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOWMINNOACTIVE);
        return true;
    }
};

CHubscanApp theApp;

}  // namespace
}  // namespace marquent::hubscan
