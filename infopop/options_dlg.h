// The Options dialog of a value popup. It edits its public members, and the popup applies them.
#pragma once

#include <vector>

#include "infopop/pop_wnd.h"
#include "platform/framework/dialog.h"

namespace marquent::infopop {

class CValueOptionsDlg : public CDialog {
public:
    CValueOptionsDlg(HWND owner, std::string title, std::vector<std::string> groups);

    std::string group;  // the current one, and after OK the chosen one
    CounterMode counterMode = CounterMode::Total;
    SHORT pollInterval = 0;
    DWORD options = 0;

private:
    const MessageMap& GetMessageMap() const override;
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;
    void OnOK() override;
    void OnCounterButton(WORD id);
    void FillGroups();
    void FillMethods();
    void FillDataValues();

    std::string m_title;
    std::vector<std::string> m_groups;  // none: the group cannot be chosen
};

}  // namespace marquent::infopop
