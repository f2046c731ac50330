#pragma once

#include <string>
#include <string_view>

#include "platform/framework/message_map.h"
#include "platform/graphics/painting.h"
#include "platform/system/message_box.h"
#include "platform/system/window.h"

namespace marquent {

class CWinApp;

// A window as an object. Whoever made the object owns it; deleting it destroys the window, without
// calling its handlers. A handler may destroy the window or delete the object.
class CWnd : public CCmdTarget {
public:
    static const CRuntimeClass kClass;
    const CRuntimeClass& GetRuntimeClass() const override { return kClass; }

    ~CWnd() override;

    // Null if the window is gone or has no object. After a wait, this says whether `this` is alive.
    static CWnd* FromHandle(HWND window);

    bool Create(CREATESTRUCT create);
    bool DestroyWindow() { return marquent::DestroyWindow(m_hWnd); }

    // Empty before Create and after the window's destruction.
    HWND GetSafeHwnd() const { return m_hWnd; }

    LRESULT SendMessage(WORD message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return marquent::SendMessage(m_hWnd, message, wParam, lParam);
    }
    bool PostMessage(WORD message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return marquent::PostMessage(m_hWnd, message, wParam, lParam);
    }
    std::string GetWindowText() const { return marquent::GetWindowText(m_hWnd); }
    void SetWindowText(std::string_view text) const { marquent::SetWindowText(m_hWnd, text); }
    bool ShowWindow(int showCommand) const { return marquent::ShowWindow(m_hWnd, showCommand); }
    CRect GetClientRect() const { return marquent::GetClientRect(m_hWnd); }
    void Invalidate(const CRect& area = kEverywhere, bool erase = true) const {
        InvalidateRect(m_hWnd, area, erase);
    }
    void UpdateWindow() const { marquent::UpdateWindow(m_hWnd); }

    // A toolbar asks its frame this for each of its buttons.
    virtual bool IsCommandEnabled(WORD /*id*/) const { return true; }

protected:
    // Asks the message map, then the handlers below, then DefWindowProc.
    virtual LRESULT WindowProc(WORD message, WPARAM wParam, LPARAM lParam);

    // -1 fails the creation.
    virtual int OnCreate() { return 0; }
    virtual void OnDestroy() {}
    virtual void OnClose() { DestroyWindow(); }
    virtual void OnTimer(WORD /*id*/) {}
    virtual void OnSize(int /*width*/, int /*height*/) {}
    virtual bool OnQueryOpen() { return true; }
    virtual void OnEndSession(bool /*ending*/) {}
    virtual void OnSysCommand(WORD command);
    virtual bool OnQueryEndSession() { return true; }
    virtual void OnMove() {}
    virtual void OnShowWindow(bool /*shown*/) {}

    // These come only while the display is open. An OnPaint begins with a CPaintDC.
    virtual void OnPaint();
    virtual void OnMouseMove(WORD /*flags*/, CPoint /*point*/) {}
    virtual void OnLButtonDown(WORD /*flags*/, CPoint /*point*/) {}
    virtual void OnLButtonUp(WORD /*flags*/, CPoint /*point*/) {}
    virtual void OnCancelMode() {}  // the mouse capture has been taken away

    // The window is gone; the last call that the object gets.
    virtual void PostNcDestroy() {}

    // For objects that own themselves: deletes this one once no caller can be inside it.
    void DeleteLater();

    // The application object of the module that created the window; null if it has none.
    CWinApp* App() const;

    HWND m_hWnd{};

private:
    LRESULT Receive(HWND window, WORD message, WPARAM wParam, LPARAM lParam);
    void Detach();

    HINSTANCE m_module{};
    bool m_deletionDue = false;
};

}  // namespace marquent
