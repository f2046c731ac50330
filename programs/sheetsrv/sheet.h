// One popup's table: a view inside the popup's window, and the commands that concern it.
#pragma once

#include <QTableView>

#include "host/popbroker/sheet_protocol.h"
#include "platform/display/embedded_widget.h"
#include "programs/sheetsrv/sheet_model.h"

namespace marquent::sheetsrv {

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

    HWND m_popup;
    SheetModel m_model;
    EmbeddedWidget<QTableView> m_view;
};

}  // namespace marquent::sheetsrv
