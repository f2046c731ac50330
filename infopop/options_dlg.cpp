/*
 * Edits copies of a popup's settings held in public members: OnInitDialog turns them into control
 * contents, and OnOK turns the controls back into members and ends the dialog. The caller fills
 * the members before the dialog opens, because the Fill methods choose their selections from them.
 * The group and the option bits change only in OnOK, once the interval has passed its range check.
 * The counter mode is written by each click on a radio button, so it has changed before OK is
 * pressed.
 */
#include "infopop/options_dlg.h"

namespace marquent::infopop {
namespace {

using enum ControlKind;

// The ids run on from 200, so the radio buttons are 205, 206 and 207. They have to stay adjacent
// and in the order of CounterMode, since the conversion is plain arithmetic both ways: Rate is 2,
// and kTotalId + 2 is kRateId.
enum OptionsControl : WORD {
    kTitleId = 200,
    kGroupId,
    kIntervalId,
    kMethodId,
    kDataValueId,
    kTotalId,
    kDeltaId,
    kRateId,
};

constexpr char kTextList[] = "Text List";
constexpr char kPieChart[] = "Pie Chart";
constexpr char kPercentage[] = "Percentage";
constexpr char kNumber[] = "Number";

constexpr DialogItem kOptionsItems[] = {
    {Text, kTitleId, "", 16, 12, 328, 22},
    {Label, kNoId, "MIB &Information:", 16, 44, 120, 26},
    {Combo, kGroupId, "", 140, 44, 204, 26},
    {Label, kNoId, "&Polling Interval:", 16, 78, 120, 26},
    {Edit, kIntervalId, "", 140, 78, 70, 26},
    {Label, kNoId, "sec.", 218, 78, 40, 26},
    {Label, kNoId, "Display &Method:", 16, 112, 120, 26},
    {Combo, kMethodId, "", 140, 112, 204, 26},
    {Label, kNoId, "Data &Value:", 16, 146, 120, 26},
    {Combo, kDataValueId, "", 140, 146, 204, 26},
    {Group, kNoId, "Counter", 16, 182, 328, 62},
    {Radio, kTotalId, "&Total", 32, 208, 90, 26},
    {Radio, kDeltaId, "&Delta", 132, 208, 90, 26},
    {Radio, kRateId, "&Rate", 232, 208, 90, 26},
    {Button, IDOK, "&OK", 160, 258, 88, 28},
    {Button, IDCANCEL, "&Cancel", 256, 258, 88, 28},
};
constexpr DialogTemplate kOptionsDialog{"Options", {360, 302}, kOptionsItems};

}  // namespace

CValueOptionsDlg::CValueOptionsDlg(HWND owner, std::string title, std::vector<std::string> groups)
    : CDialog(kOptionsDialog, owner), m_title(std::move(title)), m_groups(std::move(groups)) {}

const MessageMap& CValueOptionsDlg::GetMessageMap() const {
    static const MessageMap map(
        CDialog::GetMessageMap(),
        {OnCommandRange<&CValueOptionsDlg::OnCounterButton>(kTotalId, kRateId)});
    return map;
}

void CValueOptionsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    Item(kTitleId).SetWindowText(m_title);
    FillGroups();
    FillMethods();
    FillDataValues();
    Item<CButton>(kTotalId + static_cast<WORD>(counterMode)).SetCheck(true);
}

// The last entry of the current group's name is chosen, or else the first.
void CValueOptionsDlg::FillGroups() {
    const auto box = Item<CComboBox>(kGroupId);
    int chosen = 0;
    for (const std::string& name : m_groups) {
        if (name == group)
            chosen = box.GetCount();
        box.AddString(name);
    }
    // With nothing to choose from, the disabled box still shows the current group, and OnOK reads
    // that same name back.
    if (m_groups.empty())
        box.AddString(group);
    box.SetCurSel(chosen);
    box.EnableWindow(!m_groups.empty());
}

void CValueOptionsDlg::FillMethods() {
    const auto box = Item<CComboBox>(kMethodId);
    const bool offered = options & kOptionMethodChoice;
    const std::string_view current = options & kOptionPieChart ? kPieChart : kTextList;
    for (const char* method : {kTextList, kPieChart}) {
        if (offered || method == current)
            box.AddString(method);
    }
    box.SetCurSel(box.FindStringExact(current));
    box.EnableWindow(offered);
}

void CValueOptionsDlg::FillDataValues() {
    const auto box = Item<CComboBox>(kDataValueId);
    const bool offered = options & kOptionPieChart;
    if (offered)
        box.AddString(kPercentage);
    box.AddString(kNumber);
    // A pie shows percentages unless kOptionNumbers is set, so options with neither bit start with
    // Percentage.
    box.SetCurSel(
        box.FindStringExact(offered && !(options & kOptionNumbers) ? kPercentage : kNumber));
    box.EnableWindow(offered);
}

void CValueOptionsDlg::DoDataExchange(CDataExchange& exchange) {
    exchange.Integer(kIntervalId, pollInterval, 10, INT16_MAX);
}

void CValueOptionsDlg::OnOK() {
    if (!UpdateData())
        return;
    if (const auto chosen = Item<CComboBox>(kGroupId).GetSelectedText())
        group = *chosen;
    const auto method = Item<CComboBox>(kMethodId).GetSelectedText();
    if ((options & kOptionMethodChoice) && method) {
        options &= ~(kOptionPieChart | kOptionTextList);
        options |= *method == kPieChart ? kOptionPieChart : kOptionTextList;
    }
    const auto dataValue = Item<CComboBox>(kDataValueId).GetSelectedText();
    // This tests the pie bit as just rewritten above. The data value box was filled for the method
    // at opening, so a change from list to pie finds Number alone in it and sets kOptionNumbers.
    if ((options & kOptionPieChart) && dataValue) {
        options &= ~(kOptionPercent | kOptionNumbers);
        options |= *dataValue == kNumber ? kOptionNumbers : kOptionPercent;
    }
    EndDialog(IDOK);
}

void CValueOptionsDlg::OnCounterButton(WORD id) {
    Item<CButton>(id).SetCheck(true);
    counterMode = static_cast<CounterMode>(id - kTotalId);
}

}  // namespace marquent::infopop
