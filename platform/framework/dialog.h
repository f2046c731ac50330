#pragma once

#include <concepts>

#include "platform/framework/wnd.h"
#include "platform/graphics/dialog_box.h"

namespace marquent {

// Moves values between a dialog's members and its controls, in one direction or the other.
class CDataExchange {
public:
    CDataExchange(HWND dialog, bool saving) : m_dialog(dialog), m_saving(saving) {}

    // An edit field that holds a whole number. A text that is no number in the range leaves the
    // member as it is, is explained in a message box, gets the focus and ends the exchange.
    template <std::integral T>
    void Integer(WORD id, T& member, int minimum, int maximum) {
        if (!m_saving)
            Show(id, member);
        else if (const std::optional<int> value = Read(id, minimum, maximum))
            member = static_cast<T>(*value);
    }

    // A check box or a radio button.
    void Check(WORD id, bool& member) const;

    bool Failed() const { return m_failed; }

private:
    void Show(WORD id, std::int64_t value) const;
    std::optional<int> Read(WORD id, int minimum, int maximum);

    HWND m_dialog;
    bool m_saving;
    bool m_failed = false;
};

// A modal dialog. Keep the object on the stack, read its members after IDOK, and see that the
// owner is still a window: messages are delivered while it is open. Without an open display it is a
// line on standard error, and cancelled. The controls' commands go through the message map; a
// handler that takes (WPARAM, LPARAM) finds the notification in HIWORD(lParam).
class CDialog : public CWnd {
public:
    // The template must outlive the object.
    CDialog(const DialogTemplate& dialog, HWND owner, HINSTANCE module = kThisModule)
        : m_template(dialog), m_owner(owner), m_templateModule(module) {}

    // IDCANCEL also when the owner is destroyed meanwhile.
    int DoModal();

protected:
    LRESULT WindowProc(WORD message, WPARAM wParam, LPARAM lParam) override;
    void OnClose() override { OnCancel(); }

    // The controls exist and the dialog is not visible yet. This one fills them: UpdateData(false).
    virtual void OnInitDialog() { UpdateData(false); }
    virtual void DoDataExchange(CDataExchange& /*exchange*/) {}
    virtual void OnOK();
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    // True takes the members from the controls; the result says whether all were valid.
    bool UpdateData(bool saving = true);
    void EndDialog(int result) { marquent::EndDialog(m_hWnd, result); }

    // Item<CComboBox>(kMethodId).AddString("Table");
    template <class Control = CControl>
    Control Item(WORD id) const {
        return Control(GetDlgItem(m_hWnd, id));
    }

private:
    const DialogTemplate& m_template;
    HWND m_owner;
    HINSTANCE m_templateModule;
};

}  // namespace marquent
