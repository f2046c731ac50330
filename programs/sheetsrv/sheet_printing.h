#pragma once

#include <QAbstractItemModel>
#include <string>

#include "platform/system/types.h"

namespace marquent::sheetsrv {

// Asks for a printer, and prints the table as it was at the call on as many pages as it needs. Row
// names, if wanted, are the first column.
void PrintSheet(HWND owner, const std::string& title, const QAbstractItemModel& model,
                bool withRowNames = false);

}  // namespace marquent::sheetsrv
