#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/framework/wnd.h"

namespace marquent {

class CSingleDocTemplate;

inline constexpr WORD AFX_IDS_APP_TITLE = 0xE000;
inline constexpr WORD ID_FILE_NEW = 0xE100;
inline constexpr WORD ID_APP_ABOUT = 0xE140;
inline constexpr WORD ID_APP_EXIT = 0xE141;

inline constexpr COLORREF kDialogGrey = RGB(192, 192, 192);

// Sees each command of an application's windows first; true swallows it.
using MessageFilterHook = std::function<bool(const MSG&)>;

// The application object: one static instance in each program or popup library. A program ends
// when its main window is destroyed, or when InitInstance returns false.
class CWinApp : public CCmdTarget, public Application {
public:
    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }

    CWinApp();
    ~CWinApp() override;

    virtual bool InitInstance() { return true; }
    virtual int ExitInstance() { return 0; }

    // The text AFX_IDS_APP_TITLE.
    std::string AppTitle() const;

    // The background of the application's dialogs.
    void SetDialogBkColor(COLORREF background = kDialogGrey) { m_dialogBackground = background; }
    COLORREF GetDialogBkColor() const { return m_dialogBackground; }

    HINSTANCE m_hInstance;
    HINSTANCE m_hPrevInstance{};
    std::string m_lpCmdLine;
    int m_nCmdShow = SW_SHOWNORMAL;
    CWnd* m_pMainWnd = nullptr;  // not owned; null again once its window is gone
    MessageFilterHook m_messageFilterHook;

protected:
    const MessageMap& GetMessageMap() const override;

    void AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate);

    // Opens the template's document, and makes its frame the main window.
    void OnFileNew();
    void OnAppExit();

private:
    bool Start(const StartupInfo& startup) final;
    void Stop() final;

    std::unique_ptr<CSingleDocTemplate> m_docTemplate;
    COLORREF m_dialogBackground = RGB(255, 255, 255);
};

// The application object of the calling module; null if it has none.
CWinApp* AfxGetApp(HINSTANCE module = kThisModule);

// A box with the application's title as its caption, owned by its main window.
int AfxMessageBox(std::string text, WORD flags = MB_OK, HINSTANCE module = kThisModule);

}  // namespace marquent
