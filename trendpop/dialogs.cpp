/*
 * Turns a trend's settings into dialog controls and back. The caller fills a dialog's public
 * members before it opens; OnInitDialog sets buttons and lists from them, and DoDataExchange ties
 * the number fields to members and limits. Clicking a radio button moves the focus to its field,
 * and focusing a field checks its button. OnOK stores the remaining choices and ends the dialog
 * once the fields it needs are accepted.
 */
#include "trendpop/dialogs.h"

#include "host/popbroker/popup_descriptor.h"

namespace marquent::trendpop {
namespace {

using enum ControlKind;

constexpr WORD kCaptionId = 200;

// The unit buttons take 204 to 207 and their fields 208 to 211, in the order of kHistoryUnits. The
// handlers convert between the two by offset and the message map takes each run as a range, so no
// other id may come between them.
enum OptionsControl : WORD {
    kLineId = 201,
    kIntervalId = 202,
    kMethodId = 203,
    kFirstUnitButton = 204,
    kFirstUnitEdit = 208,
    kCoordinatesId = 212,
};

// Largest unit first, in the order of m_amounts. Each limit is the largest amount whose minutes
// still fit a WORD: 6 weeks are 60480 minutes, while 7 would be 70560.
constexpr struct {
    int minutes;
    int most;
} kHistoryUnits[] = {{10080, 6}, {1440, 45}, {60, 1092}, {1, 65535}};

constexpr char kLineChart[] = "Line Chart";
constexpr char kTable[] = "Table";

constexpr DialogItem kOptionsItems[] = {
    {Text, kCaptionId, "", 16, 12, 328, 22},
    {Label, kNoId, "&Item:", 16, 44, 110, 26},
    {Combo, kLineId, "", 130, 44, 214, 26},
    {Label, kNoId, "&Polling Interval:", 16, 78, 110, 26},
    {Edit, kIntervalId, "", 130, 78, 70, 26},
    {Label, kNoId, "sec.", 208, 78, 40, 26},
    {Label, kNoId, "Display &Method:", 16, 112, 110, 26},
    {Combo, kMethodId, "", 130, 112, 214, 26},
    {Group, kNoId, "&History Range", 16, 148, 328, 104},
    {Radio, kFirstUnitButton, "Wks.", 28, 180, 62, 26},
    {Radio, kFirstUnitButton + 1, "Days", 28, 214, 62, 26},
    {Radio, kFirstUnitButton + 2, "Hrs.", 196, 180, 62, 26},
    {Radio, kFirstUnitButton + 3, "Min.", 196, 214, 62, 26},
    {Edit, kFirstUnitEdit, "", 94, 180, 70, 26},
    {Edit, kFirstUnitEdit + 1, "", 94, 214, 70, 26},
    {Edit, kFirstUnitEdit + 2, "", 262, 180, 70, 26},
    {Edit, kFirstUnitEdit + 3, "", 262, 214, 70, 26},
    {Check, kCoordinatesId, "Mouse Coordinates Display", 16, 260, 240, 26},
    {Button, IDOK, "&OK", 160, 296, 88, 28},
    {Button, IDCANCEL, "&Cancel", 256, 296, 88, 28},
};
constexpr DialogTemplate kOptionsDialog{"Options", {360, 340}, kOptionsItems};

enum ZoomControl : WORD { kAutoId = 201, kManualId, kFromId, kToId };

constexpr DialogItem kZoomItems[] = {
    {Text, kCaptionId, "", 16, 12, 288, 22},      {Radio, kAutoId, "&Auto", 16, 44, 80, 26},
    {Radio, kManualId, "&From:", 16, 76, 70, 26}, {Edit, kFromId, "", 90, 76, 70, 26},
    {Label, kNoId, "&To:", 200, 76, 30, 26},      {Edit, kToId, "", 234, 76, 70, 26},
    {Button, IDOK, "&OK", 120, 120, 88, 28},      {Button, IDCANCEL, "&Cancel", 216, 120, 88, 28},
};
constexpr DialogTemplate kZoomDialog{"Zoom", {320, 164}, kZoomItems};

void FocusAndSelect(const CEdit& edit) {
    edit.SetFocus();
    edit.SelectAll();
}

}  // namespace

CTrendOptionsDlg::CTrendOptionsDlg(HWND owner, std::string caption)
    : CDialog(kOptionsDialog, owner), m_caption(std::move(caption)) {}

const MessageMap& CTrendOptionsDlg::GetMessageMap() const {
    static const MessageMap map(
        CDialog::GetMessageMap(),
        {OnCommandRange<&CTrendOptionsDlg::OnUnitButton>(kFirstUnitButton, kFirstUnitEdit - 1),
         OnCommandRange<&CTrendOptionsDlg::OnUnitEdit>(kFirstUnitEdit, kCoordinatesId - 1)});
    return map;
}

void CTrendOptionsDlg::OnInitDialog() {
    // From the smallest unit up, so that the largest that fits stays checked.
    for (size_t unit = kUnits; unit-- > 0;) {
        const int minutes = kHistoryUnits[unit].minutes;
        // A history of 2880 gives 2880 minutes, 48 hours and 2 days, but no whole number of weeks,
        // so weeks get 1 and days stay checked. Zero divides by every unit, so each amount becomes
        // 1 and weeks are checked last.
        const bool fits = history % minutes == 0;
        m_amounts[unit] = fits ? std::max(history / minutes, 1) : 1;
        if (fits)
            Item<CButton>(kFirstUnitButton + unit).SetCheck(true);
    }
    CDialog::OnInitDialog();
    Item(kCaptionId).SetWindowText(m_caption);

    const auto lines = Item<CComboBox>(kLineId);
    for (const std::string& name : lineNames)
        lines.AddString(name);
    // The position in the list serves as the line number, so the names must stay in the order of
    // lineNames.
    lines.SetCurSel(line);
    lines.EnableWindow(!lineNames.empty());
    FillMethods();
}

// Without a choice of method the list holds just the current one and is disabled. The selection is
// therefore found by text, as a position would depend on how many entries were added.
void CTrendOptionsDlg::FillMethods() {
    const auto methods = Item<CComboBox>(kMethodId);
    const std::string_view current = options & kOptionTable ? kTable : kLineChart;
    const bool offered = options & kOptionMethodChoice;
    for (const char* method : {kLineChart, kTable}) {
        if (offered || method == current)
            methods.AddString(method);
    }
    methods.SetCurSel(methods.FindStringExact(current));
    methods.EnableWindow(offered);
}

void CTrendOptionsDlg::DoDataExchange(CDataExchange& exchange) {
    exchange.Integer(kIntervalId, pollInterval, 10, INT16_MAX);
    // All four amounts are checked, not just the one whose button is set. That is why OnInitDialog
    // gives 1, the lowest valid amount, to units that do not fit.
    for (size_t unit = 0; unit < kUnits; ++unit)
        exchange.Integer(kFirstUnitEdit + unit, m_amounts[unit], 1, kHistoryUnits[unit].most);
    exchange.Check(kCoordinatesId, showsCoordinates);
}

void CTrendOptionsDlg::OnOK() {
    // An empty list has no selection, and then the old line stays.
    line = static_cast<SHORT>(Item<CComboBox>(kLineId).GetCurSel().value_or(line));
    if (options & kOptionMethodChoice) {
        const bool isTable = Item<CComboBox>(kMethodId).GetSelectedText() == kTable;
        // Both bits are cleared first, so that exactly one of them is set afterwards.
        options &= ~(kOptionTable | kOptionLineChart);
        options |= isTable ? kOptionTable : kOptionLineChart;
    }
    if (!UpdateData())
        return;
    // This must follow UpdateData, which brings the typed amounts into m_amounts. With Days
    // checked and 3 entered, history becomes 3 * 1440 = 4320.
    for (size_t unit = 0; unit < kUnits; ++unit) {
        if (Item<CButton>(kFirstUnitButton + unit).GetCheck())
            history = static_cast<WORD>(m_amounts[unit] * kHistoryUnits[unit].minutes);
    }
    EndDialog(IDOK);
}

void CTrendOptionsDlg::OnUnitButton(WORD id) {
    Item<CButton>(id).SetCheck(true);
    // Button 205 leads to field 209. The focus then calls OnUnitEdit, which checks the same button
    // again.
    FocusAndSelect(Item<CEdit>(id - kFirstUnitButton + kFirstUnitEdit));
}

void CTrendOptionsDlg::OnUnitEdit(WPARAM id, LPARAM lParam) {
    // The range delivers the fields' other notifications too, and those must not change the chosen
    // unit.
    if (HIWORD(lParam) == EN_SETFOCUS)
        Item<CButton>(id - kFirstUnitEdit + kFirstUnitButton).SetCheck(true);
}

CZoomDlg::CZoomDlg(HWND owner, std::string caption)
    : CDialog(kZoomDialog, owner), m_caption(std::move(caption)) {}

const MessageMap& CZoomDlg::GetMessageMap() const {
    static const MessageMap map(CDialog::GetMessageMap(),
                                {OnCommand<&CZoomDlg::OnFromButton>(kManualId),
                                 OnCommandRange<&CZoomDlg::OnRangeEdit>(kFromId, kToId)});
    return map;
}

void CZoomDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    Item(kCaptionId).SetWindowText(m_caption);
    const auto checked = Item<CButton>(automatic ? kAutoId : kManualId);
    checked.SetCheck(true);
    checked.SetFocus();
}

void CZoomDlg::DoDataExchange(CDataExchange& exchange) {
    exchange.Integer(kFromId, range.from, 0, 99);
    exchange.Integer(kToId, range.to, 1, 100);
}

// An automatic range can grow beyond what the fields allow, and must not keep the dialog open.
void CZoomDlg::OnOK() {
    automatic = Item<CButton>(kAutoId).GetCheck();
    // With Auto checked the fields are not read at all, so range keeps the values it had when the
    // dialog opened.
    if (automatic || UpdateData())
        EndDialog(IDOK);
}

void CZoomDlg::OnFromButton() {
    Item<CButton>(kManualId).SetCheck(true);
    FocusAndSelect(Item<CEdit>(kFromId));
}

void CZoomDlg::OnRangeEdit(WPARAM, LPARAM lParam) {
    if (HIWORD(lParam) == EN_SETFOCUS)
        Item<CButton>(kManualId).SetCheck(true);
}

}  // namespace marquent::trendpop
