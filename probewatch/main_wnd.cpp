#include "probewatch/main_wnd.h"

#include "host/tarsik/tarsik.h"
#include "host/tickhub/tickhub.h"
#include "platform/graphics/beep.h"
#include "platform/graphics/icon.h"
#include "platform/system/menu.h"
#include "probewatch/log.h"
#include "translator/translator.h"

namespace marquent::probewatch {
namespace {

constexpr const char* kWindowClass = "ProbewatchMainWnd";
constexpr const char* kIconName = "PROBEWATCH_ICON";

// A dial with a pulse on it.
constexpr Shape kIconShapes[] = {{"O 10 10 9", 0x2F855A},
                                 {"M 3 10 L 7 10 L 9 5 L 11 15 L 13 10 L 17 10", kNoInk, 0xFFFFFF}};
const NamedIcon kIcon(kIconName, kIconShapes);

}  // namespace

const CRuntimeClass CProbewatchMainWnd::kClass =
    CRuntimeClass::Dynamic<CProbewatchMainWnd, CWnd>("CProbewatchMainWnd");

const MessageMap& CProbewatchMainWnd::GetMessageMap() const {
    static const MessageMap map(CWnd::GetMessageMap(),
                                {OnMessage<&CProbewatchMainWnd::OnShutdown>(kShutdownMessage),
                                 OnMessage<&CProbewatchMainWnd::OnAddRequest>(kAddRequestMessage),
                                 OnMessage<&CProbewatchMainWnd::OnAgentReply>(kAgentReplyMessage),
                                 OnMessage<&CProbewatchMainWnd::OnResponse>(kResponseMessage)});
    return map;
}

CProbewatchMainWnd::~CProbewatchMainWnd() {
    CloseServices();
}

bool CProbewatchMainWnd::Open() {
    RegisterClass(
        {.name = kWindowClass, .style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, .icon = kIconName});
    if (!Create({.className = kWindowClass,
                 .title = LoadString(IDS_TITLE),
                 .style = WS_OVERLAPPEDWINDOW})) {
        Log(IDS_LOG_NO_WINDOW);
        return false;
    }
    if (!m_engine.Initialise(m_hWnd)) {
        DestroyWindow();
        Log(IDS_LOG_NO_ENGINE);
        return false;
    }
    for (const WORD command : {SC_CLOSE, SC_MAXIMIZE, SC_SIZE, SC_RESTORE})
        GetSystemMenu(m_hWnd)->RemoveCommand(command);
    return true;
}

bool CProbewatchMainWnd::OpenTranslator() {
    const std::string className = Format(LoadString(IDS_XLTR_CLASS), wGetUniqueId());
    HWND translator{};
    return iXltrOpen(kThisModule, m_hWnd, className, translator) >= 0;
}

bool CProbewatchMainWnd::OpenDatabases() {
    m_mibContext = hCreateMIBContext();
    m_store = hOpenDeviceConn();
    return m_mibContext != 0 && m_store > 0;
}

bool CProbewatchMainWnd::StartTimer() {
    return OURSETTIMER(m_hWnd, kTimerId, kTickMilliseconds) != 0;
}

LRESULT CProbewatchMainWnd::OnAddRequest(WPARAM /*wParam*/, LPARAM lParam) {
    if (LOWORD(lParam) == 0) {
        Log(IDS_LOG_NO_OBJECT);
        return kRefusedNoRequest;
    }
    return m_engine.Add(HGLOBAL(LOWORD(lParam)), m_store);
}

int CProbewatchMainWnd::OnAgentReply(WPARAM wParam, LPARAM lParam) {
    m_engine.OnAgentReply(wParam, ReplyTagOf(lParam), ReplyBlockOf(lParam));
    return 1;
}

void CProbewatchMainWnd::OnResponse(WPARAM /*wParam*/, LPARAM lParam) {
    LogResponse(HGLOBAL(LOWORD(lParam)));
}

int CProbewatchMainWnd::OnShutdown() {
    OnClose();
    return 1;
}

void CProbewatchMainWnd::OnTimer(WORD id) {
    if (id != kTimerId)
        return;
    // The close is not posted: a request could be accepted before it arrived, and never answered.
    if (m_engine.Poll())
        m_idleTicksLeft = kIdleTicks;
    else if (--m_idleTicksLeft == 0)
        SendMessage(WM_CLOSE);
}

// The daemon has nothing to show.
bool CProbewatchMainWnd::OnQueryOpen() {
    MessageBeep(0);
    return false;
}

void CProbewatchMainWnd::OnClose() {
    OURKILLTIMER(m_hWnd, kTimerId);
    CloseServices();
    DestroyWindow();
}

void CProbewatchMainWnd::OnEndSession(bool ending) {
    if (ending)
        OnClose();
}

void CProbewatchMainWnd::CloseServices() {
    iXltrClose();
    if (m_store > 0)
        vCloseDeviceConn(std::exchange(m_store, 0));
    if (m_mibContext != 0)
        vDestroyMIBContext(std::exchange(m_mibContext, 0));
}

}  // namespace marquent::probewatch
