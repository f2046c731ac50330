// The order of a sheet's rows after a click on a column's title.
#pragma once

#include <QSortFilterProxyModel>
#include <vector>

#include "platform/system/types.h"

namespace marquent::sheetsrv {

// What the popup says of a column. A number or a counter compares by value; a text compares as a
// number when both cells are numbers, else alphabetically without regard to case.
enum class ColumnKind : WORD { Unknown = 0, Number = 2, Counter = 3, Text = 5 };

class SheetSorter : public QSortFilterProxyModel {
public:
    explicit SheetSorter(std::vector<ColumnKind> kinds) : m_kinds(std::move(kinds)) {}

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    std::vector<ColumnKind> m_kinds;
};

}  // namespace marquent::sheetsrv
