// The Options dialog of a table popup: the polling interval, the counter mode and which of the
// tables are shown. It edits its public members, and the popup applies them.
#pragma once

#include <vector>

#include "gridpop/grid_table.h"
#include "platform/framework/dialog.h"

namespace marquent::gridpop {

class CTableOptionsDlg : public CDialog {
public:
    struct Entry {
        bool selected = false;
        std::string name;
    };

    CTableOptionsDlg(HWND owner, std::string title);

    SHORT pollInterval = 0;
    CounterMode counterMode = CounterMode::Total;
    std::vector<Entry> tables;  // none for a popup of one table

private:
    const MessageMap& GetMessageMap() const override;
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;
    void OnOK() override;
    void OnTotal();
    void OnDelta();

    std::string m_title;
};

}  // namespace marquent::gridpop
