// Validate, Reset counter and Options of a value popup.
#include "infopop/options_dlg.h"
#include "platform/system/clock.h"
#include "platform/system/string_table.h"
#include "platform/system/text.h"
#include "popups/frame/server_link.h"

namespace marquent::infopop {

bool CPopWnd::OnCmdMsg(WORD id, LPARAM lParam) {
    if (!IsOpen())
        return true;
    // Control ids count up from kFirstControlId, so kFirstControlId + 2 is value 2. An id beyond
    // the values falls through to the switch.
    if (id >= kFirstControlId && static_cast<size_t>(id - kFirstControlId) < m_values.size()) {
        OnControl(id - kFirstControlId, HIWORD(lParam));
        return true;
    }
    switch (id) {
    case kValidateCommand:
        popup_server::Submit(PopupId());
        break;
    case kResetCommand:
        vOnResetCounter();
        break;
    case kOptionsCommand:
        vOnOptions();
        break;
    case kApplyCommand:
        vOnApplyChange();
        break;
    case kCancelCommand:
        vOnCancelChange();
        break;
    default:
        break;
    }
    return true;
}

// The hold count, raised by MarkChanged, splits the commands: Validate, Reset and Options need it
// to be 0, Apply and Cancel need it above 0. Pending edits are thus settled before the popup's
// settings change.
bool CPopWnd::IsCommandEnabled(WORD id) const {
    if (!m_created || !IsOpen())
        return false;
    switch (id) {
    case kValidateCommand:
        return m_holdCount == 0;
    case kResetCommand:
        return m_holdCount == 0 && m_status == POLLST_OK && m_counters;
    case kOptionsCommand:
        return m_holdCount == 0 && Descriptor().iPollInt > 0;
    case kApplyCommand:
    case kCancelCommand:
        return m_holdCount != 0;
    default:
        return true;
    }
}

void CPopWnd::vOnResetCounter() {
    for (ValueRecord& value : m_values) {
        if (!value.IsCounter())
            continue;
        value.counter.accumulated = 0;
        if (value.converted)
            value.converted->SetInteger(0);
    }
    m_baseline = true;
    m_counterMode = CounterMode::Delta;
    // One clock reading serves both texts, so the date and the time cannot fall on different sides
    // of midnight.
    const std::time_t now = WallTime();
    m_resetDate = DateText(now);
    m_resetTime = ClockText(now);
    iRedraw(static_cast<RedrawTarget>(kRedrawWindow | kRedrawOwner));
    vUpdatePane();
}

void CPopWnd::vOnOptions() {
    // This reference is used only up to the dialog. Afterwards Descriptor() is called afresh,
    // since the popup can be closed while DoModal handles messages.
    const POPBROKER& descriptor = Descriptor();
    CValueOptionsDlg dialog(m_hWnd, Caption(), m_groups);
    dialog.group = std::string(TextOf(descriptor.szGroup));
    dialog.pollInterval = descriptor.iPollInt;
    dialog.options = descriptor.dwOption;
    dialog.counterMode = m_counterMode;
    if (dialog.DoModal() != IDOK || !IsOpen())
        return;

    // The match is case-sensitive and may be anywhere in the name. HasRedundancyRules relies on
    // this flag when edits are applied.
    m_redundancy = dialog.group.find("Redund") != std::string::npos;
    if (dialog.pollInterval != Descriptor().iPollInt)
        ChangeInterval(dialog.pollInterval);
    // A new group starts its counters in Total, so the mode chosen with it comes after it.
    if (IsOpen() && dialog.group != TextOf(Descriptor().szGroup))
        ChangeGroup(dialog.group);
    if (IsOpen() && dialog.counterMode != m_counterMode)
        ChangeCounterMode(dialog.counterMode);
    if (IsOpen() && dialog.options != Descriptor().dwOption) {
        Descriptor().dwOption = dialog.options;
        OnOptionsChanged();
    }
    if (IsOpen())
        Invalidate();
}

// The descriptor takes the new interval only once the server has accepted it, so a refusal leaves
// the old one in force.
void CPopWnd::ChangeInterval(SHORT seconds) {
    if (popup_server::ChangeInterval(PopupId(), seconds) && IsOpen())
        Descriptor().iPollInt = seconds;
}

void CPopWnd::ChangeCounterMode(CounterMode mode) {
    // The mode is stored before Submit, so that work started by the poll already finds the new
    // one.
    m_counterMode = mode;
    popup_server::Submit(PopupId());
    if (IsOpen())
        vUpdateToolBar(false);
}

void CPopWnd::ChangeGroup(const std::string& group) {
    if (Has(kOptionInOwner))
        FillOwnerGrey();
    if (iBuildService(group) != 0) {
        MessageBox(m_hWnd, LoadString(kGroupChangeError), Caption(), MB_OK | MB_ICONSTOP);
        return;
    }
    // The handle is noted before m_spare is passed to the server, because AcceptedService needs it
    // afterwards.
    const HGLOBAL block = m_spare.Handle();
    if (!popup_server::ChangeService(PopupId(), m_spare)) {
        m_spare.Reset();
        return;
    }
    if (!IsOpen())
        return;
    CopyText(Descriptor().szGroup, group);
    // The old request describes the former group's objects, so it is dropped before the new block
    // is accepted.
    m_pollRequest = {};
    AcceptedService(block);
    if (iAllocData() == 0)
        SetWindowText(Caption());
}

// What a change of method or of the pie's numbers does to the window and the owner's rectangle.
void CPopWnd::OnOptionsChanged() {
    // Controls would lie over the pie, so they are hidden; for the other methods the layout
    // decides again which of them fit.
    if (Has(kOptionPieChart)) {
        for (const ValueRecord& value : m_values)
            marquent::ShowWindow(value.control, SW_HIDE);
    } else {
        m_sized = false;
        vLayoutValueControls();
    }
    if (Has(kOptionInOwner))
        FillOwnerGrey();
    Invalidate();
}

void CPopWnd::FillOwnerGrey() const {
    const POPBROKER& descriptor = Descriptor();
    // The owner is a window of its own and may be gone by now, in which case nothing is painted.
    if (!HasOwnerRect(descriptor) || !IsWindow(descriptor.hOwner))
        return;
    CClientDC dc(descriptor.hOwner);
    dc.FillRect(CRect::From(descriptor.rcOwner), kLightGrey);
}

}  // namespace marquent::infopop
