// Its command line is its name, which is also its window's title. It reports what befalls it on
// standard output and to the debugger.
#include "platform/framework/tests/courier/courier.h"

#include <cstdio>

#include "platform/framework/document.h"
#include "platform/framework/win_app.h"
#include "platform/system/memory.h"
#include "platform/system/string_table.h"
#include "platform/system/text.h"

namespace marquent::courier {
namespace {

using namespace std::chrono_literals;

constexpr WORD IDR_MAINFRAME = 2;
const StringTable kStrings{{IDR_MAINFRAME, "Courier"}};

struct [[gnu::packed]] Letter {
    char sender[16];
    FarProc<void(int)> reply;
};

int sum = 0;

void Report(const std::string& what) {
    const std::string line = AfxGetApp()->m_lpCmdLine + " " + what + "\n";
    OutputDebugString(line);
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

class CCourierDoc : public CDocument {
public:
    static const CRuntimeClass kClass;
    ~CCourierDoc() override { OutputDebugString("document deleted\n"); }

private:
    const MessageMap& GetMessageMap() const override {
        static const MessageMap map(CDocument::GetMessageMap(),
                                    {OnCommand<&CCourierDoc::OnOwnCommand>(ID_DOCUMENT_COMMAND)});
        return map;
    }
    void OnOwnCommand(WORD id) { Report(Format("document got %d", id)); }
};

class CCourierView : public CView {
public:
    static const CRuntimeClass kClass;
};

class CCourierFrame : public CFrameWnd {
public:
    static const CRuntimeClass kClass;
    ~CCourierFrame() override { OutputDebugString("frame deleted\n"); }

private:
    const MessageMap& GetMessageMap() const override {
        static const MessageMap map(
            CFrameWnd::GetMessageMap(),
            {
                OnMessage<&CCourierFrame::OnAdd>(kAdd),
                OnMessage<&CCourierFrame::OnWriteTo>(kWriteTo),
                OnMessage<&CCourierFrame::OnLetter>(kLetter),
                OnMessage<&CCourierFrame::OnWait>(kWait),
                OnMessage<&CCourierFrame::OnWaitAlone>(kWaitAlone),
                OnMessage<&CCourierFrame::OnClose>("WM_KVRX_SYSTEM_SHUTDOWN"),
            });
        return map;
    }

    int OnAdd(WPARAM number, LPARAM) { return sum += number; }

    void OnWriteTo(WPARAM other, LPARAM) {
        Letter letter{.reply = m_callback.Pointer()};
        CopyText(letter.sender, GetWindowText());
        marquent::PostMessage(HWND(other), RegisterWindowMessage(kLetter), 0,
                              OwnedBlock::CopyOf(BytesOf(letter), kSharedBlock).Release());
    }

    void OnLetter(WPARAM, LPARAM lParam) {
        const OwnedBlock block(HGLOBAL(LOWORD(lParam)));
        const Letter letter = *block.Lock().As<Letter>();
        const auto reply = letter.reply.Get();
        Report(Format("has a letter from %s%s", letter.sender, reply ? "" : ", who is gone"));
        if (reply)
            reply(sum);
    }

    void OnWait(WPARAM seconds, LPARAM) {
        RunFor(std::chrono::seconds(seconds));
        Report(Format("has waited %s a window", GetSafeHwnd() ? "with" : "without"));
    }

    void OnWaitAlone(WPARAM seconds, LPARAM) {
        const HWND own = CreateWindow({.procedure = [](HWND, WORD message, WPARAM, LPARAM) {
            if (message == WM_USER)
                Report("got its held message");
            return 0;
        }});
        marquent::PostMessage(own, WM_USER);
        const auto message = WaitForMessage(
            m_hWnd, [] { return false; }, std::chrono::seconds(seconds));
        Report(Format("was woken by %d", message ? message->message : 0));
    }

    void OnTimer(WORD) override {
        if (++m_ticks % 10 == 2)
            Report(Format("tick %d", m_ticks));
        if (m_ticks == 12)
            DestroyWindow();
    }

    FarCallback<void(int)> m_callback{[](int number) { sum += number; }};
    int m_ticks = 0;
};

const CRuntimeClass CCourierDoc::kClass = CRuntimeClass::Creatable<CCourierDoc, CDocument>("Doc");
const CRuntimeClass CCourierView::kClass = CRuntimeClass::Creatable<CCourierView, CView>("View");
const CRuntimeClass CCourierFrame::kClass =
    CRuntimeClass::Creatable<CCourierFrame, CFrameWnd>("Frame");

class CCourierApp : public CWinApp {
    bool InitInstance() override {
        AddDocTemplate(std::make_unique<CSingleDocTemplate>(
            IDR_MAINFRAME, CCourierDoc::kClass, CCourierFrame::kClass, CCourierView::kClass));
        OnFileNew();
        m_pMainWnd->SetWindowText(m_lpCmdLine);
        if (m_lpCmdLine == "tick")
            SetTimer(m_pMainWnd->GetSafeHwnd(), 1, 100ms);
        Report(Format("is instance %d", m_hPrevInstance ? 2 : 1));
        return m_lpCmdLine != "decline";
    }

    int ExitInstance() override {
        Report("has ended");
        return 0;
    }
} theApp;

}  // namespace

MARQUENT_EXPORT int CourierSum() {
    return sum;
}

}  // namespace marquent::courier
