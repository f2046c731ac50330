// meshmap, the node topology server: which nodes hang on which ports of a segment's hubs.
#include "host/tarsik/tarsik.h"
#include "meshmap/frame.h"

namespace marquent::meshmap {
namespace {

class CNodeTopoApp : public CWinApp {
public:
    bool InitInstance() override {
        vSetAppHookPtr(&m_messageFilterHook);
        if (m_lpCmdLine.empty())
            return false;
        if (iGetDialogStyle() == 0)
            SetDialogBkColor();
        std::optional<Options> options = bParseCommandLine(m_lpCmdLine);
        if (!options)
            return false;

        auto* frame = new CNodeTopoFrame(std::move(*options));
        if (!frame->Open(m_hInstance))
            return false;
        m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOWMINNOACTIVE);
        return frame->PostMessage(RegisterWindowMessage(kStartMessage));
    }
};

CNodeTopoApp theApp;

}  // namespace
}  // namespace marquent::meshmap
