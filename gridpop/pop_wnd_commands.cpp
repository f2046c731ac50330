// Validate, Reset counter, Options, Save and Print.
#include "gridpop/options_dialog.h"
#include "gridpop/pop_wnd.h"
#include "platform/system/clock.h"
#include "popups/frame/server_link.h"
#include "popups/frame/tab_export.h"

namespace marquent::gridpop {
namespace {

bool HasCounterOperand(const GridTable& table, const GridItem& item) {
    return item.operand >= 0 && std::cmp_less(item.operand, table.objects.size()) &&
           table.objects[item.operand].IsCounter();
}

// After the user's Reset counter, counters and formulas count from 0.
void ClearCounters(GridTable& table) {
    const auto clear = [&](std::vector<ObjectValue>& objects) {
        for (int n = 0; n < std::ssize(objects) - 1; ++n) {
            if (n >= table.objectCount || objects[n].IsCounter())
                objects[n].accumulated = 0;
            if (n < table.objectCount && objects[n].IsCounter())
                objects[n].text = "0";
        }
    };
    clear(table.objects);
    for (GridRow& row : table.rows) {
        clear(row.objects);
        for (size_t k = 0; k < table.items.size(); ++k) {
            if (table.items[k].formula)
                row.values[k] = 0;
            else if (HasCounterOperand(table, table.items[k]))
                row.texts[k] = "0";
        }
    }
    for (GridItem& item : table.items) {
        if (item.formula || HasCounterOperand(table, item))
            item.result = 0;
    }
    const std::time_t now = WallTime();
    table.baseline = true;
    table.counterMode = CounterMode::Delta;
    table.resetDate = DateText(now);
    table.resetTime = ClockText(now);
}

// After the first complete walk, whose changes have nothing to be measured against.
void ClearFirstResults(GridTable& table) {
    for (size_t k = 0; k < table.items.size(); ++k) {
        GridItem& item = table.items[k];
        if (item.rate != RateKind::None)
            continue;
        if (item.formula || HasCounterOperand(table, item))
            item.result = 0;
        for (GridRow& row : table.rows) {
            if (item.formula)
                row.values[k] = 0;
        }
    }
}

}  // namespace

bool CPopWnd::OnCmdMsg(WORD id, LPARAM) {
    if (id >= kFirstRowCommand && id < kFirstRowCommand + kRowMenuEntries)
        vOnRowMenu(id - kFirstRowCommand);
    else if (id == kValidateCommand)
        vOnValidate();
    else if (id == kResetCommand)
        vResetCounter(true);
    else if (id == kOptionsCommand)
        vOnOptions();
    else if (id == kSaveCommand)
        vOnSave();
    else if (id == kPrintCommand)
        vOnPrint();
    return true;
}

bool CPopWnd::IsCommandEnabled(WORD id) const {
    if (m_tables.empty())
        return false;
    const GridTable& first = *m_tables.front();
    if (id == kResetCommand)
        return first.status == POLLST_OK && first.Descriptor().iPollInt >= 0;
    if (id == kOptionsCommand)
        return first.Descriptor().iPollInt > 0;
    return true;
}

void CPopWnd::vOnValidate() {
    for (int j = 0; j < std::ssize(m_tables); ++j)
        popup_server::Submit(wRequestID(PopupId(), j));
}

void CPopWnd::vResetCounter(bool byUser) {
    for (const auto& table : m_tables)
        byUser ? ClearCounters(*table) : ClearFirstResults(*table);
    if (!byUser)
        return;
    vSendHelperData();
    vUpdatePane();
}

void CPopWnd::vOnOptions() {
    const GridTable& first = *m_tables.front();
    CTableOptionsDlg dialog(m_hWnd, FullTitle());
    dialog.pollInterval = first.Descriptor().iPollInt;
    dialog.counterMode = first.counterMode;
    for (size_t j = 0; m_tables.size() > 1 && j < m_tables.size(); ++j)
        dialog.tables.push_back({!m_tables[j]->Has(kTableHidden), m_tables[j]->names.device});
    if (dialog.DoModal() != IDOK || !IsOpen())
        return;

    bool modeChanged = false;
    bool shownChanged = false;
    for (int j = 0; j < std::ssize(m_tables) && IsOpen(); ++j) {
        GridTable& table = *m_tables[j];
        const WORD requestID = wRequestID(PopupId(), j);
        if (dialog.pollInterval != table.Descriptor().iPollInt &&
            popup_server::ChangeInterval(requestID, dialog.pollInterval) && IsOpen())
            table.Descriptor().iPollInt = dialog.pollInterval;
        if (!IsOpen())
            return;
        if (dialog.counterMode != table.counterMode) {
            table.counterMode = dialog.counterMode;
            modeChanged = true;
            popup_server::Submit(requestID);
        }
        if (std::cmp_less(j, dialog.tables.size()) &&
            dialog.tables[j].selected == table.Has(kTableHidden)) {
            table.flags ^= kTableHidden;
            shownChanged = true;
        }
    }
    if (!IsOpen())
        return;
    if (modeChanged)
        vUpdateToolBar();
    if (shownChanged && m_sheetId) {
        UnregisterSheet();
        iRegisterSheet();
    }
    Invalidate();
}

void CPopWnd::vOnSave() {
    SaveTabFile(m_hWnd, "Save As", "*.TAB", [this] {
        std::string text;
        if (!m_tables.front()->Has(kTableTwoColumns))
            text = "\t" + HeaderText(m_tables) + "\r\n";
        return text + DataTexts(m_tables, true).data;
    });
}

void CPopWnd::vOnPrint() {
    const FarText title(FullTitle());
    if (m_sheetId && g_sheetProgram.Exists()) {
        SHEETREQ request{.wCmd = SheetCommand::Print, .wID = m_sheetId, .text1 = title.Pointer()};
        g_sheetProgram.Send(request);
    }
    if (m_chartId && IsOpen() && g_chartProgram.Exists()) {
        CHARTREQ request{.wCmd = ChartCommand::Print, .wID = m_chartId, .title = title.Pointer()};
        g_chartProgram.Send(request);
    }
}

}  // namespace marquent::gridpop
