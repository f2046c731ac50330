#pragma once

#include "host/linkbase/linkbase.h"
#include "platform/framework/wnd.h"
#include "probewatch/xltr_req.h"

namespace marquent::probewatch {

// The daemon's hidden window. The object, and the engine in it, last until the program's end, since
// the close may come from inside the engine's call of a client.
class CProbewatchMainWnd : public CWnd {
public:
    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }

    ~CProbewatchMainWnd() override;

    bool Open();
    bool OpenTranslator();
    bool OpenDatabases();
    bool StartTimer();

private:
    static constexpr WORD kTimerId = 100;
    static constexpr DWORD kTickMilliseconds = 500;
    static constexpr DWORD kIdleTicks = 300 * 1000 / kTickMilliseconds;

    const MessageMap& GetMessageMap() const override;
    LRESULT OnAddRequest(WPARAM wParam, LPARAM lParam);
    int OnAgentReply(WPARAM wParam, LPARAM lParam);
    void OnResponse(WPARAM wParam, LPARAM lParam);
    int OnShutdown();
    void OnTimer(WORD id) override;
    void OnClose() override;
    void OnEndSession(bool ending) override;
    bool OnQueryOpen() override;

    void CloseServices();

    DWORD m_idleTicksLeft = kIdleTicks;
    DWORD m_mibContext = 0;
    DeviceConnection m_store = 0;
    CXltrReq m_engine;
};

}  // namespace marquent::probewatch
