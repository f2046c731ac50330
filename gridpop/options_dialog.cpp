#include "gridpop/options_dialog.h"

namespace marquent::gridpop {
namespace {

using enum ControlKind;

enum OptionsControl : WORD {
    kTitleId = 200,
    kIntervalId = 202,
    kTotalId = 203,
    kDeltaId = 204,
    kTablesId = 205,
};

constexpr int kShortestInterval = 10;

constexpr DialogItem kItems[] = {
    {Text, kTitleId, "", 16, 12, 328, 22},
    {Label, kNoId, "&Polling Interval:", 16, 46, 120, 26},
    {Edit, kIntervalId, "", 140, 46, 70, 26},
    {Label, kNoId, "sec.", 218, 46, 40, 26},
    {Group, kNoId, "Counter", 16, 84, 328, 64},
    {Radio, kTotalId, "&Total", 32, 112, 120, 26},
    {Radio, kDeltaId, "&Delta", 180, 112, 120, 26},
    {Group, kNoId, "Table Selection", 16, 160, 328, 124},
    {List, kTablesId, "", 28, 186, 304, 86},
    {Button, IDOK, "&OK", 160, 298, 88, 28},
    {Button, IDCANCEL, "&Cancel", 256, 298, 88, 28},
};
constexpr DialogTemplate kDialog{"Options", {360, 342}, kItems};

}  // namespace

CTableOptionsDlg::CTableOptionsDlg(HWND owner, std::string title)
    : CDialog(kDialog, owner), m_title(std::move(title)) {}

const MessageMap& CTableOptionsDlg::GetMessageMap() const {
    static const MessageMap map(CDialog::GetMessageMap(),
                                {OnCommand<&CTableOptionsDlg::OnTotal>(kTotalId),
                                 OnCommand<&CTableOptionsDlg::OnDelta>(kDeltaId)});
    return map;
}

void CTableOptionsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    Item(kTitleId).SetWindowText(m_title);
    const auto list = Item<CListBox>(kTablesId);
    for (size_t n = 0; n < tables.size(); ++n) {
        list.AddString(tables[n].name);
        list.SetSel(static_cast<int>(n), tables[n].selected);
    }
    list.EnableWindow(!tables.empty());
    Item<CButton>(counterMode == CounterMode::Delta ? kDeltaId : kTotalId).SetCheck(true);
}

void CTableOptionsDlg::DoDataExchange(CDataExchange& exchange) {
    exchange.Integer(kIntervalId, pollInterval, kShortestInterval, INT16_MAX);
}

void CTableOptionsDlg::OnTotal() {
    counterMode = CounterMode::Total;
}

void CTableOptionsDlg::OnDelta() {
    counterMode = CounterMode::Delta;
}

// With no table selected, the tables stay shown as they were.
void CTableOptionsDlg::OnOK() {
    const auto list = Item<CListBox>(kTablesId);
    if (!tables.empty() && list.GetSelCount() > 0) {
        for (size_t n = 0; n < tables.size(); ++n)
            tables[n].selected = list.GetSel(static_cast<int>(n));
    }
    if (UpdateData())
        EndDialog(IDOK);
}

}  // namespace marquent::gridpop
