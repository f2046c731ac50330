/*
 * Describes an options dialog as a constant table of controls, and a class that fills it and keeps
 * what the user entered. Opening it fills the lists, DoDataExchange ties the simple fields to
 * their controls, and OnOK reads the two lists.
 */
#pragma once

#include "platform/framework/dialog.h"

namespace marquent {

// Numbering from 200 keeps these clear of IDOK and IDCANCEL, which share the table below.
enum SampleControl : WORD {
    kTitle = 200,
    kMethod,
    kInterval,
    kTotal,
    kDelta,
    kSorted,
    kTables,
    kCoordinates
};

// The numbers are left, top, width and height. The title ends at 16 + 308 = 324, which leaves a
// margin of 16 in a dialog 340 wide.
inline constexpr DialogItem kSampleItems[] = {
    {ControlKind::Text, kTitle, "Traffic & <b>errors</b> - 192.0.2.1", 16, 12, 308, 22},
    {ControlKind::Label, kNoId, "&Polling Interval:", 16, 44, 110, 26},
    {ControlKind::Edit, kInterval, "", 130, 44, 70, 26},
    {ControlKind::Label, kNoId, "Display &Method:", 16, 78, 110, 26},
    {ControlKind::Combo, kMethod, "", 130, 78, 194, 26},
    {ControlKind::Group, kNoId, "Counter", 16, 114, 110, 116},
    {ControlKind::Radio, kTotal, "&Total", 28, 144, 90, 26},
    {ControlKind::Radio, kDelta, "&Delta", 28, 172, 90, 26},
    {ControlKind::Group, kNoId, "Table Selection", 138, 114, 186, 116},
    {ControlKind::List, kTables, "", 150, 144, 162, 50},
    {ControlKind::Radio, kSorted, "&Sorted", 150, 198, 90, 26},
    {ControlKind::Check, kCoordinates, "Mouse &Coordinates", 16, 238, 200, 26},
    {ControlKind::Button, IDOK, "&OK", 140, 274, 88, 28},
    {ControlKind::Button, IDCANCEL, "Cancel", 236, 274, 88, 28},
};
inline constexpr DialogTemplate kSampleTemplate{"Options", {340, 318}, kSampleItems};

struct SampleDialog : CDialog {
    explicit SampleDialog(HWND owner) : CDialog(kSampleTemplate, owner) {}

    void OnInitDialog() override {
        CDialog::OnInitDialog();
        for (const char* entry : {"Line Chart", "Table"})
            Item<CComboBox>(kMethod).AddString(entry);
        // An entry can be selected only once it has been added.
        Item<CComboBox>(kMethod).SetCurSel(0);
        for (const char* entry : {"Ports", "Modules"})
            Item<CListBox>(kTables).AddString(entry);
        Item<CListBox>(kTables).SetSel(0, true);
        Item<CButton>(kSorted).SetCheck(true);
    }
    void DoDataExchange(CDataExchange& exchange) override {
        // The upper bound is the largest value that a SHORT holds.
        exchange.Integer(kInterval, interval, 10, 32767);
        exchange.Check(kTotal, total);
        exchange.Check(kCoordinates, coordinates);
    }
    void OnOK() override {
        // The lists are read while the dialog is still open, before the base class handles OK. No
        // selection gives an empty method.
        method = Item<CComboBox>(kMethod).GetSelectedText().value_or("");
        tables = Item<CListBox>(kTables).GetSelCount();
        CDialog::OnOK();
    }

    SHORT interval = 60;
    bool total = true;
    bool coordinates = false;
    std::string method;
    // How many rows are selected, not which. Like method, it is set only by OnOK.
    int tables = 0;
};

}  // namespace marquent
