// One popup's table: a view inside the popup's window, and the commands that concern it.
#pragma once

#include <QTableView>

#include "host/popbroker/sheet_protocol.h"
#include "platform/display/embedded_widget.h"
#include "programs/sheetsrv/sheet_model.h"
#include "programs/sheetsrv/sheet_sorting.h"

namespace marquent::sheetsrv {

// A right click on a row selects it, unless it is already, and tells the popup the row's number
// from 1 in the order in which the popup gave the rows: WM_KELM_SERVICE, posted, with the number in
// the low word of lParam.
class Sheet {
public:
    // From the request that registers it.
    explicit Sheet(const SHEETREQ& request);

    // False if the popup has no window to show it in, or no longer has.
    bool IsAlive() const { return m_view.Get() != nullptr; }

    // Any command but Register and Unregister; false if it is unknown. The sheet must be alive.
    // Print waits for the user, and the sheet may have been deleted when it returns.
    bool Execute(SHEETREQ& request);

private:
    void Place(const SHEETREQ& request);
    void Fill(const SHEETREQ& request);
    void WidenColumns();
    void OnRowMenu(QPoint point);
    void WriteSelectedRows(SHEETREQ& request) const;
    void WriteNeededSize(SHEETREQ& request) const;

    HWND m_popup;
    SheetModel m_model;
    SheetSorter m_sorter;
    EmbeddedWidget<QTableView> m_view;
};

}  // namespace marquent::sheetsrv
