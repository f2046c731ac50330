/*
 * Runs modal dialogs and moves values between their controls and members. DoModal creates the
 * window, then its items, then lets OnInitDialog fill them, and RunDialog gives the result. OK
 * calls UpdateData, which runs DoDataExchange with a fresh CDataExchange; the dialog closes only
 * if no field failed.
 */
#include "platform/framework/dialog.h"

#include "platform/framework/win_app.h"
#include "platform/system/text.h"

namespace marquent {

void CDataExchange::Check(WORD id, bool& member) const {
    const CButton button(GetDlgItem(m_dialog, id));
    // After a failed field the later members keep their values, but those exchanged before it have
    // already been changed.
    if (!m_saving)
        button.SetCheck(member);
    else if (!m_failed)
        member = button.GetCheck();
}

void CDataExchange::Show(WORD id, std::int64_t value) const {
    SetWindowText(GetDlgItem(m_dialog, id), std::to_string(value));
}

std::optional<int> CDataExchange::Read(WORD id, int minimum, int maximum) {
    if (m_failed)
        return std::nullopt;
    const CEdit edit(GetDlgItem(m_dialog, id));
    const std::optional<std::int64_t> value = ParseInteger(Trim(edit.GetWindowText()));
    // Both limits are allowed: for 1 to 10, the text " 10 " is accepted and 11 is not.
    if (value && *value >= minimum && *value <= maximum)
        return static_cast<int>(*value);

    m_failed = true;
    MessageBox(m_dialog, Format("Please enter an integer between %d and %d.", minimum, maximum),
               GetWindowText(m_dialog), MB_ICONEXCLAMATION);
    edit.SetFocus();
    edit.SelectAll();
    return std::nullopt;
}

int CDialog::DoModal() {
    if (!Create(DialogWindow(m_template, m_owner, m_templateModule)))
        return IDCANCEL;
    CreateDialogItems(m_hWnd, m_template, App() ? App()->GetDialogBkColor() : kLightGrey);
    OnInitDialog();
    return RunDialog(m_hWnd);
}

LRESULT CDialog::WindowProc(WORD message, WPARAM wParam, LPARAM lParam) {
    // These two commands end here with result 0 and do not reach CWnd::WindowProc.
    if (message == WM_COMMAND && wParam == IDOK)
        OnOK();
    else if (message == WM_COMMAND && wParam == IDCANCEL)
        OnCancel();
    else
        return CWnd::WindowProc(message, wParam, lParam);
    return 0;
}

void CDialog::OnOK() {
    if (UpdateData())
        EndDialog(IDOK);
}

bool CDialog::UpdateData(bool saving) {
    CDataExchange exchange(m_hWnd, saving);
    DoDataExchange(exchange);
    return !exchange.Failed();
}

}  // namespace marquent
