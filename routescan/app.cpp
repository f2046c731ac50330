// The program around the engine: its command line, its main window, its start and its close.
#include <algorithm>

#include "host/tarsik/tarsik.h"
#include "platform/framework/frame_wnd.h"
#include "platform/graphics/device_context.h"
#include "platform/graphics/icon.h"
#include "platform/system/menu.h"
#include "routescan/engine.h"
#include "routescan/notices.h"
#include "routescan/router_log.h"
#include "translator/translator.h"

namespace marquent::routescan {
namespace {

constexpr size_t kMaxFileName = 255;
constexpr size_t kMaxNumber = 79;
constexpr size_t kMaxCommunity = 26;
constexpr size_t kMaxBoxSwitch = 10;

// A router, with a road in each direction.
constexpr Shape kIconShapes[] = {{"O 10 10 9", 0x2B6CB0},
                                 {"M 10 4 L 10 16 M 4 10 L 16 10", kNoInk, 0xFFFFFF}};
const NamedIcon kIcon("ROUTESCAN_ICON", kIconShapes);

class CRoutescanMainWnd : public CFrameWnd {
public:
    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }

private:
    const MessageMap& GetMessageMap() const override {
        static const MessageMap map(CFrameWnd::GetMessageMap(),
                                    {OnMessage<&CRoutescanMainWnd::OnShutdown>(kShutdownMessage)});
        return map;
    }

    // The engine stops with its window, which is a child of this one. The object itself lasts until
    // the program's end, since the close may come from inside its call of the client.
    void OnClose() override {
        iXltrClose();
        DestroyWindow();
    }
    void OnEndSession(bool ending) override {
        if (ending)
            OnClose();
    }
    int OnShutdown() {
        OnClose();
        return 1;
    }
    bool OnQueryOpen() override { return false; }
};

const CRuntimeClass CRoutescanMainWnd::kClass =
    CRuntimeClass::Dynamic<CRoutescanMainWnd, CWnd>("CRoutescanMainWnd");

class CRoutescanApp : public CWinApp {
    bool InitInstance() override {
        vSetAppHookPtr(&m_messageFilterHook);
        if (iGetDialogStyle() == 0)
            SetDialogBkColor();
        OpenRouterLog();
        SwitchErrorBoxes(Switch('g', kMaxBoxSwitch) != "0");

        const std::string inputName = Switch('f', kMaxFileName);
        if (inputName.empty())
            return ShowError(IDS_USAGE);
        std::string inputPath;
        if (const std::optional<TextId> error = FindPlatformPath(inputName, inputPath))
            return ShowError(*error);
        return CreateMainWindow() && OpenTranslator() && StartEngine(inputPath);
    }

    int ExitInstance() override {
        iXltrClose();
        m_engine.reset();
        return 0;
    }

    // Empty if it is absent or too long.
    std::string Switch(char letter, size_t limit) const {
        std::string value;
        bGetCmdLineSwitch(m_lpCmdLine, letter, limit, value);
        return value;
    }

    int Number(char letter, int least, int most) const {
        return std::clamp(LeadingInteger(Switch(letter, kMaxNumber)), least, most);
    }

    bool CreateMainWindow() {
        auto* frame = new CRoutescanMainWnd;
        if (!frame->Create({.title = Text(IDS_TITLE), .style = WS_OVERLAPPEDWINDOW}))
            return ShowError(IDS_NO_WINDOW);
        m_pMainWnd = frame;
        for (const WORD command : {SC_CLOSE, SC_MAXIMIZE, SC_RESTORE})
            GetSystemMenu(frame->GetSafeHwnd())->RemoveCommand(command);
        CClientDC(frame->GetSafeHwnd()).DrawIcon({0, 0}, "ROUTESCAN_ICON");
        frame->ShowWindow(SW_HIDE);
        return true;
    }

    bool OpenTranslator() {
        const HWND owner = m_pMainWnd->GetSafeHwnd();
        HWND translator{};
        return iXltrOpen(m_hInstance, owner, Text(IDS_XLTR_CLASS, wGetUniqueId()), translator) >=
                   0 ||
               ShowError(IDS_NO_XLTR, owner);
    }

    bool StartEngine(const std::string& inputPath) {
        // A box of the translator's may have let the shutdown message in.
        if (!m_pMainWnd)
            return false;
        const HWND mainWindow = m_pMainWnd->GetSafeHwnd();
        m_engine.reset(new (std::nothrow) CDiscRoutescan);
        if (!m_engine)
            return ShowError(IDS_NO_ENGINE, mainWindow);
        const auto client = HWND(Number('c', 0, UINT16_MAX));
        const auto key = static_cast<SHORT>(LeadingInteger(Switch('k', kMaxNumber)));
        const auto timeOut = static_cast<WORD>(Number('t', 0, INT16_MAX));
        return m_engine->bInitEngine(mainWindow, client, key) &&
               m_engine->bStartDiscovery(inputPath, timeOut, Switch('r', kMaxCommunity));
    }

    std::unique_ptr<CDiscRoutescan> m_engine;
} theApp;

}  // namespace
}  // namespace marquent::routescan
